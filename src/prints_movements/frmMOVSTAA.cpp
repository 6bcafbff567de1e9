/*
 * Runs a print window in which an account in list 3 must be chosen before the owner and year lists
 * open. It adds that list to the shape of PlainPrintWindow and leaves the choices in the other
 * lists to the base class. The chosen code goes into the layout state and the request, and totals
 * depend on it too.
 */
#include "frmMOVSTAA.h"

#include "printlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

FrameShape othersShape()
{
    const QString altri = QStringLiteral("\"altri\"");
    FrameShape s = PlainPrintWindow::plainShape(QStringLiteral("frmMOVSTAA"), QStringLiteral("Stampa conti ") + altri,
                                              PrintKind::Others, QStringLiteral("dei conti ") + altri,
                                              QStringLiteral("Esci dalla maschera stampa conti ") + altri);
    s.lists.insert(s.lists.begin(), std::make_pair(3, QString()));
    return s;
}

}  // namespace

frmMOVSTAA::frmMOVSTAA(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, othersShape(), parent)
{
    fillLists();
    lockAll(false);
}

void frmMOVSTAA::fillLists()
{
    fill(3, PrintLists::otherAccounts(db_));
    fill(0, condominiums());
    fill(1, supercondominiums());
}

// Until an account is chosen only the account list can be used (and the dates, but after "Annulla").
void frmMOVSTAA::lockAll(bool dates)
{
    setUsable({list(0), list(1), list(2), group(0), group(1), totals_}, false);
    if (dates)
        setUsable({dates_[0], dates_[1]}, false);
}

// Choosing an account opens the lists, dates and groups but not totals_, which groupChanged
// decides on.
void frmMOVSTAA::listChosen(int index)
{
    if (index != 3) {
        PlainPrintWindow::listChosen(index);
        return;
    }
    CodTipoMov = list(3)->currentData().toString();
    setUsable({list(0), list(1), list(2), dates_[0], dates_[1], group(0), group(1)}, true);
}

void frmMOVSTAA::groupChanged(int index, bool on)
{
    plainInterlocks(index, on);
    // The interlocks come first because they may change the groups that the totals decision
    // depends on.
    setTotalsAvailability(chosen(3) && plainTotalsRow());
}

void frmMOVSTAA::annulla()
{
    for (int i : {3, 0, 1, 2})
        empty(i);
    setGroup(0, false);
    setGroup(1, false);
    setBox(totals_, false);
    lockAll(true);
    fillLists();
}

LayoutState frmMOVSTAA::layoutState() const
{
    LayoutState s = PlainPrintWindow::layoutState();
    s.set(Item::Account, chosen(3));
    return s;
}

void frmMOVSTAA::completeRequest(PrintRequest &request) const
{
    // annulla empties list 3 but leaves CodTipoMov as it was, so the code is passed on only while
    // an account is chosen.
    if (chosen(3))
        request.tipmov = CodTipoMov;
    request.accountText = list(3)->currentText();
}
