#pragma once

#include "apptest.h"

#include "platform/progress.h"

#include <QObject>
#include <QString>
#include <QTimer>

// While alive, a stop is asked at step STEP of the stage of long work under LABEL, as a click on "Annulla"
// once that stage shows would ask it: at the first turn of the event loop under the label (once a stage under
// AFTER has shown, where one is given), the capture is told to stop the work at that step. The stages before
// it run to their end.
class StopAtStage {
public:
    StopAtStage(platform::ProgressCapture &capture, const QString &label, qint64 step, const QString &after = {})
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, &capture, label, step, after] {
            const QString shown = platform::Progress::currentLabel();
            afterShown_ = afterShown_ || after.isEmpty() || shown == after;
            if (!afterShown_ || shown != label)
                return;
            capture.cancelAt(step);
            timer_.stop();
        });
        timer_.start();
    }
    StopAtStage(const StopAtStage &) = delete;
    StopAtStage &operator=(const StopAtStage &) = delete;

private:
    QTimer timer_;
    bool afterShown_ = false;
};

// Where a stop falls, for a table of cases: the stage of long work, by its label, and the step; and the stage
// shown before it, where an earlier stage shows the same label.
struct StageStop {
    const char *name;
    QString stage;
    qint64 step;
    QString after = {};
};

// Presses BUTTON of WINDOW as the user does, with "Annulla" asked at STOP; CAPTURE records the work.
inline void pressStoppedAt(QWidget *window, const QString &button, platform::ProgressCapture &capture,
                           const StageStop &stop)
{
    const StopAtStage annulla(capture, stop.stage, stop.step, stop.after);
    click(window, button);
}
