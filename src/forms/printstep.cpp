#include "printstep.h"

#include "worktables.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/waitcursor.h"
#include "shell/stampafiletesto.h"

#include <QApplication>
#include <QGuiApplication>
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

// What the user is told of a print, once its progress has gone; empty when there is nothing to tell.
using Message = std::function<void()>;

// Why no print can start now, as the print says it.
Message printerMissing(const DirectPrint &print)
{
    if (platform::Printer::installedPrinterCount() == 0)
        return [print] { noPrinter(print); };
    // A queue that takes no jobs would drop the print without a word: the user hears it before the work.
    const QString refusal = platform::Printer::defaultPrinterRefusal();
    if (refusal.isEmpty())
        return {};
    if (print.noPrinterAsError)
        return [source = print.source, refusal] { platform::showError(source, refusal); };
    return [refusal] { platform::MsgBox(refusal, platform::Buttons::Ok, platform::Icon::Critical); };
}

struct Printed {
    PrintOutcome outcome = PrintOutcome::Printed;
    Message tell;
    QString failure;  // what failed, as the user reads it; empty for a stop or a print
};

// Where a run of many jobs stands: the units counted, and the one under way.
struct RunState {
    qint64 total = 0;  // 0: no unit counted yet
    qint64 next = 0;   // the unit under way: those before it went out
    QString nextName;
};
RunState *g_run = nullptr;

// How many letters of a run went out, of how many: told while the run waits for the printer, and when it stops.
QString lettersOut(const RunState &run)
{
    if (run.next == 0)
        return QStringLiteral("Non è stata stampata nessuna lettera su %1.").arg(run.total);
    if (run.next == 1)
        return QStringLiteral("È stata stampata 1 lettera su %1.").arg(run.total);
    return QStringLiteral("Sono state stampate %1 lettere su %2.").arg(run.next).arg(run.total);
}

// How a run of letters stopped, in the user's words: what stopped it, how many letters went out, and the first
// that did not, so that the user starts again from there.
QString runStopped(const RunState &run, const QString &failure)
{
    QString text = failure.isEmpty() ? QStringLiteral("Stampa interrotta dall'utente.")
                                     : QStringLiteral("Stampa interrotta. ") + failure;
    text += QLatin1Char('\n') + lettersOut(run);
    if (!run.nextName.isEmpty())
        text += QStringLiteral("\nLa prima lettera non stampata è per %1.").arg(run.nextName);
    return text;
}

// The direct print without a word to the user: what is to be told comes back with the outcome. MANY: every
// job of the work is one of many (Printer::setManyJobs).
Printed printQuietly(const DirectPrint &print, const PrintWork &work, bool many)
{
    // A run of many jobs asked before its gathering.
    if (Message missing = many ? Message() : printerMissing(print))
        return {PrintOutcome::NoPrinter, missing, {}};
    std::optional<platform::Progress> progress;
    std::optional<platform::WaitCursor> wait;
    if (print.stoppable)
        progress.emplace(QStringLiteral("Stampa in corso..."), 0, platform::Progress::Cancel::Allowed);
    else
        wait.emplace();
    std::optional<Refusal> refusal;
    std::optional<platform::PrintError> failed;
    QString failure;
    bool stopped = false;
    const QString title = print.title.isEmpty() ? frontWindowTitle() : print.title;
    {
        platform::Printer printer = platform::Printer::system();
        printer.setJobName(title);
        printer.setManyJobs(many);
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
            failed = e;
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
        return {PrintOutcome::Stopped, {}, {}};
    }
    if (refusal)
        return {PrintOutcome::Refused, [refusal = *refusal] { showRefusal(refusal); }, {}};
    if (failed && failed->kind() == platform::PrintError::Kind::NoPrinter)
        return {PrintOutcome::NoPrinter, [print] { noPrinter(print); }, failed->description()};
    // The program's own sentence reads as the preview tells it, alone under the print's title.
    if (failed && failed->kind() == platform::PrintError::Kind::NoRoom)
        return {PrintOutcome::Failed, [text = failed->description(), title] {
                    platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical, platform::kNoHelp, title);
                }, failed->description()};
    if (failed)
        failure = failed->description();
    if (!failure.isEmpty())
        return {PrintOutcome::Failed, [source = print.source, failure] { platform::showError(source, failure); }, failure};
    return {};
}

}  // namespace

