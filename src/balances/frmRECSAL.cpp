/*
 * Collects the choices for a balance recovery and carries it out. The choices depend on one
 * another from the top down: the owner fills both year lists, the target year fills the accounts
 * and targetCarries_, and the account sets conto_ and sotto_. A change at one level clears what
 * was chosen below it, so that choice() cannot mix codes of different owners or years. elabora
 * then checks the choice, computes a plan, asks for a description if the plan has movements, and
 * writes.
 */
#include "frmRECSAL.h"

#include "frmRECSAL1.h"
#include "generation.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *boldLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The index serves only to build the object name.
QComboBox *combo(QWidget *parent, int index)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("Combokey(%1)").arg(index));
    box->setMinimumWidth(177);
    return box;
}

}  // namespace

frmRECSAL::frmRECSAL(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRECSAL"));
    setWindowTitle(QStringLiteral("Recupero saldi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QComboBox *condominiums = combo(this, 0);
    QComboBox *supercondominiums = combo(this, 1);
    sources_ = combo(this, 2);
    targets_ = combo(this, 3);
    accounts_ = combo(this, 5);
    labelConto_ = new QLabel(this);
    labelConto_->setObjectName(QStringLiteral("LabelConto"));
    labelConto_->setFrameShape(QFrame::Box);

    auto *grid = new QGridLayout;
    grid->addWidget(boldLabel(this, "lbl(1)", QStringLiteral("Condominio")), 0, 0);
    grid->addWidget(condominiums, 0, 1);
    grid->addWidget(boldLabel(this, "lbl(0)", QStringLiteral("Supercondominio")), 0, 2);
    grid->addWidget(supercondominiums, 0, 3);
    grid->addWidget(boldLabel(this, "lbl(2)", QStringLiteral("Dalla gestione")), 1, 0);
    grid->addWidget(sources_, 1, 1);
    grid->addWidget(boldLabel(this, "lbl(3)", QStringLiteral("Alla gestione")), 1, 2);
    grid->addWidget(targets_, 1, 3);
    grid->addWidget(labelConto_, 2, 3);
    grid->addWidget(boldLabel(this, "lbl(8)", QStringLiteral("Conto / sottoconto")), 3, 2);
    grid->addWidget(accounts_, 3, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ela = addButton(this, buttons, "Cmd_ela", QStringLiteral("E&labora"),
                                 QStringLiteral("Avvia l'elaborazione del recupero saldi"));
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                                  QStringLiteral("Esci dalla maschera recupero saldi"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The selection manages the source years as its own year list, so the source is read back
    // through codges(). The target list is outside it and is kept by this class.
    selection_ = new OwnerSelection(db_, Years::ownerLists(), condominiums, supercondominiums, sources_, this);
    connect(selection_, &OwnerSelection::ownerChosen, this, &frmRECSAL::ownerChosen);
    // activated is emitted when the user picks an item, not when code changes the current one, so
    // setting these lists from the slots does not call the slots again.
    connect(targets_, &QComboBox::activated, this, &frmRECSAL::chooseTarget);
    connect(accounts_, &QComboBox::activated, this, &frmRECSAL::chooseAccount);
    connect(ela, &QPushButton::clicked, this, &frmRECSAL::elabora);
    connect(cancel, &QPushButton::clicked, this, &frmRECSAL::annulla);
    connect(exit, &QPushButton::clicked, this, &frmRECSAL::esci);
    selection_->load();
}

void frmRECSAL::clearAccounts()
{
    // The chosen account goes with the list it was chosen from.
    accounts_->clear();
    labelConto_->clear();
    conto_.clear();
    sotto_.clear();
}

void frmRECSAL::ownerChosen()
{
    // Both year lists hold the same years at the same places.
    targets_->clear();
    for (int i = 0; i < sources_->count(); ++i)
        targets_->addItem(sources_->itemText(i), sources_->itemData(i));
    // A combo box selects the first item added to an empty list; -1 takes that back, so the user
    // has to choose the target year.
    chooseQuietly(targets_, -1);
    targetCarries_.clear();
    clearAccounts();
}

void frmRECSAL::chooseTarget(int index)
{
    if (!selection_->condominiumChosen() && !selection_->supercondominiumChosen())
        return;
    try {
        // The list is set before chosenCode reads the year from it, because the method works from
        // the index it is given.
        chooseQuietly(targets_, index);
        const QString year = chosenCode(targets_);
        // The previous year recorded for the target, empty if it has none; choice() passes it on
        // as targetCarries.
        targetCarries_ = BalanceGeneration::marksOf(db_, year).previousYear;
        clearAccounts();
        // Each item shows account, sub-account and description, but carries the two codes as its
        // data, so that chooseAccount need not take the text apart.
        for (const BalanceRecovery::Account &a : BalanceRecovery::accountsOf(db_, year))
            accounts_->addItem(a.conto + QLatin1Char(' ') + a.sotto + QLatin1Char(' ') + a.descr,
                               QStringList{a.conto, a.sotto});
        // No account is preselected: conto_ and sotto_ stay empty until one is picked.
        chooseQuietly(accounts_, -1);
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void frmRECSAL::chooseAccount(int index)
{
    try {
        chooseQuietly(accounts_, index);
        const QStringList account = accounts_->itemData(index).toStringList();
        // An index with no item gives an empty list here, and there is no account to take.
        if (account.size() != 2)
            return;
        conto_ = account.at(0);
        // An account without a sub-account is held as "*", which tells it apart from the empty
        // sotto_ of no account chosen.
        sotto_ = account.at(1).isEmpty() ? QStringLiteral("*") : account.at(1);
        // The label describes the account itself, looked up in the target year, while the list
        // item shows the description of the chosen row.
        labelConto_->setText(conto_ + QLatin1Char(' ')
                             + BalanceRecovery::accountDescription(db_, chosenCode(targets_), conto_));
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

// For a supercondominium the condominium code is left empty. A target list without a current item
// gives an empty target year, which is left to the check.
BalanceRecovery::Choice frmRECSAL::choice() const
{
    BalanceRecovery::Choice c;
    c.supercondominium = selection_->supercondominiumChosen();
    c.codcon = c.supercondominium ? QString() : selection_->codcon();
    c.codsup = selection_->codsup();
    c.sourceYear = selection_->codges();
    c.targetYear = targets_->currentIndex() >= 0 ? chosenCode(targets_) : QString();
    c.targetCarries = targetCarries_;
    c.conto = conto_;
    c.sotto = sotto_;
    return c;
}

void frmRECSAL::elabora()
{
    // Read once, so that the check and the computation work on the same choice.
    const BalanceRecovery::Choice c = choice();
    guarded(objectName(), [&] {
        if (auto refusal = BalanceRecovery::check(db_, c)) {
            showRefusal(*refusal);
            return;
        }
        // Declared outside the block because the plan must outlive the wait cursor, which has to
        // be gone before the description dialog opens.
        BalanceRecovery::Plan plan;
        {
            platform::WaitCursor wait;
            plan = BalanceRecovery::compute(db_, c);
        }
        QString description;
        // The description is asked only after the computation, since only the plan tells whether
        // there are movements to describe. Giving up the dialog returns before write; without
        // movements the write still runs, with an empty description.
        if (plan.hasMovements()) {
            frmRECSAL1 dialog(BalanceRecovery::proposedDescription(sources_->currentText()), this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            description = dialog.description();
        }
        {
            platform::WaitCursor wait;
            BalanceRecovery::write(db_, plan, description);
        }
        platform::MsgBox(QStringLiteral("Recupero saldi terminato!"), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

// The target list and the account fields are not part of the selection, so its reset is completed
// here by hand.
void frmRECSAL::annulla()
{
    selection_->reset();
    targets_->clear();
    targetCarries_.clear();
    clearAccounts();
}

void frmRECSAL::esci()
{
    // The condominium shown is left in the shared global before the window closes.
    CondominioCorrente = selection_->condominiumText();
    close();
}
