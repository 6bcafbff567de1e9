/*
 * Sets up the schedule window for the CU model; the lambda is there because cuQuery also needs
 * today's date, read when the query is built.
 */
#include "frm770CU.h"

#include "tax_returns/payees.h"

#include "platform/clock.h"

frm770CU::frm770CU(platform::Database &db, QWidget *parent)
    : ScheduleWindow(db, {QStringLiteral("frm770CU"), QStringLiteral("Modello CU"), true, false, false},
                     {[](const tax_returns::ReturnKey &key) { return tax_returns::cuQuery(key, platform::today()); },
                      QStringLiteral("QST770SC"), QStringLiteral("stcu2015"), QStringLiteral("Stampa modello CU")},
                     parent)
{
}
