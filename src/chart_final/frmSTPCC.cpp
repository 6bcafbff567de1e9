/*
 * Supplies the shared chart print window with the final-accounts captions, template name and
 * FinalChart::preparePrint; the behaviour, from choosing the year to the preview, stays in
 * ChartPrintWindow.
 */
#include "frmSTPCC.h"

#include "finalchart.h"

#include "years/years.h"

frmSTPCC::frmSTPCC(platform::Database &db, QWidget *parent)
    : ChartPrintWindow(db,
                       {QStringLiteral("frmSTPCC"), QStringLiteral("Stampa piano dei conti consuntivo"),
                        QStringLiteral("Esci dalla maschera stampa piano dei conti consuntivo"),
                        QStringLiteral("stPCConsuntivo"), &FinalChart::preparePrint, Years::ownerLists()},
                       parent)
{
}
