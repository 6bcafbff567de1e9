#include "frm770SC.h"

#include "tax_returns/payees.h"
#include "tax_returns/returnkey.h"

#include "years/years.h"

frm770SC::frm770SC(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(),
                   {QStringLiteral("frm770SC"), QStringLiteral("Modello 770 Percipienti"), true, true, false}, parent)
{
}

int frm770SC::gather(const ReturnAgent &agent)
{
    query_ = tax_returns::payeesQuery(tax_returns::keyOf(agent));
    return tax_returns::rowCount(db_, query_);
}

void frm770SC::prepare(const ReturnAgent &) { tax_returns::storeQuery(db_, QStringLiteral("QST770SC"), query_); }

QString frm770SC::templateName(const ReturnAgent &agent) const
{
    return truncatedOrNot(QStringLiteral("st770sc"), agent.truncated);
}

QString frm770SC::printTitle() const { return QStringLiteral("Stampa modello 770 Quadro SC"); }
