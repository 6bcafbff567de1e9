#include "frmSTPREV.h"

#include "budgetprint.h"

#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "years/years.h"

namespace {
const QString kTitle = QStringLiteral("Stampa preventivo");
}

frmSTPREV::frmSTPREV(platform::Database &db, QWidget *parent)
    : YearPrintWindow(db, Years::ownerLists(), QStringLiteral("frmSTPREV"), kTitle,
                      QStringLiteral("Esci dalla maschera stampa preventivo"), parent)
{
    connect(selection_, &OwnerSelection::yearPicked, this, &frmSTPREV::yearPicked);
    selection_->load();
}

// A year without its dates cannot be printed as the title line needs: said at once, as the list does for
// its other failures.
void frmSTPREV::yearPicked()
{
    bool dated = false;
    guarded(objectName(), [&] {
        dated = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = ? "
                                          "AND AGE_DTINI IS NOT NULL AND AGE_DTFIN IS NOT NULL"),
                           {selection_->codges()}, 0)
                    .toInt() > 0;
    });
    if (!dated)
        platform::MsgBox(selection_->failureMessage);
}

void frmSTPREV::anteprima()
{
    preview([&](const YearPrintChoice &c) { return BudgetPrint::fill(db_, c, euro()); },
            BudgetPrint::templateName(euro()), kTitle);
}
