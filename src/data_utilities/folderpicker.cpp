/*
 * Keeps the text on screen and the value of folder() in step, since start() and browse() both
 * change them through show(). The flag chosen_ tells a folder picked by the user from one merely
 * set at the start, which lets the owning window decide what to remember.
 */
#include "folderpicker.h"

#include "platform/dialogs.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FolderPicker::FolderPicker(const QString &title, QWidget *parent) : QWidget(parent), title_(title)
{
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setReadOnly(true);
    QFont f = text_->font();
    f.setBold(true);
    text_->setFont(f);
    text_->setMinimumWidth(320);
    auto *browse = new QPushButton(QStringLiteral("&Sfoglia..."), this);
    browse->setObjectName(QStringLiteral("Cmd_sfoglia"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &FolderPicker::browse);
}

void FolderPicker::start(const QString &folder)
{
    // Starting again forgets an earlier pick.
    chosen_ = false;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        platform::MsgBox(QStringLiteral("Drive non disponibile !"), platform::Buttons::Ok, platform::Icon::Critical);
        show(QDir::toNativeSeparators(QDir::homePath()));
        return;
    }
    show(folder);
}

void FolderPicker::browse()
{
    const QString picked = platform::chooseFolder(title_, folder_);
    // An empty result means nothing was picked; folder and flag stay as they were.
    if (picked.isEmpty())
        return;
    chosen_ = true;
    show(QDir::toNativeSeparators(picked));
}

// Hides QWidget::show(), so making the widget visible on its own takes setVisible(true).
void FolderPicker::show(const QString &folder)
{
    folder_ = folder;
    text_->setText(folder);
}
