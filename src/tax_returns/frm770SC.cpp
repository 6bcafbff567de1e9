/*
 * Sets up the schedule window for the 770 payees; payeesQuery needs no wrapper because it can be
 * called with the key alone.
 */
#include "frm770SC.h"

#include "tax_returns/payees.h"

frm770SC::frm770SC(platform::Database &db, QWidget *parent)
    : ScheduleWindow(db, {QStringLiteral("frm770SC"), QStringLiteral("Modello 770 Percipienti"), true, true, false},
                     {tax_returns::payeesQuery, QStringLiteral("QST770SC"), QStringLiteral("st770sc"),
                      QStringLiteral("Stampa modello 770 Quadro SC")},
                     parent)
{
}
