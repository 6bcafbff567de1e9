/*
 * Gives the shared copy window its texts, the owner lists and three BudgetChart functions: one
 * offers the codes, one describes a code, one makes the copy.
 */
#include "frmPRCOPCS.h"

#include "budgetchart.h"

#include "years/years.h"

frmPRCOPCS::frmPRCOPCS(platform::Database &db, QWidget *parent)
    : ChartCopyWindow(db,
                      {QStringLiteral("frmPRCOPCS"), QStringLiteral("Preventivo - copiatura conti e sottoconti"),
                       QStringLiteral("Esci dalla maschera preventivo - copiatura conti e sottoconti"),
                       &BudgetChart::copyableAccounts, &BudgetChart::accountDescription, &BudgetChart::copyAccount, Years::ownerLists()},
                      parent)
{
}
