#include "worktables.h"

#include "guard.h"

#include "platform/database.h"
#include "platform/progress.h"
#include "platform/report.h"

#include <QDialog>

namespace {

// Emptying a work table of a million rows is one long statement: it pulses a progress of its own. The
// heap it leaves is handed back to the system in one call that no pulse interrupts, and that grows with
// the rows: it runs aside.
void emptyAndGiveBack(const std::function<void()> &empty)
{
    platform::Progress progress(QStringLiteral("Chiusura della stampa in corso..."));
    progress.pulse();
    if (empty)
        empty();
    platform::Database::aside(QString(), [] { platform::returnFreedMemory(); });
}

}  // namespace

bool gatherForPrint(const std::function<void()> &gather, const std::function<void()> &empty)
{
    try {
        // One wait from the first row gathered to the preview shown.
        platform::Progress progress(QStringLiteral("Preparazione della stampa in corso..."), 0,
                                    platform::Progress::Cancel::Allowed);
        // Its first pulse shows the dialog when it is due, and gives the window a turn whatever the work before
        // it just did, so that the gathering is seen and can be stopped even when it is quick; the statements of
        // GATHER pulse it on.
        progress.poll();
        gather();
        // A build the report engine stopped ends without a preview and without a word.
        if (!progress.cancelled())
            return true;
    } catch (const platform::WorkStopped &) {
    }
    // Out of the stopped work, whose statements would be stopped too.
    emptyAfterStop(empty);
    return false;
}

void emptyOnClose(QDialog *window, const std::function<void()> &empty)
{
    QObject::connect(window, &QDialog::finished, window, [window, empty] {
        guarded(window->objectName(), [&empty] { emptyAndGiveBack(empty); });
    });
}

void emptyAfterStop(const std::function<void()> &empty) { emptyAndGiveBack(empty); }
