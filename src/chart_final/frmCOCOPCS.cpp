/*
 * Supplies the shared copy window with the final-accounts texts and the three FinalChart functions
 * that list the copyable accounts, read a description and perform the copy.
 */
#include "frmCOCOPCS.h"

#include "finalchart.h"

#include "years/years.h"

frmCOCOPCS::frmCOCOPCS(platform::Database &db, QWidget *parent)
    : ChartCopyWindow(db,
                      {QStringLiteral("frmCOCOPCS"), QStringLiteral("Consuntivo - copiatura conti e sottoconti"),
                       QStringLiteral("Esci dalla maschera consuntivo - copiatura conti e sottoconti"),
                       &FinalChart::copyableAccounts, &FinalChart::accountDescription, &FinalChart::copyAccount, Years::ownerLists()},
                      parent)
{
}
