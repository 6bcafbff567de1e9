#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {

DialogScript *activeDialogScript = nullptr;

QString startPath(const QString &folder, const QString &proposedName)
{
    if (proposedName.isEmpty())
        return folder;
    if (folder.isEmpty())
        return proposedName;
    return QDir(folder).filePath(proposedName);
}

}  // namespace

QString scriptedChoice(const DialogRequest &request, bool *scripted)
{
    *scripted = activeDialogScript != nullptr;
    if (!activeDialogScript)
        return {};
    activeDialogScript->requests_.push_back(request);
    if (activeDialogScript->queue_.empty())
        return {};
    QString answer = activeDialogScript->queue_.front();
    activeDialogScript->queue_.erase(activeDialogScript->queue_.begin());
    return answer;
}

QString chooseOpenFile(const QString &title, const QString &folder, const QString &proposedName,
                       const QString &filter)
{
    bool scripted = false;
    const QString answer =
        scriptedChoice({DialogRequest::Kind::OpenFile, title, folder, proposedName, filter}, &scripted);
    if (scripted)
        return answer;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startPath(folder, proposedName),
                                        filter);
}

QString chooseSaveFile(const QString &title, const QString &folder, const QString &proposedName,
                       const QString &filter, const QString &defaultSuffix)
{
    bool scripted = false;
    const QString answer =
        scriptedChoice({DialogRequest::Kind::SaveFile, title, folder, proposedName, filter}, &scripted);
    if (scripted)
        return answer;
    QFileDialog dialog(QApplication::activeWindow(), title, startPath(folder, proposedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The dialog itself asks before an existing file is chosen (no DontConfirmOverwrite).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString chooseFolder(const QString &title, const QString &folder)
{
    bool scripted = false;
    const QString answer = scriptedChoice({DialogRequest::Kind::Folder, title, folder, {}, {}}, &scripted);
    if (scripted)
        return answer;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

DialogScript::DialogScript()
{
    Q_ASSERT(!activeDialogScript);
    activeDialogScript = this;
}

DialogScript::~DialogScript()
{
    if (activeDialogScript == this)
        activeDialogScript = nullptr;
}

DialogScript &DialogScript::answer(const QString &path)
{
    queue_.push_back(path);
    return *this;
}

void DialogScript::clear()
{
    queue_.clear();
    requests_.clear();
}

}  // namespace platform
