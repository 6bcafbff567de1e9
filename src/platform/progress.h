#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

// Thrown out of work the user stopped from its dialog where the work allows it: the statement under way is
// interrupted and the work given up. Whoever started the work shows nothing; a transaction around it rolls
// back.
struct WorkStopped {};

// Long work the user waits for: the wait cursor for the whole wait, and, once the work has lasted a
// moment, a modal progress dialog that says what is being done. Every step repaints the program now and
// then, so it never looks hung; while the dialog is up, input goes to it alone.
//
// A Progress made while another is alive shares its dialog: it shows its own label and count until it
// ends, then the outer one's again. So a window says what the whole action is, and the routines it calls
// say which part of it is running.
class Progress {
public:
    // Allowed only where stopping half-way leaves the data as it was (a print being built, say).
    enum class Cancel { No, Allowed };

    // An empty LABEL shows the outer work's label.
    explicit Progress(const QString &label, qint64 total = 0, Cancel cancel = Cancel::No);
    // A wait within the work under way for something outside the program (a print queue with no room for the
    // next job): LABEL says what is awaited and, on the line under it, the work's count in its own words
    // (setCountText); the bar stays where the work stands. So the user still sees how far the work has got.
    enum class Within { Work };
    Progress(const QString &label, Within, Cancel cancel);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void setLabel(const QString &label);
    void setTotal(qint64 total);  // 0: the end is not known, the bar just moves
    // What the count means, in the work's words ("Sono state stampate 5 lettere su 150."): a wait within the
    // work tells it.
    void setCountText(const QString &text) { countText_ = text; }
    // DONE of the total are finished. False once the user has asked to stop.
    bool step(qint64 done);
    // Work with no count (one long statement, a file copy) is still going on.
    bool pulse();
    // The window turns now, however short the time since it last did: before a step that cannot be stopped
    // once begun (a job handed to the print system), so that a stop asked until then is seen. False once the
    // user has asked to stop.
    bool poll();
    bool cancelled() const;
    // The user has asked to stop and this work allows it: a statement running under it is interrupted
    // (the connection throws WorkStopped). Work that does not allow it is never interrupted.
    bool stopAsked() const { return cancel_ == Cancel::Allowed && cancelled(); }

    // The innermost Progress alive, or nullptr.
    static Progress *current();
    // What the dialog says now: the innermost label that is not empty (a wait's with the work's count under
    // it); empty with no work under way.
    static QString currentLabel();

    // How long work runs before its dialog shows (short work shows only the wait cursor); -1: never, for
    // test runs, where a modal dialog nobody asked for would be in the way.
    static constexpr int kShowAfterMs = 400;
    static void setShowAfter(int ms);

private:
    struct Shared;
    void begin();
    void apply();
    bool keepResponsive(bool force);

    QString shownLabel() const;

    QString label_;
    QString countText_;
    QString countLine_;  // a wait's: the work's count text when the wait began
    qint64 total_ = 0;
    qint64 done_ = 0;
    Cancel cancel_;
    Progress *outer_ = nullptr;
    std::shared_ptr<Shared> shared_;
    int run_ = -1;  // index in the capture, when one is alive
};

// While alive, every Progress is recorded, and its dialog shows at the first step. Tests read what the
// user was told and can stop a cancellable run at a step, as a click on "Annulla" would.
class ProgressCapture {
public:
    struct Run {
        QStringList labels;     // in the order shown, a wait's with the work's count under it
        qint64 total = 0;       // the last total set
        std::vector<qint64> steps;
        bool cancellable = false;
        bool waitCursorThroughout = true;  // the busy pointer at every step and pulse
        int pulses = 0;
    };
    ProgressCapture();
    ~ProgressCapture();
    ProgressCapture(const ProgressCapture &) = delete;
    ProgressCapture &operator=(const ProgressCapture &) = delete;

    // The first cancellable run is stopped once a step reaches DONE.
    void cancelAt(qint64 done) { cancelAt_ = done; }
    const std::vector<Run> &runs() const { return runs_; }

private:
    friend class Progress;
    std::vector<Run> runs_;
    qint64 cancelAt_ = -1;
};

}  // namespace platform
