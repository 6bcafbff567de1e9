/*
 * Copies the archive's database files one after another into the folder shown by a FolderPicker
 * that starts on PercorsoBackup. Copying puts a picked folder into PercorsoBackup at once, while
 * closing the window also writes it to the settings. The run ends at the first file that is
 * refused, stopped or failing, and copies made before it stay.
 */
#include "frmCOPYBAK.h"

#include "backupcopy.h"
#include "folderpicker.h"

#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/compattazione.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel *boldLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

frmCOPYBAK::frmCOPYBAK(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCOPYBAK"));
    setWindowTitle(QStringLiteral("Copia archivio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    picker_ = new FolderPicker(QStringLiteral("Copia archivio"), this);
    auto *copy = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Copia"), this);
    copy->setObjectName(QStringLiteral("Cmd_cop"));
    copy->setToolTip(QStringLiteral("Copia l'archivio nel percorso impostato"));
    connect(copy, &QPushButton::clicked, this, &frmCOPYBAK::copia);
    auto *exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    exit->setToolTip(QStringLiteral("Esci dalla selezione del percorso dell' archivio"));
    connect(exit, &QPushButton::clicked, this, &frmCOPYBAK::esci);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("Label1"), QStringLiteral("Selezionare il percorso di salvataggio"), this));
    layout->addWidget(boldLabel(QStringLiteral("Label2"), QStringLiteral("Percorso di salvataggio attualmente impostato"), this));
    layout->addWidget(picker_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Can bring up the missing folder message while the window is still being built, hence after
    // everything else is in place.
    picker_->start(PercorsoBackup);
}

void frmCOPYBAK::copia()
{
    // The copy goes to the folder shown, a stand-in for a missing one included.
    const QString folder = picker_->folder();
    if (picker_->chosen())
        PercorsoBackup = folder;
    // Compacting closes the connection, which would pull the record sets from under other windows.
    const int others = loadedWindowCount() - 1 - (FormAperta(objectName()) ? 1 : 0);
    const QStringList files = archiveDatabaseFiles();
    for (int i = 0; i < files.size(); ++i) {
        // The last argument is true only when no other window is counted.
        const BackupCopy::FileOutcome out = BackupCopy::copyFile(files.at(i), folder, others == 0);
        if (out.refused) {
            refuseFileInUse(shownDatabaseName(i, compactionFiles(files.at(i), PercorsoDati)));
            return;
        }
        if (out.stopped) {
            platform::MsgBox(QStringLiteral("Copia archivio annullata."), platform::Buttons::Ok,
                             platform::Icon::Information);
            return;
        }
        if (!out.error.isEmpty()) {
            platform::showError(out.errorSource, out.error);
            return;
        }
        // Reached only when the file was neither refused nor stopped and reported no error; each
        // copied file gets its own message.
        platform::MsgBox(QStringLiteral("Copiato database:\n") + out.copyName, platform::Buttons::Ok,
                         platform::Icon::Information);
    }
}

// Goes through closeEvent, so the button remembers the folder just as closing from the title bar
// does.
void frmCOPYBAK::esci() { close(); }

void frmCOPYBAK::closeEvent(QCloseEvent *event)
{
    // A stand-in for a missing folder is never remembered.
    if (picker_->chosen()) {
        // Set here as well, for a folder picked without copying afterwards.
        PercorsoBackup = picker_->folder();
        platform::Settings::set(platform::Settings::kMain, QStringLiteral("PercorsoBak"), PercorsoBackup);
    }
    event->accept();
    QDialog::closeEvent(event);
}
