#include "platform/msgbox.h"

#include "platform/help.h"
#include "platform/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

MsgBoxScript *activeScript = nullptr;
int boxesShown = 0;

// The answers a button set offers, in the order the buttons appear (defaultButton counts in this order).
std::vector<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// Every button has its access key, distinct within any set the box offers (the help button's too).
QString captionOf(Answer a)
{
    switch (a) {
    case Answer::Ok: return QStringLiteral("&OK");
    case Answer::Cancel: return QStringLiteral("&Annulla");
    case Answer::Yes: return QStringLiteral("&Sì");
    case Answer::No: return QStringLiteral("&No");
    case Answer::Retry: return QStringLiteral("&Riprova");
    case Answer::Abort: return QStringLiteral("&Interrompi");
    case Answer::Ignore: return QStringLiteral("Ig&nora");
    }
    return {};
}

QMessageBox::ButtonRole roleOf(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::AcceptRole;
    case Answer::Cancel: return QMessageBox::RejectRole;
    case Answer::Yes: return QMessageBox::YesRole;
    case Answer::No: return QMessageBox::NoRole;
    case Answer::Retry: return QMessageBox::AcceptRole;
    case Answer::Abort: return QMessageBox::RejectRole;
    case Answer::Ignore: return QMessageBox::DestructiveRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The main window's child window that holds FOCUS, inside WINDOW.
QMdiSubWindow *childWindowOf(QWidget *focus, const QWidget *window)
{
    for (QWidget *w = focus; w && w != window; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

// A child window the user was in is the one a box is centred over unless it fills the main window.
QWidget *unlessMaximized(QMdiSubWindow *child)
{
    return child && child->isVisible() && !child->isMaximized() ? child : nullptr;
}

// Gives the window that was active when a box opened its activation and focus back when the box
// closes. Left to itself, the window system reactivates that window later, and if the field that had
// the focus is gone by then (a grid cell's editor closes right after its check is refused) Qt gives
// the focus to the first field of the main window, which brings another child window to the front.
class ActiveWindowKeeper {
public:
    ActiveWindowKeeper()
        : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()), child_(childWindowOf(focus_, window_))
    {
    }
    ~ActiveWindowKeeper()
    {
        if (!window_ || !window_->isVisible())
            return;
        if (child_ && child_->isVisible()) {
            if (QMdiArea *area = child_->mdiArea(); area && area->activeSubWindow() != child_)
                area->setActiveSubWindow(child_);
            if (!focus_ || !focus_->isVisible())
                child_->setFocus(Qt::ActiveWindowFocusReason);
        }
        if (QApplication::activeWindow() != window_) {
            window_->activateWindow();
            // At once, so that the focus is where it was for whatever runs next.
            QApplication::setActiveWindow(window_);
        }
    }
    ActiveWindowKeeper(const ActiveWindowKeeper &) = delete;
    ActiveWindowKeeper &operator=(const ActiveWindowKeeper &) = delete;

    QWidget *window() const { return window_; }
    QWidget *childInFront() const { return unlessMaximized(child_); }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    QPointer<QMdiSubWindow> child_;
};

// Gives the keyboard back to the window typed in when the platform activates a notice by itself (the
// offscreen one activates every window shown); a click on the notice leaves it active.
class KeyboardKeeper : public QObject {
public:
    KeyboardKeeper(QWidget *notice, QWidget *typing) : QObject(notice), typing_(typing)
    {
        notice->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && typing_ && QGuiApplication::mouseButtons() == Qt::NoButton)
            QTimer::singleShot(0, typing_, [typing = typing_] {
                if (typing && typing->isVisible())
                    QApplication::setActiveWindow(typing);
            });
        return false;
    }

private:
    QPointer<QWidget> typing_;
};

// Out-of-range defaults fall back to the first button rather than leaving the box without one.
int clampDefault(int defaultButton, std::size_t count)
{
    return defaultButton >= 1 && static_cast<std::size_t>(defaultButton) <= count ? defaultButton : 1;
}

// The box as every caller sees it: the title, the text, the icon, the buttons in the order of ANSWERS
// with the default one, and the help button when there is a context.
std::vector<QPushButton *> buildBox(QMessageBox &box, const QString &text, const QString &title, Icon icon,
                                    const std::vector<Answer> &answers, int def, int helpContext)
{
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(qtIcon(icon));
    std::vector<QPushButton *> pushButtons;
    for (Answer a : answers)
        pushButtons.push_back(box.addButton(captionOf(a), roleOf(a)));
    if (helpContext != kNoHelp) {
        // The help button opens the help and leaves the box waiting for the answer: it is cut off from
        // the box's own handling, which would close the box on any button.
        QPushButton *help = box.addButton(QStringLiteral("&Guida"), QMessageBox::HelpRole);
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, &box, [helpContext] { Help::show(helpContext); });
    }
    box.setDefaultButton(pushButtons[def - 1]);
    // Escape answers Cancel, or the only button; Qt would otherwise pass over OK once a help button is there.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == Answer::Cancel || answers.size() == 1)
            box.setEscapeButton(pushButtons[i]);
    }
    // A word longer than the line the box wraps its text at (a file's path) would be cut at the box's edge.
    // The box wraps past half the screen (500 px at most), and past the screen less 480 px breaks words
    // itself; the word's line is held whole in between.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        constexpr int kIconAndMargins = 100;
        const int screen = availableRoom(box.parentWidget()).width();
        const int wrapsAt = std::min(screen / 2, 500) - kIconAndMargins;
        const int breaksAt = std::min(screen - 480, 1000) - kIconAndMargins;
        int longest = 0;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(word));
        if (longest > wrapsAt)
            label->setMinimumWidth(std::min(longest, breaksAt));
    }
    // A short message would make the box narrower than its title bar needs.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box, title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return pushButtons;
}

