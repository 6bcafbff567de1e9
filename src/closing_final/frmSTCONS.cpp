/*
 * Previews a year's final-accounts statement: the constructor loads the year selection, and
 * anteprima hands preview the filling step, the template and the title.
 */
#include "frmSTCONS.h"

#include "statement.h"

#include "forms/selectors.h"
#include "years/years.h"

namespace {
const QString kTitle = QStringLiteral("Stampa consuntivo");
const QString kReportTitle = QStringLiteral("Stampa rendiconto");
}

frmSTCONS::frmSTCONS(platform::Database &db, QWidget *parent)
    : YearPrintWindow(db, Years::ownerLists(), QStringLiteral("frmSTCONS"), kTitle,
                      QStringLiteral("Esci dalla maschera stampa consuntivo"), parent)
{
    selection_->load();
}

void frmSTCONS::anteprima()
{
    // Both calls take euro(), since the amounts and the template have to be in the same currency.
    preview([&](const YearPrintChoice &c) { return FinalStatement::fill(db_, c, euro()); },
            FinalStatement::templateName(euro()), kReportTitle);
}
