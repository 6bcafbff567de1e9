#include "platform/progress.h"

#include "platform/waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

Progress *g_current = nullptr;
int g_showAfterMs = Progress::kShowAfterMs;
ProgressCapture *g_progressCapture = nullptr;

// How often a step lets the program repaint: often enough to look alive, seldom enough to cost nothing.
constexpr int kEventsEveryMs = 50;

// A dialog that only the cancel button (where there is one) closes: Escape and the title bar's button
// would otherwise hide it while the work goes on.
class Dialog : public QProgressDialog {
public:
    explicit Dialog(QWidget *parent) : QProgressDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("progresso"));
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        setMinimumWidth(420);
        bar = new QProgressBar(this);
        setBar(bar);
        if (parent)
            setWindowTitle(parent->windowTitle());
    }
    bool cancellable = false;
    QProgressBar *bar = nullptr;

    void reject() override
    {
        if (cancellable)
            cancel();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (cancellable)
            cancel();
    }
};

}  // namespace

struct Progress::Shared {
    WaitCursor cursor;
    QElapsedTimer started;
    QElapsedTimer sinceEvents;
    QPointer<Dialog> dialog;
    bool cancelled = false;

    ~Shared() { delete dialog.data(); }
};

Progress::Progress(const QString &label, qint64 total, Cancel cancel)
    : label_(label), total_(total), cancel_(cancel), outer_(g_current)
{
    begin();
}

Progress::Progress(const QString &label, Within, Cancel cancel) : label_(label), cancel_(cancel), outer_(g_current)
{
    if (outer_) {
        countLine_ = outer_->countText_;
        total_ = outer_->total_;
        done_ = outer_->done_;
    }
    begin();
    if (g_progressCapture && total_ > 0)
        g_progressCapture->runs_[size_t(run_)].steps.push_back(done_);
}

void Progress::begin()
{
    if (outer_) {
        shared_ = outer_->shared_;
    } else {
        shared_ = std::make_shared<Shared>();
        shared_->started.start();  // the first step always looks at the events
    }
    g_current = this;
    if (g_progressCapture) {
        run_ = int(g_progressCapture->runs_.size());
        g_progressCapture->runs_.push_back({});
        ProgressCapture::Run &run = g_progressCapture->runs_.back();
        run.labels << shownLabel();
        run.total = total_;
        run.cancellable = cancel_ == Cancel::Allowed;
    }
    apply();
    // A menu that started the work has closed: the window under it is repainted before the work starts.
    if (!outer_ && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Progress::~Progress()
{
    g_current = outer_;
    if (outer_)
        outer_->apply();
}

Progress *Progress::current() { return g_current; }

QString Progress::currentLabel()
{
    for (const Progress *p = g_current; p; p = p->outer_)
        if (!p->label_.isEmpty())
            return p->shownLabel();
    return {};
}

QString Progress::shownLabel() const
{
    return countLine_.isEmpty() ? label_ : label_ + QLatin1Char('\n') + countLine_;
}

void Progress::setShowAfter(int ms) { g_showAfterMs = ms; }

void Progress::setLabel(const QString &label)
{
    if (label == label_)
        return;
    label_ = label;
    if (g_progressCapture && run_ >= 0)
        g_progressCapture->runs_[size_t(run_)].labels << shownLabel();
    apply();
    keepResponsive(true);
}

void Progress::setTotal(qint64 total)
{
    total_ = total;
    if (g_progressCapture && run_ >= 0)
        g_progressCapture->runs_[size_t(run_)].total = total;
    apply();
}

bool Progress::step(qint64 done)
{
    done_ = done;
    if (g_progressCapture && run_ >= 0) {
        g_progressCapture->runs_[size_t(run_)].steps.push_back(done);
        if (cancel_ == Cancel::Allowed && g_progressCapture->cancelAt_ >= 0 && done >= g_progressCapture->cancelAt_)
            shared_->cancelled = true;
    }
    return keepResponsive(false);
}

bool Progress::pulse()
{
    if (g_progressCapture && run_ >= 0)
        ++g_progressCapture->runs_[size_t(run_)].pulses;
    return keepResponsive(false);
}

bool Progress::poll()
{
    if (g_progressCapture && run_ >= 0)
        ++g_progressCapture->runs_[size_t(run_)].pulses;
    return keepResponsive(true);
}

bool Progress::cancelled() const { return shared_->cancelled; }

void Progress::apply()
{
    Dialog *dialog = shared_->dialog.data();
    if (!dialog || g_current != this)
        return;
    // An empty label is the outer work's: the caller knows best what is being done.
    dialog->setLabelText(currentLabel());
    dialog->cancellable = cancel_ == Cancel::Allowed;
    // Its access key as every other button's: Alt+A stops the work as a click does.
    dialog->setCancelButtonText(dialog->cancellable ? QStringLiteral("&Annulla") : QString());
    // The bar counts in ints; a long count is scaled down to fit.
    const int shift = total_ > std::numeric_limits<int>::max() / 2 ? 20 : 0;
    dialog->setRange(0, int(total_ >> shift));
    if (total_ > 0)
        dialog->setValue(int(std::min(done_, total_) >> shift));
    // A long count (thousands of letters) would read 0% for its first hundreds: tenths show it moving.
    if (total_ >= 1000)
        dialog->bar->setFormat(QLocale().toString(100.0 * double(std::min(done_, total_)) / double(total_), 'f', 1) +
                               QLatin1Char('%'));
    else
        dialog->bar->setFormat(QStringLiteral("%p%"));
}

bool Progress::keepResponsive(bool force)
{
    Shared &s = *shared_;
    if (g_progressCapture && run_ >= 0) {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::WaitCursor)
            g_progressCapture->runs_[size_t(run_)].waitCursorThroughout = false;
    }
    if (!force && s.sinceEvents.isValid() && s.sinceEvents.elapsed() < kEventsEveryMs && !g_progressCapture)
        return !s.cancelled;
    s.sinceEvents.restart();
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return !s.cancelled;
    if (!s.dialog && (g_progressCapture || (g_showAfterMs >= 0 && s.started.elapsed() >= g_showAfterMs))) {
        s.dialog = new Dialog(QApplication::activeWindow());
        if (g_current)
            g_current->apply();
        s.dialog->show();
    } else {
        apply();
    }
    // Until the dialog is up nothing blocks the other windows, so no input reaches them meanwhile.
    QCoreApplication::processEvents(s.dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (s.dialog && s.dialog->wasCanceled())
        s.cancelled = true;
    return !s.cancelled;
}

ProgressCapture::ProgressCapture() { g_progressCapture = this; }

ProgressCapture::~ProgressCapture()
{
    if (g_progressCapture == this)
        g_progressCapture = nullptr;
}

}  // namespace platform
