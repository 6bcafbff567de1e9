/*
 * Prints the front page from a stored query: gather counts the agent's rows and prepare sets the
 * query, both from the same key, with no state kept between them.
 */
#include "frm770SX.h"

#include "returnfront.h"

#include "years/years.h"

frm770SX::frm770SX(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frm770SX"), QStringLiteral("Modello 770 Frontespizio"), false, false, false},
                   parent)
{
}

int frm770SX::gather(const ReturnAgent &agent) { return ReturnFront::count(db_, agent.super, agent.code); }

void frm770SX::prepare(const ReturnAgent &agent) { ReturnFront::setQuery(db_, agent.super, agent.code); }
