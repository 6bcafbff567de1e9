#include "printstep.h"

#include "worktables.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/waitcursor.h"
#include "shell/stampafiletesto.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

void noPrinter(const DirectPrint &print)
{
    if (print.noPrinterAsError)
        platform::showError(print.source, platform::PrintError::kNoPrinter);
    else
        platform::MsgBox(platform::PrintError::kNoPrinter, platform::Buttons::Ok, platform::Icon::Critical);
}

// The title of the window the user printed from: a dialog's, or the child window's in front in the main window.
QString frontWindowTitle()
{
    const QWidget *front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!front)
        return QApplication::applicationName();
    if (const auto *area = front->findChild<QMdiArea *>(); area && area->activeSubWindow() && area->activeSubWindow()->widget())
        return area->activeSubWindow()->widget()->windowTitle();
    return front->windowTitle().isEmpty() ? QApplication::applicationName() : front->windowTitle();
}

}  // namespace

bool printerInstalled(const DirectPrint &print)
{
    if (platform::Printer::installedPrinterCount() == 0) {
        noPrinter(print);
        return false;
    }
    // A queue that takes no jobs would drop the print without a word: the user hears it before the work.
    const QString refusal = platform::Printer::defaultPrinterRefusal();
    if (refusal.isEmpty())
        return true;
    if (print.noPrinterAsError)
        platform::showError(print.source, refusal);
    else
        platform::MsgBox(refusal, platform::Buttons::Ok, platform::Icon::Critical);
    return false;
}

PrintOutcome printDirect(const DirectPrint &print, const PrintWork &work)
{
    if (!printerInstalled(print))
        return PrintOutcome::NoPrinter;
    std::optional<platform::Progress> progress;
    std::optional<platform::WaitCursor> wait;
    if (print.stoppable)
        progress.emplace(QStringLiteral("Stampa in corso..."), 0, platform::Progress::Cancel::Allowed);
    else
        wait.emplace();
    std::optional<Refusal> refusal;
    QString failure;
    bool missingPrinter = false;
    bool stopped = false;
    {
        platform::Printer printer = platform::Printer::system();
        printer.setJobName(print.title.isEmpty() ? frontWindowTitle() : print.title);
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
        } catch (const platform::WorkStopped &) {
            printer.abort();
            stopped = true;
        }
    }
    progress.reset();
    wait.reset();
    if (stopped) {
        // Out of the stopped work, whose statements would be stopped too.
        if (print.empty)
            emptyAfterStop(print.empty);
        return PrintOutcome::Stopped;
    }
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

PrintCount::PrintCount(qint64 total) : total_(total)
{
    if (platform::Progress::current())
        progress_.emplace(QString(), total, platform::Progress::Cancel::Allowed);
}

void PrintCount::step(qint64 done)
{
    if (progress_ && !progress_->step(done))
        throw platform::WorkStopped{};
}

void PrintCount::finish()
{
    if (progress_)
        progress_->step(total_);
}
