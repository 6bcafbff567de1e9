/*
 * Collects the limits of a search for unallocated movements and previews the result.
 * OwnerSelection drives the condominium, supercondominium and year lists; picking a year fills the
 * accounts, and choosing another owner empties them again. The preview handler checks owner, year
 * and dates in that order, then packs them with the optional account into a SearchScope for
 * ExpensePrints. The currency is fixed when the window is built.
 */
#include "frmRIPMOV02.h"

#include "allocationflow.h"
#include "expensedata.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The middle dot between the codes and the description of an account's entry.
const QChar kDot(0x00B7);

}  // namespace

frmRIPMOV02::frmRIPMOV02(platform::Database &db, bool euro, QWidget *parent) : QDialog(parent), db_(db), euro_(euro)
{
    setObjectName(QStringLiteral("frmRIPMOV02"));
    setWindowTitle(QStringLiteral("Cerca movimenti da ripartire"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    const auto caption = [this](int i, const char *text) { return boldCaption(this, i, text); };
    QComboBox *lists[3];
    // These names are more than labels: anteprima finds lists 0 and 2 by them to put the focus on
    // the missing choice, so a renamed list would no longer be found.
    for (int i = 0; i < 3; ++i) {
        lists[i] = new QComboBox(this);
        lists[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
    }
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("Combokey(5)"));
    accountLabel_ = new QLabel(this);
    accountLabel_->setObjectName(QStringLiteral("LabelConto"));
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
    grid->addWidget(caption(0, "Condominio"), 0, 0);
    grid->addWidget(lists[0], 0, 1);
    grid->addWidget(caption(1, "Supercondominio"), 0, 2);
    grid->addWidget(lists[1], 0, 3);
    grid->addWidget(accountLabel_, 1, 3);
    grid->addWidget(caption(2, "Gestione"), 2, 0);
    grid->addWidget(lists[2], 2, 1);
    grid->addWidget(caption(8, "Conto / sottoconto"), 2, 2);
    grid->addWidget(accounts_, 2, 3);
    grid->addWidget(caption(4, "Dal giorno"), 3, 0);
    grid->addWidget(dates_[0], 3, 1);
    grid->addWidget(caption(3, "Al giorno"), 3, 2);
    grid->addWidget(dates_[1], 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    auto *preview = addButton(this, buttons, "Cmd_vis", QStringLiteral("A&nteprima"),
                              QStringLiteral("Visualizza l'anteprima di stampa dei movimenti da ripartire"));
    buttons->addStretch(1);
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera cerca movimenti da ripartire"));
    connect(preview, &QPushButton::clicked, this, &frmRIPMOV02::anteprima);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // activated comes from the user's choice alone, so clearing the list or resetting its index
    // from code does not run chooseAccount.
    connect(accounts_, qOverload<int>(&QComboBox::activated), this, &frmRIPMOV02::chooseAccount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    fixDesignedSize(this, 8880, 2520);

    // The three lists must exist by now. Both signals are connected before load(), so a choice
    // made while loading would also reach the account list.
    selection_ = new OwnerSelection(db_, Years::ownerLists(), lists[0], lists[1], lists[2], this);
    // The accounts belong to a year of the former owner; they go at once and come back when a year
    // is picked.
    connect(selection_, &OwnerSelection::ownerChosen, this, [this] {
        accounts_->clear();
        accountLabel_->clear();
    });
    connect(selection_, &OwnerSelection::yearPicked, this, &frmRIPMOV02::fillAccounts);
    selection_->load();
}

// The year's accounts and sub-accounts that no millesimal table allocates, reserved ones left out.
void frmRIPMOV02::fillAccounts()
{
    // Emptied before the query, so that if it fails the list is blank instead of showing another
    // year's accounts.
    accounts_->clear();
    accountLabel_->clear();
    guarded(objectName(), [&] {
        const auto chart = db_.rows(
            QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? "
                           "AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$', '%') AND ACN_CODTBM = '' "
                           "ORDER BY ACN_CONTO, ACN_SOTTO"),
            {selection_->codges()});
        for (const QVariantList &row : chart) {
            const QString conto = row.value(0).toString();
            const QString sotto = row.value(1).toString();
            // The text is for reading, the codes travel as item data. An account 12 with
            // sub-account 03 reads "12·03·" plus its description and carries the pair 12, 03, so
            // nobody has to split the text.
            accounts_->addItem(conto + kDot + sotto + kDot + row.value(2).toString(), QStringList{conto, sotto});
        }
        // A combo box selects its first entry when filled from empty. Without this reset,
        // anteprima would narrow the search to an account the user never chose.
        accounts_->setCurrentIndex(-1);
    });
}

void frmRIPMOV02::chooseAccount(int index)
{
    if (index < 0)
        return;
    guarded(objectName(), [&] {
        const QString conto = accounts_->itemData(index).toStringList().value(0);
        // Looks up the account by its own code, not the sub-account's, so a sub-account's entry
        // shows the description of the account above it.
        const QVariant descr = db_.scalar(QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? "
                                                         "AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
                                          {selection_->codges(), conto});
        // With no description found the label is emptied, so it does not keep the text of the
        // previous choice.
        accountLabel_->setText(descr.isNull() ? QString() : conto + QLatin1Char(' ') + descr.toString());
    });
}

void frmRIPMOV02::anteprima()
{
    if (!selection_->condominiumChosen() && !selection_->supercondominiumChosen()) {
        refuseValue(selection_->failureMessage, findChild<QComboBox *>(QStringLiteral("Combokey(0)")), platform::Icon::None);
        return;
    }
    if (!selection_->yearChosen()) {
        refuseValue(QStringLiteral("Selezionare la Gestione"), findChild<QComboBox *>(QStringLiteral("Combokey(2)")),
                    platform::Icon::None);
        return;
    }
    // The dates are checked as on leaving the fields, in case the click did not take the focus.
    if (!checkDateFields({dates_[0], dates_[1]}))
        return;
    const bool fromTyped = !noDateTyped(dates_[0]->displayText());
    const bool toTyped = !noDateTyped(dates_[1]->displayText());
    // The range is all or nothing: both dates typed or both left blank. One alone is refused and
    // the focus goes to the first field.
    if (fromTyped != toTyped) {
        refuseValue(QStringLiteral("Selezionare entrambe le date!"), dates_[0]);
        return;
    }
    ExpensePrints::SearchScope scope;
    // Enough to tell the two owners apart, since the first check has made sure that one of them is
    // chosen.
    scope.supercondominium = !selection_->condominiumChosen();
    scope.yearCode = selection_->codges();
    scope.euro = euro_;
    // With no dates typed, both stay null in the scope, which means any date.
    if (fromTyped) {
        scope.from = typedDate(dates_[0]->displayText());
        scope.to = typedDate(dates_[1]->displayText());
        // A range of a single day passes: from the 5th to the 5th is accepted, from the 5th to the
        // 4th is refused.
        if (scope.to < scope.from) {
            refuseValue(QStringLiteral("La data finale deve essere maggiore di quella iniziale!"), dates_[1]);
            return;
        }
    }
    // Without a chosen entry both codes stay empty and the search covers all accounts.
    if (accounts_->currentIndex() >= 0) {
        const QStringList codes = accounts_->currentData().toStringList();
        scope.conto = codes.value(0);
        scope.sotto = codes.value(1);
    }
    guarded(objectName(), [&] {
        if (const auto refusal = ExpensePrints::previewUnallocated(db_, scope, this))
            showRefusal(*refusal);
    });
}

void frmRIPMOV02::closeEvent(QCloseEvent *event)
{
    // Leaves the condominium's text in the shared global as the window closes. The exit button
    // calls close(), so it passes through here too.
    CondominioCorrente = selection_->condominiumText();
    QDialog::closeEvent(event);
}
