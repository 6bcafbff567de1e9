/*
 * Runs the window for postal slips on blank paper, where the user also picks an account. Choosing
 * one loads its details into account_, which both actions then use. Printing and the PT export
 * share the same checks, gather the dues afresh, and then either open the preview or write a file.
 */
#include "frmSTCC2.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/clock.h"
#include "shell/archivio.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmSTCC2::frmSTCC2(platform::Database &db, QWidget *parent)
    : PostalSlipWindow(db, QStringLiteral("frmSTCC2"), QStringLiteral("Moduli di versamento postali (generico)"), true,
                       parent)
{
    auto *label = new QLabel(QStringLiteral("Conto corrente"), this);
    label->setObjectName(QStringLiteral("lbl(5)"));
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("Combokey(2)"));
    accounts_->setMinimumContentsLength(20);
    accounts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid_->addWidget(label, 1, 0);
    grid_->addWidget(accounts_, 1, 1);
    // Between the condominiums and the dates in the tab order, as it stands on the window.
    setTabOrder(selection_->Combokey(1), accounts_);
    setTabOrder(accounts_, selection_->MaskEdFields(0));

    // Created like the other buttons and then moved, since its place in the bar is not where
    // addButton leaves it.
    QPushButton *pt = addButton(this, buttons_, "Cmd_PT", QStringLiteral("PT"),
                                QStringLiteral("Produce una lista per PT"));
    buttons_->removeWidget(pt);  // beside "&Stampa", before the stretch
    buttons_->insertWidget(1, pt);
    setTabOrder(findChild<QPushButton *>(QStringLiteral("Cmd_sta")), pt);
    connect(pt, &QPushButton::clicked, this, &frmSTCC2::pt);
    connect(accounts_, &QComboBox::activated, this, &frmSTCC2::chooseAccount);

    selection_->failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio e conto corrente");
    // Runs when the scope changes. The list is emptied before the query, so that a failing query
    // cannot leave the accounts of the previous scope on offer.
    selection_->onScope = [this] {
        fillChoices(accounts_, {});
        fillChoices(accounts_, Dues::accountsOf(db_, selection_->super(), selection_->scopeCode()));
    };
    selection_->load();
}

// Connected to activated, which Qt emits for the user's choices and not when code refills the
// list.
void frmSTCC2::chooseAccount(int index)
{
    chooseQuietly(accounts_, index);
    try {
        account_ = Slips::account(db_, chosenCode(accounts_));
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

// The account list belongs to this window, so it is cleared here after the base class has reset
// its own part.
void frmSTCC2::annulla()
{
    PostalSlipWindow::annulla();
    fillChoices(accounts_, {});
}

std::optional<SlipChoice> frmSTCC2::checked()
{
    // The account test is handed to the common check, so that a missing account is treated as part
    // of the same selection.
    const std::optional<SlipChoice> choice = selection_->check([this] { return accountChosen(accounts_); });
    if (!choice)
        return std::nullopt;
    // Exactly the postal service's code: small letters or a blank are another layout.
    if (account_.codban != Slips::kPostalCode) {
        platform::MsgBox(QStringLiteral("Modulo bancario non previsto!"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return std::nullopt;
    }
    return choice;
}

void frmSTCC2::stampa()
{
    const std::optional<SlipChoice> choice = checked();
    if (!choice)
        return;
    const std::optional<Dues::Result> dues = gather(*choice);
    if (!dues)
        return;
    preview(dues->owners, &account_, QStringLiteral("stcc2"), QStringLiteral("Stampa moduli di versamento postale (carta bianca)"));
}

// Asks for the path before gathering, so a cancelled dialog or a name without an extension ends
// the action before any dues are computed.
void frmSTCC2::pt()
{
    const std::optional<SlipChoice> choice = checked();
    if (!choice)
        return;
    const QString path = platform::chooseSaveFile(QStringLiteral("Seleziona"),
                                                  defaultDataFolder(),
                                                  Slips::proposedFileName(platform::now()));
    if (path.isEmpty())
        return;
    // Only the file name is tested: a dot in a folder name does not count as an extension.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        platform::MsgBox(QStringLiteral("Inserire estensione file!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    const std::optional<Dues::Result> dues = gather(*choice);
    // Owners without a single row give no file at all.
    if (!dues || !dues->anyRow)
        return;
    // A refusal comes back as a message to show, and the confirmation below is reached only once
    // the file is in place.
    if (const auto refusal = Slips::writeExport(path, dues->owners, account_)) {
        showRefusal(*refusal);
        return;
    }
    platform::MsgBox(QStringLiteral("Generato il file ") + QDir::toNativeSeparators(path) + QLatin1Char('!'),
                     platform::Buttons::Ok, platform::Icon::Information);
}
