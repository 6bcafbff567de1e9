#pragma once

#include "platform/progress.h"
#include "shell/refusal.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// The one way a window prints straight on the printer:
// 1. With no printer installed nothing is read, written or drawn: "Nessuna stampante definita nel
//    sistema!" with the critical icon (or, where the window names printer failures by their source,
//    that text in the error box).
// 2. The work draws on the system printer, under the busy pointer, inside one write transaction on `db`
//    when one is given: the numbers it takes and the rows it writes are kept only once the job has been
//    drawn to its end and accepted by the printer. Two workstations printing at once take turns on the
//    counters, so they never share a number.
// 3. A refusal returned by the work, a printer failure (no printer, job refused, device failed, no room
//    for the job in the temporary folder) or a database failure rolls the transaction back and drops the
//    job: nothing is printed and every counter and row stays as it was. The pointer returns to normal, then
//    the refusal or the critical box "source description" is shown; the temporary folder without room is
//    told as a preview tells it, the sentence alone under the print's title.
// 4. A long print (a letter or a form for every owner of a condominium) runs under the shared progress,
//    "Stampa in corso...", with "Annulla", and counts its units with PrintCount. A stop drops the job under
//    way and draws nothing more: the transaction rolls back (no number or row is kept), nothing is shown,
//    and `empty` clears the print's work tables.
struct DirectPrint {
    QString source;                    // names the print in the error box
    platform::Database *db = nullptr;  // the print's numbers and rows; none when it writes nothing
    bool noPrinterAsError = false;     // the missing printer shown in the error box with the source
    bool preprintedForm = false;       // the user's printer offsets move every item
    QString title;                     // the job's name in the print queue; empty: the window in front's title
    bool stoppable = false;            // a long print, under the progress with "Annulla"
    std::function<void()> empty;       // the print's work tables, cleared after a stop
};

enum class PrintOutcome { Printed, NoPrinter, Refused, Failed, Stopped, Declined };

using PrintWork = std::function<std::optional<Refusal>(platform::Printer &)>;

PrintOutcome printDirect(const DirectPrint &print, const PrintWork &work);

// A long print of many jobs, a print job for every unit (a letter for every owner), from the gathering of its
// rows to the last job handed over under one progress dialog, "Stampa in corso...", that stands in one place
// with its "Annulla" live throughout:
// 1. The printer check, as printDirect's.
// 2. GATHER fills the print's rows under gatherForPrint: a stop there empties them (`empty`) and ends the
//    print; a refusal it returns (nothing to print) ends it.
// 3. QUESTION is asked over the dialog with the normal pointer; No ends the print with nothing printed.
// 4. WORK prints as under printDirect, its units counted with PrintCount, each named. Each job is handed over
//    under the dialog as it stands, aside from the window's thread, and a stop asked until a job's hand-over
//    begins keeps that job and every later one back; the jobs handed over before it print. A queue that is
//    full is waited for, the dialog saying so (or that the printer is stopped) with its "Annulla" live, its bar
//    and a line under the sentence telling how many letters went out of how many; the run goes on by itself
//    once the queue takes jobs.
// Every refusal and failure is told once the dialog has gone, in Italian and never under the window's
// internal name. Once the letters have begun, a stop (the user's, a printer refusing, a failure) is told with
// how many letters went out of how many, and the first that did not: the user starts again from there.
PrintOutcome printManyJobs(const DirectPrint &print, const std::function<std::optional<Refusal>()> &gather,
                           const QString &question, const PrintWork &work);

// A wide listing file of the closings (StampaFileTesto) printed through the step.
PrintOutcome printListingFile(const QString &source, platform::Database &db, const QString &path, const QString &tipo,
                              const QString &pref, bool merged);

// The printer check alone, for a print action that gathers its data (work tables included) before it
// prints, and for the prints that go through the report preview: false, after the print's message,
// when no printer is installed or the default printer's queue takes no jobs.
bool printerInstalled(const DirectPrint &print = {});

// The units of long print work (an owner's dues gathered, a letter or a form drawn), counted on the dialog
// of the work under way with "Annulla": every step lets the window turn, and once the user has asked to
// stop, the next step throws platform::WorkStopped. With no long work under way it only counts.
class PrintCount {
public:
    explicit PrintCount(qint64 total);
    // Unit DONE (from 0) comes next; UNIT names it (the owner a letter is for) to a run of many jobs that
    // stops before it.
    void step(qint64 done, const QString &unit = {});
    // Every unit is done: the bar is full, whatever the user asks now.
    void finish();

private:
    qint64 total_;
    std::optional<platform::Progress> progress_;
};
