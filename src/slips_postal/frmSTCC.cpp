#include "frmSTCC.h"

#include "slips.h"

#include "forms/guard.h"
#include "platform/report.h"
#include "platform/waitcursor.h"

frmSTCC::frmSTCC(platform::Database &db, QWidget *parent)
    : PostalSlipWindow(db, QStringLiteral("frmSTCC"), QStringLiteral("Moduli di versamento postali (prestampato)"),
                       false, parent)
{
    selection_->load();
}

void frmSTCC::stampa()
{
    const std::optional<SlipChoice> choice = selection_->check();
    if (!choice)
        return;
    const std::optional<Dues::Result> dues = gather(*choice);
    if (!dues)
        return;
    // With nothing due the empty template still opens.
    guarded(objectName(), [&] {
        if (const auto refusal = Slips::fillSlips(db_, dues->owners)) {
            showRefusal(*refusal);
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stcc")),
                                  QStringLiteral("Stampa moduli di versamento postale (prestampato)"), this);
    });
}
