/*
 * Runs the Quadro AC print from a selection that gather reads and keeps and prepare then writes to
 * its table, so gather must come first.
 */
#include "frm770SW.h"

#include "years/years.h"

frm770SW::frm770SW(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frm770SW"), QStringLiteral("Modello UNICO Quadro AC"), true, false, false}, parent)
{
}

int frm770SW::gather(const ReturnAgent &agent)
{
    selection_ = Purchases::select(db_, agent.super, agent.code, agent.year);
    return int(selection_.suppliers.size());
}

void frm770SW::prepare(const ReturnAgent &) { Purchases::fill(db_, selection_); }
