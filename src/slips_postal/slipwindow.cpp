/*
 * Builds the common frame of a postal slip dialog and runs its two long steps, the gathering of
 * the amounts due and the slip preview. A derived window supplies stampa(), which "Stampa" calls
 * and which can use gather() and preview(). Both steps run inside guarded and gatherForPrint, each
 * with its own emptying function for the tables it fills. They share the database handle and leave
 * their rows in work tables, which the closing of the window empties.
 */
#include "slipwindow.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/worktables.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PostalSlipWindow::PostalSlipWindow(platform::Database &db, const QString &name, const QString &title,
                                   bool withAccount, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The grid comes first because SlipSelection receives it on construction; it joins the
    // dialog's layout further down.
    grid_ = new QGridLayout;
    selection_ = new SlipSelection(db_, {&Condominiums::all, &Supercondominiums::all, &Dues::ownerNames}, this,
                                   grid_, withAccount);
    buttons_ = new QHBoxLayout;
    QPushButton *print = addButton(this, buttons_, "Cmd_sta", QStringLiteral("&Stampa"), QStringLiteral("Stampa "));
    buttons_->addStretch(1);
    QPushButton *cancel = addButton(this, buttons_, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons_, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addSpacing(12);
    layout->addLayout(buttons_);

    connect(print, &QPushButton::clicked, this, [this] { stampa(); });
    connect(cancel, &QPushButton::clicked, this, [this] { annulla(); });
    connect(exit, &QPushButton::clicked, this, &PostalSlipWindow::esci);
    emptyOnClose(this, [this] { Slips::empty(db_); });
}

void PostalSlipWindow::annulla() { selection_->reset(); }

void PostalSlipWindow::esci() { close(); }

std::optional<Dues::Result> PostalSlipWindow::gather(const SlipChoice &choice)
{
    std::optional<Dues::Result> result;
    guarded(objectName(), [&] {
        if (!gatherForPrint([&] { result = Dues::RaccogliDovuti(db_, choice); }, [this] { Dues::empty(db_); }))
            result.reset();
    });
    // A stopped or failed gathering leaves no result and so gets no message here. One that found
    // nothing is still returned after the message, with anyRow false.
    if (result && !result->anyRow)
        platform::MsgBox(Dues::kNoRows, platform::Buttons::Ok, platform::Icon::Critical);
    return result;
}

void PostalSlipWindow::preview(const std::vector<Dues::DovutoProprietario> &owners, const Slips::Account *account,
                               const QString &name, const QString &title)
{
    guarded(objectName(), [&] {
        // Declared outside the work so that it outlives it: a refusal skips the template and is
        // shown only once gatherForPrint has returned.
        std::optional<Refusal> refusal;
        gatherForPrint(
            [&] {
                refusal = Slips::fillSlips(db_, owners, account);
                if (!refusal)
                    platform::Report::preview(db_, platform::templatePath(name), title, this);
            },
            [this] { Slips::empty(db_); });
        if (refusal)
            showRefusal(*refusal);
    });
}
