#include "frm770CU.h"

#include "tax_returns/payees.h"
#include "tax_returns/returnkey.h"

#include "platform/clock.h"
#include "years/years.h"

frm770CU::frm770CU(platform::Database &db, QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(), {QStringLiteral("frm770CU"), QStringLiteral("Modello CU"), true, false, false},
                   parent)
{
}

int frm770CU::gather(const ReturnAgent &agent)
{
    query_ = tax_returns::cuQuery(tax_returns::keyOf(agent), platform::today());
    return tax_returns::rowCount(db_, query_);
}

void frm770CU::prepare(const ReturnAgent &) { tax_returns::storeQuery(db_, QStringLiteral("QST770SC"), query_); }

QString frm770CU::templateName(const ReturnAgent &) const { return QStringLiteral("stcu2015"); }

QString frm770CU::printTitle() const { return QStringLiteral("Stampa modello CU"); }
