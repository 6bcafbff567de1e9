/*
 * Lets the user pick the archive folder and stores it in the settings once the database file is
 * found there. The button, Esc and the title bar all lead through accepted(), which can keep the
 * window open. PercorsoDati is left unchanged, so the running program goes on with the old folder.
 */
#include "frmSELARCH.h"

#include "folderpicker.h"

#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDatabaseFile = QStringLiteral("stabiarc.mdb");
}

frmSELARCH::frmSELARCH(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSELARCH"));
    setWindowTitle(QStringLiteral("Selezione archivio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("Selezionare il percorso dell' archivio"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    picker_ = new FolderPicker(QStringLiteral("Selezione archivio"), this);
    auto *exit = new QPushButton(QStringLiteral("&Esci"), this);
    exit->setObjectName(QStringLiteral("Cmd_esci"));
    exit->setToolTip(QStringLiteral("Esci dalla selezione del percorso dell' archivio"));
    connect(exit, &QPushButton::clicked, this, &frmSELARCH::esci);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(picker_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    picker_->start(PercorsoDati);
}

bool frmSELARCH::accepted()
{
    // Nothing picked: the setting stays as it is.
    if (!picker_->chosen())
        return true;
    QString folder = picker_->folder();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    if (!QFileInfo::exists(folder + kDatabaseFile)) {
        platform::MsgBox(QStringLiteral("Non trovato file ") + folder + kDatabaseFile + QStringLiteral("!"),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    // Compared as text, after the separator was added; the setting is written even if the folder
    // is the same.
    if (folder != PercorsoDati)
        platform::MsgBox(QStringLiteral("Uscire dal programma per rendere effettive le nuove impostazioni."),
                         platform::Buttons::Ok, platform::Icon::Information);
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("Percorso"), folder);
    return true;
}

void frmSELARCH::esci()
{
    if (!accepted())
        return;
    // Set before the base call, so that if it closes the window, closeEvent does not check the
    // folder again.
    leaving_ = true;
    // Named with its class on purpose: a plain reject() would come back to esci() without end.
    QDialog::reject();
}

// QDialog calls this on Esc, which thus undergoes the same check as the button.
void frmSELARCH::reject() { esci(); }

void frmSELARCH::closeEvent(QCloseEvent *event)
{
    if (leaving_ || accepted()) {
        leaving_ = true;
        event->accept();
        QDialog::closeEvent(event);
    } else {
        // Keeps the window open so that another folder can be picked.
        event->ignore();
    }
}
