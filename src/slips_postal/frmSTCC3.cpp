#include "frmSTCC3.h"

#include "slips.h"

#include "forms/guard.h"
#include "platform/printer.h"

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
    const std::optional<Dues::Result> dues = gather(*choice);
    if (!dues || dues->owners.empty())
        return;
    guarded(objectName(), [&] {
        platform::Printer printer = platform::Printer::system();
        if (const auto refusal = Slips::printContinuous(printer, dues->owners))
            showRefusal(*refusal);
    });
}
