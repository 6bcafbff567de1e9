/*
 * Checks the choice and the printer, gathers the dues and draws the slips directly on the printer,
 * without a preview.
 */
#include "frmSTCC3.h"

#include "slips.h"

#include "forms/printstep.h"

frmSTCC3::frmSTCC3(platform::Database &db, QWidget *parent)
    : PostalSlipWindow(db, QStringLiteral("frmSTCC3"),
                       QStringLiteral("Moduli di versamento postali (modulo continuo)"), false, parent)
{
    selection_->load();
}

void frmSTCC3::stampa()
{
    const std::optional<SlipChoice> choice = selection_->check();
    if (!choice)
        return;
    DirectPrint print;
    print.source = objectName();
    print.title = windowTitle();
    print.preprintedForm = true;
    print.stoppable = true;
    // Only the dues are emptied, since printContinuous draws from memory and does not fill TMPCC.
    print.empty = [this] { Dues::empty(db_); };
    // Tested before gathering, so that a missing printer ends the action early.
    if (!printerInstalled(print))
        return;
    const std::optional<Dues::Result> dues = gather(*choice);
    if (!dues || dues->owners.empty())
        return;
    printDirect(print, [&](platform::Printer &printer) { return Slips::printContinuous(printer, dues->owners); });
}
