/*
 * Runs a print window for unpaid invoices, selected by supplier (list 3), by owner (list 0 or 1)
 * or without supplier. Here group 0 is the supplier, group 1 the owner and group 2 the year, which
 * has no list of its own. The handlers for a choice tick and lock the groups it implies, while
 * groupChanged applies the rules between groups and sets the state of the order buttons and the
 * totals box. layoutState and completeRequest read the result from the controls and CodFornitore.
 */
#include "frmMOVSTAF.h"

#include "printlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

FrameShape invoicesShape()
{
    FrameShape s;
    s.name = QStringLiteral("frmMOVSTAF");
    s.caption = QStringLiteral("Stampe fatture da pagare");
    s.kind = PrintKind::Invoices;
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa delle fatture da pagare ");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa fatture da pagare ");
    s.lists = {{3, QStringLiteral("Fornitore")}, {0, QStringLiteral("Condominio")}, {1, QStringLiteral("Supercondominio")}};
    s.groups = {QStringLiteral("Fornitore"), QStringLiteral("Condominio / supercondominio"), QStringLiteral("Gestione")};
    s.totals = QStringLiteral("Solo saldi");
    s.withoutSupplier = QStringLiteral("Senza fornitore");
    s.orders = {QStringLiteral("Fornitore / Cond. Sup."), QStringLiteral("Cond. Sup. / Fornitore")};
    s.failureMessage = QStringLiteral("Selezionare fornitore, Supercondominio o Condominio ");
    return s;
}

}  // namespace

frmMOVSTAF::frmMOVSTAF(platform::Database &db, QWidget *parent) : PrintFrame(db, invoicesShape(), parent)
{
    fill(3, PrintLists::suppliers(db_));
    fill(0, condominiums());
    fill(1, supercondominiums());
    lockOrders();
    connect(withoutSupplier_, &QCheckBox::toggled, this, &frmMOVSTAF::withoutSupplierClicked);
}

bool frmMOVSTAF::withoutSupplier() const { return withoutSupplier_->isChecked(); }

// The buttons are cleared as well as disabled, because groupChanged and layoutState read their
// checked state even when they are locked.
void frmMOVSTAF::lockOrders()
{
    for (QRadioButton *option : orders_) {
        deselect(option);
        option->setEnabled(false);
    }
}

// Runs on ticking and on unticking; either way the supplier list is emptied and group 0 ends up
// ticked and locked.
void frmMOVSTAF::withoutSupplierClicked()
{
    empty(3);
    setGroup(0, true);
    group(0)->setEnabled(false);
    lockOrders();
}

void frmMOVSTAF::listChosen(int index)
{
    const QString code = list(index)->currentData().toString();
    if (index == 3) {
        CodFornitore = code;
        setGroup(0, true);
        group(0)->setEnabled(false);
        lockOrders();
        return;
    }
    ownerListChosen(index == 0, code);
    // Without a supplier, an owner fixes groups 0 and 1. With one, group 0 was already set when
    // the supplier was chosen, so groups 1 and 2 are fixed instead.
    if (!chosen(3)) {
        setGroup(0, true);
        setGroup(1, true);
        setUsable({group(0), group(1)}, false);
        lockOrders();
    } else {
        setGroup(1, true);
        setGroup(2, true);
        setUsable({group(1), group(2)}, false);
    }
}

void frmMOVSTAF::groupChanged(int index, bool on)
{
    const bool owner = ownerChosen();
    const bool supplier = chosen(3);
    const bool without = withoutSupplier();
    // Rule 1: with a supplier (or none wanted) and no owner, the owner and the year go together.
    if (!owner && (supplier || without)) {
        if (index == 1)
            setGroup(2, on);
        else if (index == 2)
            setGroup(1, on);
    }
    // Rule 2: otherwise the supplier and the year exclude each other.
    if (!owner && (!supplier || !without)) {
        // This block is no alternative to the one above: with a supplier chosen and the "without"
        // box clear, both run, and ticking group 2 ticks group 1 and disables group 0.
        if (index == 0 && on) {
            group(2)->setEnabled(false);
            setGroup(2, false);
        } else if (index == 2 && on) {
            group(0)->setEnabled(false);
            setGroup(1, true);
        }
    }
    // Supplier and owner grouped over every supplier and owner: the order of the two is the user's.
    const bool orderable = groupOn(0) && groupOn(1) && !ownerChosen() && (!withoutSupplier() || !chosen(3));
    // Both buttons are cleared before they may open again, so a change of group drops an order
    // picked earlier.
    lockOrders();
    if (orderable)
        setUsable({orders_[0], orders_[1]}, true);

    // For the totals, a chosen supplier and the "without" box count alike.
    const bool either = chosen(3) || withoutSupplier();
    const bool g0 = groupOn(0), g1 = groupOn(1), g2 = groupOn(2);
    const bool noOrder = !orders_[0]->isChecked() && !orders_[1]->isChecked();
    const bool available = (!either && !ownerChosen() && !g0 && g1 && g2 && noOrder) ||
                           (!either && !ownerChosen() && g0 && !g1 && !g2 && noOrder) ||
                           (either && g0 && g1 && g2 && noOrder) ||
                           (!either && !ownerChosen() && g0 && g1 && !g2 && !noOrder);
    setTotalsAvailability(available);
}

void frmMOVSTAF::annulla()
{
    // Toggling this box runs withoutSupplierClicked, which ticks and locks group 0. Clearing it
    // before the groups lets the loops below have the last word.
    setBox(withoutSupplier_, false);
    for (int i = 0; i < 3; ++i)
        setGroup(i, false);
    for (QCheckBox *box : groups_)
        box->setEnabled(true);
    setBox(totals_, false);
    lockOrders();
    for (int i : {0, 1, 3})
        empty(i);
    // After a cancel the list has one extra entry ahead of the suppliers, which the constructor
    // does not add.
    Choices entries{{QString(), QStringLiteral("00000")}};
    for (const Choice &c : PrintLists::suppliers(db_))
        entries.push_back(c);
    fill(3, entries);
    fill(0, condominiums());
    fill(1, supercondominiums());
}

LayoutState frmMOVSTAF::layoutState() const
{
    const bool supplier = chosen(3);
    const bool without = withoutSupplier();
    LayoutState s;
    s.set(Item::Owner, ownerChosen())
        .set(Item::NoSupplier, !supplier && !without)
        .set(Item::SupplierAndNone, supplier && without)
        .set(Item::Group0, groupOn(0))
        .set(Item::Group1, groupOn(1))
        .set(Item::Group2, groupOn(2))
        .set(Item::Order3, orders_[0]->isChecked())
        .set(Item::Order4, orders_[1]->isChecked())
        .set(Item::Totals, totals_->isChecked());
    return s;
}

void frmMOVSTAF::completeRequest(PrintRequest &request) const
{
    // CodFornitore outlives the emptying of list 3, so it is passed on only while a supplier is
    // chosen; the list's text is passed on in either case.
    if (chosen(3))
        request.codfor = CodFornitore;
    request.withoutSupplier = withoutSupplier();
    request.supplierText = list(3)->currentText();
}
