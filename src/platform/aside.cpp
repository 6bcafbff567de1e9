/*
 * Runs a blocking step on a second thread while the calling thread pulses a Progress about every
 * 10 ms until the step ends. asideUnderWork looks up the current Progress and goes through
 * runAside, or runs the step directly when there is none. An observer, if set, receives the step
 * on the second thread.
 */
#include "aside.h"

#include "progress.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <future>
#include <system_error>

namespace platform {

namespace {

AsideObserver &asideObserver()
{
    static AsideObserver watching;
    return watching;
}

}  // namespace

void runAside(Progress &progress, const QString &what, const std::function<void()> &step,
              const std::function<void()> &afterPulse)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        step();
        return;
    }
    const AsideObserver watching = asideObserver();
    std::future<void> done;
    try {
        // Capturing by reference holds because the future's destructor waits for the thread, even
        // when afterPulse throws.
        done = std::async(std::launch::async, [&] {
            if (watching)
                watching(what, step);
            else
                step();
        });
    } catch (const std::system_error &) {
        // No thread was started, so the step has not run yet and runs once here.
        step();
        return;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        try {
            progress.pulse();
        } catch (...) {
            // The step goes on whatever a pulse meets.
        }
        if (afterPulse)
            afterPulse();
    }
    done.get();
}

void asideUnderWork(const QString &what, const std::function<void()> &step)
{
    if (Progress *progress = Progress::current())
        runAside(*progress, what, step);
    else
        step();
}

void setAsideObserver(AsideObserver watching) { asideObserver() = std::move(watching); }

}  // namespace platform
