#include "frmCOCOPCS.h"

#include "finalchart.h"

frmCOCOPCS::frmCOCOPCS(platform::Database &db, QWidget *parent)
    : ChartCopyWindow(db,
                      {QStringLiteral("frmCOCOPCS"), QStringLiteral("Consuntivo - copiatura conti e sottoconti"),
                       QStringLiteral("Esci dalla maschera consuntivo - copiatura conti e sottoconti"),
                       &FinalChart::copyableAccounts, &FinalChart::accountDescription, &FinalChart::copyAccount},
                      parent)
{
}
