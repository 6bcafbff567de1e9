#include "frm770SS.h"

#include "tax_returns/payees.h"
#include "tax_returns/returnkey.h"

#include "years/years.h"

frm770SS::frm770SS(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frm770SS"), QStringLiteral("Modello 770 Prospetto SS"), true, true, false}, parent)
{
}

int frm770SS::gather(const ReturnAgent &agent)
{
    query_ = tax_returns::ssScheduleQuery(tax_returns::keyOf(agent));
    return tax_returns::rowCount(db_, query_);
}

void frm770SS::prepare(const ReturnAgent &) { tax_returns::storeQuery(db_, QStringLiteral("QST770SS"), query_); }

QString frm770SS::templateName(const ReturnAgent &agent) const
{
    return truncatedOrNot(QStringLiteral("st770ss"), agent.truncated);
}

QString frm770SS::printTitle() const { return QStringLiteral("Stampa modello 770 Prospetto SS"); }