// A notice: an OK box that leaves the keyboard where it was.
void buildNotice(QMessageBox &box, const QString &text, const QString &title, Icon icon)
{
    buildBox(box, text, title, icon, {Answer::Ok}, 1, kNoHelp);
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box.setWindowModality(Qt::NonModal);
    for (QAbstractButton *button : box.buttons())
        button->setFocusPolicy(Qt::NoFocus);
}

// The window a box is raised from, its parent: the modal one in front, else the active one. It is centred
// over that window, or over the main window's child window the user was in when that one is not maximised.
struct Raised {
    QWidget *parent = nullptr;
    QWidget *centredOver = nullptr;
};

// Whether WINDOW was opened from OWNER (a preview from its print window, say), at any depth.
bool openedFrom(const QWidget *window, const QWidget *owner)
{
    for (const QWidget *w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w == owner)
            return true;
    return false;
}

Raised raisedFrom(QWidget *active, QWidget *childInFront)
{
    // A window that the modal one opened takes the input and lies in front of it: a box parented to the
    // modal window would bring that one forward, over the window the user was working in.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible() && !openedFrom(active, modal))
        return {modal, modal};
    return {active, childInFront ? childInFront : active};
}

Raised raisedFrom(const ActiveWindowKeeper &keeper) { return raisedFrom(keeper.window(), keeper.childInFront()); }

Raised raisedFrom()
{
    QWidget *active = QApplication::activeWindow();
    return raisedFrom(active, unlessMaximized(childWindowOf(QApplication::focusWidget(), active)));
}

// Shows the box as it opens, placed, and hands it to INSPECT; it takes no answer and is hidden after.
void inspect(QMessageBox &box, QWidget *over, const MsgBoxScript::Inspector &inspect)
{
    box.setWindowModality(Qt::NonModal);
    centreOver(&box, over);
    box.show();
    // The window system tells the box where it was placed as it shows it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    inspect(&box, over);
    box.hide();
}

}  // namespace

QString applicationTitle()
{
    return QStringLiteral("Tessaro");
}

