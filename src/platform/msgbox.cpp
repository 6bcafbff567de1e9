#include "platform/msgbox.h"

#include "platform/help.h"
#include "platform/windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

MsgBoxScript *activeScript = nullptr;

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

QString captionOf(Answer a)
{
    switch (a) {
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Annulla");
    case Answer::Yes: return QStringLiteral("Sì");
    case Answer::No: return QStringLiteral("No");
    case Answer::Retry: return QStringLiteral("Riprova");
    case Answer::Abort: return QStringLiteral("Interrompi");
    case Answer::Ignore: return QStringLiteral("Ignora");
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

// Gives the window that was active when a box opened its activation and focus back when the box
// closes. Left to itself, the window system reactivates that window later, and if the field that had
// the focus is gone by then (a grid cell's editor closes right after its check is refused) Qt gives
// the focus to the first field of the main window, which brings another child window to the front.
class ActiveWindowKeeper {
public:
    ActiveWindowKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget())
    {
        for (QWidget *w = focus_; w && w != window_; w = w->parentWidget()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                child_ = sub;
                break;
            }
        }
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
    // The main window's child window the user was in, when it is not maximised: the box is over it.
    QWidget *childInFront() const { return child_ && child_->isVisible() && !child_->isMaximized() ? child_.data() : nullptr; }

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

    if (activeScript) {
        activeScript->shown_.push_back({text, buttons, icon, helpContext, shownTitle, def});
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
    // The window that raised the box: the modal one in front, else the active one.
    QWidget *over = QApplication::activeModalWidget();
    QWidget *centredOver = over;
    if (!over || !over->isVisible()) {
        over = keeper.window();
        centredOver = keeper.childInFront() ? keeper.childInFront() : over;
    }
    QMessageBox box(over);
    box.setWindowTitle(shownTitle);
    box.setText(text);
    box.setIcon(qtIcon(icon));
    box.setWindowModality(Qt::ApplicationModal);

    std::vector<QPushButton *> pushButtons;
    for (Answer a : answers)
        pushButtons.push_back(box.addButton(captionOf(a), roleOf(a)));
    if (helpContext != kNoHelp) {
        // The help button opens the help and leaves the box waiting for the answer: it is cut off from
        // the box's own handling, which would close the box on any button.
        QPushButton *help = box.addButton(QStringLiteral("Guida"), QMessageBox::HelpRole);
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked, &box, [helpContext] { Help::show(helpContext); });
    }
    box.setDefaultButton(pushButtons[def - 1]);
    // Escape answers Cancel, or the only button; Qt would otherwise pass over OK once a help button is there.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == Answer::Cancel || answers.size() == 1)
            box.setEscapeButton(pushButtons[i]);
    }

    // A short message would make the box narrower than its title bar needs.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(&box, shownTitle), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Centred over that window once the box has its size, whatever the window system made of it.
    QTimer::singleShot(0, &box, [&box, over = QPointer<QWidget>(centredOver)] { centreOver(&box, over); });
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

void Notice(const QString &text, Icon icon)
{
    const QString title = applicationTitle();
    if (activeScript) {
        activeScript->shown_.push_back({text, Buttons::Ok, icon, kNoHelp, title, 1, true});
        return;
    }
    QWidget *over = QApplication::activeModalWidget();
    if (!over || !over->isVisible())
        over = QApplication::activeWindow();
    // A child of the window in front, so that a modal window leaves its OK button within reach.
    auto *box = new QMessageBox(qtIcon(icon), title, text, QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box->setWindowModality(Qt::NonModal);
    box->button(QMessageBox::Ok)->setText(captionOf(Answer::Ok));
    box->button(QMessageBox::Ok)->setFocusPolicy(Qt::NoFocus);
    new KeyboardKeeper(box, QApplication::activeWindow());
    box->show();
    QTimer::singleShot(0, box, [box, over = QPointer<QWidget>(over)] { centreOver(box, over); });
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