bool printerInstalled(const DirectPrint &print)
{
    const Message missing = printerMissing(print);
    if (missing)
        missing();
    return !missing;
}

PrintOutcome printDirect(const DirectPrint &print, const PrintWork &work)
{
    const Printed printed = printQuietly(print, work, false);
    if (printed.tell)
        printed.tell();
    return printed.outcome;
}

PrintOutcome printManyJobs(const DirectPrint &print, const std::function<std::optional<Refusal>()> &gather,
                           const QString &question, const PrintWork &work)
{
    const QString title = print.title.isEmpty() ? frontWindowTitle() : print.title;
    // Every word of the run under the print's title, none under the window's internal name.
    const auto tell = [title](const QString &text, platform::Icon icon = platform::Icon::Critical) -> Message {
        return [title, text, icon] { platform::MsgBox(text, platform::Buttons::Ok, icon, platform::kNoHelp, title); };
    };
    RunState run;
    // The whole print under the one dialog: the printer check (the print system may be far, its answers slow),
    // the gathering, the question and the jobs count on it in turn.
    const auto underTheDialog = [&]() -> Printed {
        const platform::Progress progress(QStringLiteral("Stampa in corso..."), 0, platform::Progress::Cancel::Allowed);
        if (Message missing = printerMissing(print))
            return {PrintOutcome::NoPrinter, missing, {}};
        try {
            std::optional<Refusal> refusal;
            if (!gatherForPrint([&] { refusal = gather(); }, print.empty))
                return {PrintOutcome::Stopped, {}, {}};
            if (refusal)
                return {PrintOutcome::Refused, [refusal = *refusal] { showRefusal(refusal); }, {}};
            // The user answers with the normal pointer, the dialog waiting beneath.
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            const platform::Answer answer = platform::MsgBox(question, platform::Buttons::YesNo);
            QGuiApplication::restoreOverrideCursor();
            if (answer != platform::Answer::Yes)
                return {PrintOutcome::Declined, {}, {}};
            g_run = &run;
            Printed printed = printQuietly(print, work, true);
            g_run = nullptr;
            return printed;
        } catch (const platform::DbError &e) {
            g_run = nullptr;
            return {PrintOutcome::Failed, tell(QStringLiteral("Impossibile preparare la stampa: ") + e.message()), {}};
        }
    };
    Printed printed = underTheDialog();
    const bool broken = printed.outcome == PrintOutcome::Stopped || printed.outcome == PrintOutcome::Failed
                        || printed.outcome == PrintOutcome::NoPrinter;
    if (broken && run.total > 0 && run.next < run.total)
        // The user's own stop is no failure: he is told where the run stands.
        printed.tell = tell(runStopped(run, printed.failure),
                            printed.failure.isEmpty() ? platform::Icon::Information : platform::Icon::Critical);
    else if (!printed.failure.isEmpty())
        printed.tell = tell(printed.failure);
    if (printed.tell)
        printed.tell();
    return printed.outcome;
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

void PrintCount::step(qint64 done, const QString &unit)
{
    if (g_run && !unit.isEmpty()) {
        *g_run = {total_, done, unit};
        // A wait for the printer tells where the run stands.
        if (progress_)
            progress_->setCountText(lettersOut(*g_run));
    }
    if (progress_ && !progress_->step(done))
        throw platform::WorkStopped{};
}

void PrintCount::finish()
{
    if (g_run && g_run->total == total_)
        g_run->next = total_;
    if (progress_)
        progress_->step(total_);
}
