#include "printstep.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/waitcursor.h"
#include "shell/stampafiletesto.h"

namespace {

void noPrinter(const DirectPrint &print)
{
    if (print.noPrinterAsError)
        platform::showError(print.source, platform::PrintError::kNoPrinter);
    else
        platform::MsgBox(platform::PrintError::kNoPrinter, platform::Buttons::Ok, platform::Icon::Critical);
}

}  // namespace

bool printerInstalled(const DirectPrint &print)
{
    if (platform::Printer::installedPrinterCount() > 0)
        return true;
    noPrinter(print);
    return false;
}

PrintOutcome printDirect(const DirectPrint &print, const PrintWork &work)
{
    if (!printerInstalled(print))
        return PrintOutcome::NoPrinter;
    platform::WaitCursor wait;
    std::optional<Refusal> refusal;
    QString failure;
    bool missingPrinter = false;
    {
        platform::Printer printer = platform::Printer::system();
        if (print.preprintedForm) {
            const platform::FormOffsets offsets = platform::formOffsets();
            printer.setOffsets(offsets.left, offsets.top);
        }
        try {
            std::optional<platform::Transaction> tx;
            if (print.db)
                tx.emplace(*print.db, platform::Transaction::Mode::Immediate);
            refusal = work(printer);
            if (refusal) {
                printer.abort();
            } else {
                printer.endDoc();
                if (tx)
                    tx->commit();
            }
        } catch (const platform::PrintError &e) {
            printer.abort();
            missingPrinter = e.kind() == platform::PrintError::Kind::NoPrinter;
            failure = e.description();
        } catch (const platform::DbError &e) {
            printer.abort();
            failure = e.message();
        }
    }
    wait.restore();
    if (refusal) {
        showRefusal(*refusal);
        return PrintOutcome::Refused;
    }
    if (missingPrinter) {
        noPrinter(print);
        return PrintOutcome::NoPrinter;
    }
    if (!failure.isEmpty()) {
        platform::showError(print.source, failure);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

PrintOutcome printListingFile(const QString &source, platform::Database &db, const QString &path, const QString &tipo,
                              const QString &pref, bool merged)
{
    DirectPrint print;
    print.source = source;
    return printDirect(print, [&](platform::Printer &printer) {
        return StampaFileTesto(db, path, tipo, pref, merged, printer);
    });
}