Answer MsgBox(const QString &text, Buttons buttons, Icon icon, int helpContext, const QString &title,
              int defaultButton)
{
    const std::vector<Answer> answers = answersOf(buttons);
    const int def = clampDefault(defaultButton, answers.size());
    const QString shownTitle = title.isEmpty() ? applicationTitle() : title;
    ++boxesShown;

    if (activeScript) {
        activeScript->shown_.push_back({text, buttons, icon, helpContext, shownTitle, def});
        if (activeScript->inspect_) {
            const ActiveWindowKeeper keeper;
            const Raised from = raisedFrom(keeper);
            QMessageBox box(from.parent);
            buildBox(box, text, shownTitle, icon, answers, def, helpContext);
            inspect(box, from.centredOver, activeScript->inspect_);
        }
        if (activeScript->queue_.empty()) {
            if (activeScript->decline_)
                for (Answer refusal : {Answer::No, Answer::Cancel, Answer::Abort})
                    if (std::find(answers.cbegin(), answers.cend(), refusal) != answers.cend())
                        return refusal;
            return answers[def - 1];
        }
        const Answer a = activeScript->queue_.front();
        activeScript->queue_.erase(activeScript->queue_.begin());
        return a;
    }

    const ActiveWindowKeeper keeper;
    const Raised from = raisedFrom(keeper);
    QMessageBox box(from.parent);
    const std::vector<QPushButton *> pushButtons = buildBox(box, text, shownTitle, icon, answers, def, helpContext);
    box.setWindowModality(Qt::ApplicationModal);
    centreOver(&box, from.centredOver);
    box.exec();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (box.clickedButton() == pushButtons[i])
            return answers[i];
    }
    // Closed without a button (the window's own close): Cancel where offered, else the default.
    for (Answer a : answers) {
        if (a == Answer::Cancel)
            return a;
    }
    return answers[def - 1];
}

int messageBoxesShown() { return boxesShown; }

void Notice(const QString &text, Icon icon)
{
    const QString title = applicationTitle();
    if (activeScript) {
        activeScript->shown_.push_back({text, Buttons::Ok, icon, kNoHelp, title, 1, true});
        if (!activeScript->inspect_)
            return;
    }
    const Raised from = raisedFrom();
    // A child of the window in front, so that a modal window leaves its OK button within reach.
    auto *box = new QMessageBox(from.parent);
    buildNotice(*box, text, title, icon);
    if (activeScript && activeScript->inspect_) {
        inspect(*box, from.centredOver, activeScript->inspect_);
        delete box;
        return;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    new KeyboardKeeper(box, QApplication::activeWindow());
    centreOver(box, from.centredOver);
    box->show();
}

void showError(const QString &source, const QString &description)
{
    MsgBox(source + QLatin1Char(' ') + description, Buttons::Ok, Icon::Critical);
}

void beep()
{
    if (activeScript) {
        ++activeScript->beeps_;
        return;
    }
    QApplication::beep();
}

MsgBoxScript::MsgBoxScript()
{
    Q_ASSERT(!activeScript);
    activeScript = this;
}

MsgBoxScript::~MsgBoxScript()
{
    if (activeScript == this)
        activeScript = nullptr;
}

MsgBoxScript &MsgBoxScript::answer(Answer a)
{
    queue_.push_back(a);
    return *this;
}

MsgBoxScript &MsgBoxScript::inspectBoxes(Inspector inspect)
{
    inspect_ = std::move(inspect);
    return *this;
}

MsgBoxScript &MsgBoxScript::declineChoices(bool decline)
{
    decline_ = decline;
    return *this;
}

QStringList MsgBoxScript::texts() const
{
    QStringList out;
    for (const ShownMessage &m : shown_)
        out << m.text;
    return out;
}

void MsgBoxScript::clear()
{
    queue_.clear();
    shown_.clear();
    beeps_ = 0;
}

}  // namespace platform
