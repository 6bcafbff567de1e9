#include "platform/dialogs.h"

#include "platform/windowfit.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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

// What a folder of the program's files shows in each column of the file dialog's detailed view: a name of
// 40 characters, the widest size below a mebibyte, the ordinary types, a date with wide digits.
QStringList samplesOf(int column, const QLocale &locale, const QAbstractFileIconProvider *types)
{
    switch (column) {
    case 0:
        return {QStringLiteral("Estratto conto condominio ROSSI 2025.pdf")};
    case 1:
        return {locale.formattedDataSize(1023 * 1024 + 1000)};
    case 2: {
        // The provider names a folder's type, and a file's by its contents: the prints, listings and exports the
        // program writes, an empty file, an archive, a copy of the database.
        QStringList shown{types ? types->type(QFileInfo(QDir::tempPath())) : QString()};
        const QMimeDatabase mimes;
        for (const char *name : {"application/pdf", "text/plain", "text/csv", "application/x-zerosize",
                                 "application/zip", "application/octet-stream", "application/vnd.sqlite3"})
            shown << mimes.mimeTypeForName(QLatin1String(name)).comment();
        return shown;
    }
    case 3:
        return {locale.toString(QDateTime(QDate(2025, 12, 28), QTime(20, 58)), QLocale::ShortFormat)};
    default:
        return {};
    }
}

// The width a column of the file dialog's detailed view needs to show its heading and its samples whole.
int columnNeed(const QFileDialog *dialog, const QTreeView *view, int column)
{
    const QHeaderView *header = view->header();
    const QStyle *style = view->style();
    int need = header->fontMetrics().horizontalAdvance(view->model()->headerData(column, Qt::Horizontal).toString()) +
               2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        need += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    // An item's text, and its icon in the first column, each keep a margin on both sides.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int icon = 0;
    if (column == 0)
        icon = margin + (view->iconSize().isValid() ? view->iconSize().width()
                                                    : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
    for (const QString &sample : samplesOf(column, view->locale(), dialog->iconProvider()))
        need = std::max(need, view->fontMetrics().horizontalAdvance(sample) + margin + icon);
    return need;
}

// Qt's file dialog opens with columns sized for short English words: each is widened to its heading and the
// values it ordinarily shows, and the dialog to show every column beside the folders' list, within the screen.
void fitFileDialog(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    QHeaderView *header = view->header();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        header->resizeSection(c, std::max(header->sectionSize(c), columnNeed(dialog, view, c)));
        total += header->sectionSize(c);
    }
    // A long folder's scroll bar takes its room from the columns.
    const int scrollBar =
        view->verticalScrollBar()->isVisible() ? 0 : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int lack = total + scrollBar - view->viewport()->width();
    if (lack <= 0)
        return;
    const QRect room = availableRoom(dialog);
    const int margins = dialog->frameGeometry().width() - dialog->width();
    dialog->resize(std::min(dialog->width() + lack, room.width() - margins), dialog->height());
}

// A box the user is not in shows its text from its start: Qt's dialogs fill theirs with paths whose end
// would otherwise hide their beginning.
void showFromStart(QLineEdit *box)
{
    box->setCursorPosition(0);
    QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int now) {
        if (now != 0 && !box->hasFocus())
            box->setCursorPosition(0);
    });
}

// While one of Qt's dialogs is open, each file or print dialog it shows (its own, or one it opens in its turn,
// as the print dialog's choice of an output file) is laid out as it shows for the first time.
class QtDialogLook : public QObject {
public:
    QtDialogLook() { qApp->installEventFilter(this); }
    ~QtDialogLook() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || watched->property("laidOut").toBool())
            return false;
        if (auto *files = qobject_cast<QFileDialog *>(watched)) {
            files->setProperty("laidOut", true);
            fitFileDialog(files);
        } else if (auto *print = qobject_cast<QPrintDialog *>(watched)) {
            print->setProperty("laidOut", true);
            for (QLineEdit *box : print->findChildren<QLineEdit *>())
                showFromStart(box);
        }
        return false;
    }
};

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
    const QtDialogLook look;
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
    const QtDialogLook look;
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
    const QtDialogLook look;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

bool choosePrintOptions(QPrinter &printer, QWidget *parent)
{
    const QtDialogLook look;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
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
