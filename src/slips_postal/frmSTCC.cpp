/*
 * Checks the window's choice, gathers the dues and previews the owners on the template stcc,
 * passing no account because this window offers none.
 */
#include "frmSTCC.h"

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
    // Without a result there is nothing to preview.
    const std::optional<Dues::Result> dues = gather(*choice);
    if (!dues)
        return;
    // With nothing due the empty template still opens.
    preview(dues->owners, nullptr, QStringLiteral("stcc"), QStringLiteral("Stampa moduli di versamento postale (prestampato)"));
}
