#pragma once

#include "platform/progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>

// How long the event loop went without turning while work ran: a timer ticks every 50 ms, as a repaint
// would wait for its turn, and the watch keeps the longest gap between two ticks (its start and the moment
// it is asked count as ticks). While it is alive, long work shows its progress dialog as in the program,
// and the watch notes when the dialog was first seen showing, and the longest gap under each of its labels.
class StallWatch {
public:
    StallWatch()
    {
        platform::Progress::setShowAfter(platform::Progress::kShowAfterMs);
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        since_.start();
        timer_.start();
    }
    ~StallWatch() { platform::Progress::setShowAfter(-1); }
    StallWatch(const StallWatch &) = delete;
    StallWatch &operator=(const StallWatch &) = delete;

    // The longest gap in milliseconds, up to now.
    qint64 longestMs()
    {
        tick();
        return longest_;
    }
    // The progress dialog showed within its wait (give or take a tick), or the work ended before it could.
    bool dialogShownInTime() const
    {
        if (since_.elapsed() < platform::Progress::kShowAfterMs + 300)
            return true;
        return dialogShown_ >= 0 && dialogShown_ < platform::Progress::kShowAfterMs + 200;
    }

    // The longest gap under each label the dialog showed: a gap over which the label changed counts under
    // "before > after", one with no dialog shown under an empty label.
    const std::map<QString, qint64> &longestByLabel() const { return byLabel_; }
    // Those gaps, a line each, to say where a stall was.
    std::string byLabelText() const
    {
        std::string text;
        for (const auto &[label, ms] : byLabel_)
            text += std::to_string(ms) + " ms " + label.toStdString() + "\n";
        return text;
    }

private:
    void tick()
    {
        const qint64 now = since_.elapsed();
        longest_ = std::max(longest_, now - last_);
        QString label;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("progresso") && w->isVisible()) {
                if (dialogShown_ < 0)
                    dialogShown_ = now;
                if (const auto *dialog = qobject_cast<QProgressDialog *>(w))
                    label = dialog->labelText();
            }
        qint64 &byLabel = byLabel_[label == label_ ? label : label_ + QStringLiteral(" > ") + label];
        byLabel = std::max(byLabel, now - last_);
        label_ = label;
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 dialogShown_ = -1;
    QString label_;
    std::map<QString, qint64> byLabel_;
};
