#pragma once

#include "platform/progress.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

// Whether the window stays alive during long work, told without the clock: a zero-interval timer fires at
// every turn of the event loop that processes timers (as a repaint or a click would be processed), and
// each turn is put down to the stage under way, the label the progress dialog shows. A machine's speed or
// load changes how many turns there are, never whether a stage has any.
//
// Under a ProgressCapture every step and pulse of long work turns the loop, so a stage with no turn is one
// that ran its whole length without pulsing.
class LoopWatch {
public:
    LoopWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    LoopWatch(const LoopWatch &) = delete;
    LoopWatch &operator=(const LoopWatch &) = delete;

    int turns() const { return turns_.load(); }
    // Turns under a stage's label ("" when no work was under way).
    int turnsUnder(const QString &label) const
    {
        const auto it = byLabel_.find(label);
        return it == byLabel_.end() ? 0 : it->second;
    }
    // The turns per stage, a line each, to say where a stall was.
    std::string byLabelText() const
    {
        std::string text;
        for (const auto &[label, n] : byLabel_)
            text += std::to_string(n) + " turns: " + label.toStdString() + "\n";
        return text;
    }

    // For a step run on a thread of its own: waits until the event loop of the main thread has turned
    // N more times, as it does when the step is set aside while the window pulses. False when it did not
    // within the guard (a minute: only a step that blocks the main thread gets there).
    bool seesTurns(int n = 2) const
    {
        const int from = turns_.load();
        for (int i = 0; i < 60000; ++i) {
            if (turns_.load() >= from + n)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    void tick()
    {
        ++turns_;
        const QString label = platform::Progress::currentLabel();
        ++byLabel_[label];
    }

    QTimer timer_;
    std::atomic<int> turns_{0};
    std::map<QString, int> byLabel_;
};

// Every stage that the capture saw, each under the label it showed, turned the event loop at least once:
// none ran its whole length with the window standing still. A stage with no label of its own counts under
// its outer one.
inline void expectEveryStageTurned(const platform::ProgressCapture &capture, const LoopWatch &watch)
{
    for (const platform::ProgressCapture::Run &run : capture.runs()) {
        int turns = 0, labelled = 0;
        for (const QString &label : run.labels)
            if (!label.isEmpty()) {
                ++labelled;
                turns += watch.turnsUnder(label);
            }
        if (labelled > 0) {
            EXPECT_GT(turns, 0) << run.labels.join(QStringLiteral(" / ")).toStdString() << "\n" << watch.byLabelText();
        }
    }
}
