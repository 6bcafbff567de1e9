/*
 * Ties the SS schedule's query, stored name and template to the generic schedule window, which
 * does the counting and storing.
 */
#include "frm770SS.h"

#include "tax_returns/payees.h"

frm770SS::frm770SS(platform::Database &db, QWidget *parent)
    : ScheduleWindow(db, {QStringLiteral("frm770SS"), QStringLiteral("Modello 770 Prospetto SS"), true, true, false},
                     {tax_returns::ssScheduleQuery, QStringLiteral("QST770SS"), QStringLiteral("st770ss"),
                      QStringLiteral("Stampa modello 770 Prospetto SS")},
                     parent)
{
}
