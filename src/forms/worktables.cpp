#include "worktables.h"

#include "guard.h"

#include "platform/progress.h"
#include "platform/report.h"

#include <QDialog>

bool gatherForPrint(const std::function<void()> &gather, const std::function<void()> &empty)
{
    try {
        // One wait from the first row gathered to the preview shown.
        platform::Progress progress(QStringLiteral("Preparazione della stampa in corso..."), 0,
                                    platform::Progress::Cancel::Allowed);
        gather();
        return true;
    } catch (const platform::WorkStopped &) {
    }
    // Out of the stopped work, whose statements would be stopped too.
    empty();
    platform::returnFreedMemory();
    return false;
}

void emptyOnClose(QDialog *window, const std::function<void()> &empty)
{
    QObject::connect(window, &QDialog::finished, window, [window, empty] {
        guarded(window->objectName(), empty);
        platform::returnFreedMemory();
    });
}
