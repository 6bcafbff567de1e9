/*
 * Runs a print window for bank accounts in which the account in list 3 decides which owners can be
 * picked. Choosing one stores its code, refills the owner lists through the overridden entry
 * methods and opens the controls. Without an account the totals box is ticked and locked. Grouping
 * fixes the order to the first of the two dates, and the totals box depends on that order as well.
 */
#include "frmMOVSTAB.h"

#include "printlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

FrameShape banksShape()
{
    FrameShape s = PlainPrintWindow::plainShape(QStringLiteral("frmMOVSTAB"), QStringLiteral("Stampa conti correnti"),
                                              PrintKind::Banks, QStringLiteral("dei conti correnti "),
                                              QStringLiteral("Esci dalla maschera stampa conti correnti"));
    s.lists.insert(s.lists.begin(), std::make_pair(3, QStringLiteral("Conto corrente")));
    s.orders = {QStringLiteral("Data movimento"), QStringLiteral("Data valuta")};
    s.failureMessage = QStringLiteral("Selezionare conto corrente, Supercondominio o Condominio e gestione");
    return s;
}

}  // namespace

frmMOVSTAB::frmMOVSTAB(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, banksShape(), parent)
{
    fill(3, PrintLists::bankAccounts(db_));
    orders_[0]->setChecked(true);
    setBox(totals_, true);
    lockAll();
}

// Until an account is chosen only the account list (and the dates) can be used.
void frmMOVSTAB::lockAll()
{
    setUsable({list(0), list(1), list(2), group(0), group(1), totals_, orders_[0], orders_[1]}, false);
}

// Both entry methods read CodTipoMov, so the owner lists follow the account and have to be
// refilled when it changes.
Choices frmMOVSTAB::condominiumEntries() const { return PrintLists::condominiumsOfAccount(db_, CodTipoMov); }
Choices frmMOVSTAB::supercondominiumEntries() const { return PrintLists::supercondominiumsOfAccount(db_, CodTipoMov); }

void frmMOVSTAB::listChosen(int index)
{
    if (index != 3) {
        PlainPrintWindow::listChosen(index);
        return;
    }
    // The code must be stored before the fills below, which look up the owners of this account.
    CodTipoMov = list(3)->currentData().toString();
    empty(0);
    empty(1);
    fill(1, supercondominiumEntries());
    fill(0, condominiumEntries());
    setUsable({list(0), list(1), list(2), group(0), group(1)}, true);
    setBox(totals_, false);
    orders_[0]->setChecked(true);
    setUsable({orders_[0], orders_[1]}, true);
}

void frmMOVSTAB::groupChanged(int index, bool on)
{
    if (chosen(3)) {
        // Ticking group 0 or 1 selects orders_[0] and locks both order buttons; choosing an
        // account in list 3 opens them again.
        const bool toMovementDate = (index == 0 || index == 1) && on;
        if (index == 0 && !on)
            setGroup(1, false);
        if (index == 1 && on)
            setGroup(0, true);
        if (toMovementDate) {
            orders_[0]->setChecked(true);
            setUsable({orders_[0], orders_[1]}, false);
        }
    }
    setTotalsAvailability(chosen(3) && orders_[0]->isChecked() && plainTotalsRow());
}

void frmMOVSTAB::annulla()
{
    for (int i : {3, 0, 1, 2})
        empty(i);
    setGroup(0, false);
    setGroup(1, false);
    setBox(totals_, true);
    orders_[0]->setChecked(true);
    lockAll();
    // Lists 0 and 1 stay empty here, as their entries depend on an account that is yet to be
    // chosen.
    fill(3, PrintLists::bankAccounts(db_));
}

LayoutState frmMOVSTAB::layoutState() const
{
    LayoutState s = PlainPrintWindow::layoutState();
    // Order3 and Order4 stand for orders_[0] and orders_[1], so the item numbers run three ahead
    // of the index.
    s.set(Item::Account, chosen(3)).set(Item::Order3, orders_[0]->isChecked()).set(Item::Order4, orders_[1]->isChecked());
    return s;
}

void frmMOVSTAB::completeRequest(PrintRequest &request) const
{
    if (chosen(3))
        request.tipmov = CodTipoMov;
    request.accountText = list(3)->currentText();
}
