/*
 * Sets up ChartPrintWindow for the budget chart, handing it BudgetChart::preparePrint as the step
 * that prepares the data for the template stPCPreventivo.
 */
#include "frmSTPCP.h"

#include "budgetchart.h"

#include "years/years.h"

frmSTPCP::frmSTPCP(platform::Database &db, QWidget *parent)
    : ChartPrintWindow(db,
                       {QStringLiteral("frmSTPCP"), QStringLiteral("Stampa piano dei conti preventivo"),
                        QStringLiteral("Esci dalla maschera stampa piano dei conti preventivo"),
                        QStringLiteral("stPCPreventivo"), &BudgetChart::preparePrint, Years::ownerLists()},
                       parent)
{
}
