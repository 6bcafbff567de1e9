/*
 * Previews the summary by staircase: anteprima gives preview a filling step and a separate check
 * of unallocated movements, both working from the choice that preview passes in.
 */
#include "frmSTRIASCA.h"

#include "staircasesummary.h"
#include "unallocated.h"

#include "forms/selectors.h"
#include "years/years.h"

frmSTRIASCA::frmSTRIASCA(platform::Database &db, QWidget *parent)
    : YearPrintWindow(db, Years::ownerLists(), QStringLiteral("frmSTRIASCA"), StaircaseSummary::kTitle,
                      QStringLiteral("Esci dalla maschera stampa riassuntiva scale"), parent)
{
    selection_->load();
}

void frmSTRIASCA::anteprima()
{
    // Read once, so the filling, the template and the check share one currency.
    const bool inEuro = euro();
    preview(
        [&](const YearPrintChoice &c) {
            return StaircaseSummary::fill(db_, {c.supercondominium, c.ownerCode, c.yearCode, c.yearDescr, inEuro});
        },
        StaircaseSummary::templateName(inEuro), StaircaseSummary::kTitle,
        [&](const YearPrintChoice &c) {
            return Unallocated::checkBeforeRun(db_, {c.supercondominium, c.yearCode, inEuro}, this);
        });
}
