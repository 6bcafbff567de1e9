/*
 * Gives the plain print windows their reactions. Choosing an owner loads its years, then ticks and
 * locks the first grouping; choosing a year does the same with the second. Each change of a
 * grouping box decides anew whether "Solo saldi" is available, and layoutState reports the outcome
 * for the table lookup.
 */
#include "plainprint.h"

#include <QCheckBox>
#include <QComboBox>

PlainPrintWindow::PlainPrintWindow(platform::Database &db, const FrameShape &shape, QWidget *parent)
    : PrintFrame(db, shape, parent)
{
}

FrameShape PlainPrintWindow::plainShape(const QString &name, const QString &caption, PrintKind kind, const QString &what,
                                      const QString &exitTip)
{
    FrameShape s;
    s.name = name;
    s.caption = caption;
    s.kind = kind;
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa ") + what;
    s.exitTip = exitTip;
    s.lists = {{0, QStringLiteral("Condominio")}, {1, QStringLiteral("Supercondominio")}, {2, QStringLiteral("Gestione")}};
    s.groups = {QStringLiteral("Condominio / supercondominio"), QStringLiteral("Gestione")};
    s.totals = QStringLiteral("Solo saldi");
    return s;
}

void PlainPrintWindow::listChosen(int index)
{
    const QString code = list(index)->currentData().toString();
    if (index == 0 || index == 1) {
        const bool condo = index == 0;
        ownerListChosen(condo, code);
        fill(2, years(condo, code));
        setGroup(0, true);
        group(0)->setEnabled(false);
    } else if (index == 2) {
        // The years belong to an owner, so without one the choice is not recorded.
        if (!ownerChosen())
            return;
        CodGestione = code;
        setGroup(1, true);
        group(1)->setEnabled(false);
    }
}

// A change made here comes back through toggled as box 1 off or box 0 on. Neither matches a
// branch, so the chain ends.
void PlainPrintWindow::plainInterlocks(int index, bool on)
{
    if (index == 0 && !on)
        setGroup(1, false);
    else if (index == 1 && on)
        setGroup(0, true);
}

bool PlainPrintWindow::plainTotalsRow() const
{
    const bool owner = ownerChosen();
    const bool year = chosen(2);
    const bool g0 = groupOn(0), g1 = groupOn(1);
    // Matches the cash rows EN, FN and CN: the first grouping alone requires that no owner is
    // chosen, both together allow either, and a chosen year rules the totals out.
    return !year && g0 && ((!owner && !g1) || g1);
}

void PlainPrintWindow::groupChanged(int index, bool on)
{
    plainInterlocks(index, on);
    setTotalsAvailability(plainTotalsRow());
}

void PlainPrintWindow::annulla()
{
    for (int i : {0, 1, 2})
        empty(i);
    setGroup(0, false);
    setGroup(1, false);
    // Choosing an owner or a year may have locked them.
    for (QCheckBox *box : groups_)
        box->setEnabled(true);
    setBox(totals_, false);
    totals_->setEnabled(false);
    fill(0, condominiums());
    fill(1, supercondominiums());
}

LayoutState PlainPrintWindow::layoutState() const
{
    LayoutState s;
    s.set(Item::Owner, ownerChosen())
        .set(Item::Year, chosen(2))
        .set(Item::Group0, groupOn(0))
        .set(Item::Group1, groupOn(1))
        .set(Item::Totals, totals_->isChecked());
    return s;
}
