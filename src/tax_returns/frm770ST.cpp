/*
 * Prints the ST schedule in two steps: gather computes the agent's lines and keeps them in lines_,
 * and prepare writes those same lines to TMP770ST, so gather must run first.
 */
#include "frm770ST.h"

#include "tax_returns/returnkey.h"

#include "years/years.h"

frm770ST::frm770ST(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frm770ST"), QStringLiteral("Modello 770 Prospetto ST"), true, true, false}, parent)
{
}

int frm770ST::gather(const ReturnAgent &agent)
{
    lines_ = tax_returns::gatherStSchedule(db_, tax_returns::keyOf(agent));
    // Lines that prepare will leave out because they print as zero are counted here too.
    return static_cast<int>(lines_.size());
}

void frm770ST::prepare(const ReturnAgent &agent) { tax_returns::fillStSchedule(db_, lines_, agent.truncated); }

QString frm770ST::templateName(const ReturnAgent &agent) const
{
    return truncatedOrNot(QStringLiteral("st770st"), agent.truncated);
}

QString frm770ST::printTitle() const { return QStringLiteral("Stampa modello 770 Prospetto ST"); }
