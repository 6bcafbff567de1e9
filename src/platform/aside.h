#pragma once

#include <QString>

#include <functional>

namespace platform {

class Progress;

// The one way a step that cannot pulse (a file removed, a connection opened, a job handed to the print system)
// is set aside: on a thread of its own while the program's thread pulses PROGRESS, calling AFTERPULSE after
// each pulse, so that the window never stands still for the step's length. The step goes to its end whatever
// the user asks; what it throws comes out here. WHAT names what the step concerns (a file, a printer). Off the
// program's thread, or with no thread to be had, the step just runs.
void runAside(Progress &progress, const QString &what, const std::function<void()> &step,
              const std::function<void()> &afterPulse = {});

// As runAside under the long work under way; with none, the step just runs.
void asideUnderWork(const QString &what, const std::function<void()> &step);

// For the tests only: while set, every step set aside is handed to it, with what it concerns, on the thread
// that runs it; the step runs when the observer runs it, and what the observer throws is the step's failure.
using AsideObserver = std::function<void(const QString &what, const std::function<void()> &step)>;
void setAsideObserver(AsideObserver observer);

}  // namespace platform
