#include "pages.h"

#include "shell/keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace {

int firstOpenPage(const QTabWidget *tabs, int from, int step)
{
    const int count = tabs->count();
    for (int n = 0, i = from; n < count; ++n, i = (i + step + count) % count)
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
            return i;
    return -1;
}

class PageConduct : public QObject {
public:
    PageConduct(QWidget *window, QTabWidget *tabs, PageFields fields) : QObject(tabs), tabs_(tabs)
    {
        tabs->setProperty(kPagesForReading, fields == PageFields::ReadOnly);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { bringForward(now); });
        tabs->tabBar()->installEventFilter(this);
        // Ctrl+Tab is the window's, not the main window's area's (which would move to another window), wherever
        // the focus is in it.
        const struct {
            QKeyCombination key;
            int step;
        } turns[] = {{Qt::CTRL | Qt::Key_PageDown, 1}, {Qt::CTRL | Qt::Key_PageUp, -1},
                     {Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1}};
        for (const auto &turn : turns) {
            auto *shortcut = new QShortcut(QKeySequence(turn.key), window);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, step = turn.step] {
                const int count = tabs_->count();
                if (count > 1)
                    enterPage(tabs_, firstOpenPage(tabs_, (tabs_->currentIndex() + step + count) % count, step));
            });
        }
    }

protected:
    // A tab's access key enters its page; Qt's own would only bring it forward.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const QTabBar *bar = tabs_->tabBar();
        const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
        for (int i = 0; i < bar->count(); ++i)
            if (QKeySequence::mnemonic(bar->tabText(i)) == key && tabs_->isTabVisible(i) && tabs_->isTabEnabled(i)) {
                enterPage(tabs_, i);
                return true;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    void bringForward(QWidget *focus)
    {
        if (focus && tabs_->isAncestorOf(focus) && pageHolding(tabs_, focus) != tabs_->currentIndex())
            showPageOfFocus(tabs_);
    }

    QTabWidget *tabs_;
};

QWidget *deepestProxy(QWidget *w)
{
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

// The tab widget whose bar W is.
QTabWidget *tabsOfBar(const QWidget *w)
{
    return qobject_cast<const QTabBar *>(w) ? qobject_cast<QTabWidget *>(w->parentWidget()) : nullptr;
}

// The stop after (NEXT) or before FROM in WINDOW's Tab order, as Qt chooses it, the controls of the pages
// behind counted in; from a tab bar forward, the pages before the one in front are passed over.
QWidget *stopBeside(QWidget *window, QWidget *from, bool next)
{
    const QTabWidget *fromBar = next ? tabsOfBar(from) : nullptr;
    QWidget *found = nullptr;
    for (QWidget *test = from->nextInFocusChain(); test && test != from; test = test->nextInFocusChain()) {
        QWidget *proxy = test->focusProxy() ? deepestProxy(test) : nullptr;
        // A control and the part it hands its focus to are one stop, entered from either side.
        const bool composite = proxy && (next ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy));
        if (composite || proxy == from || !isTabStop(test, window))
            continue;
        if (fromBar) {
            const int page = pageHolding(fromBar, test);
            if (page >= 0 && page < fromBar->currentIndex())
                continue;
        }
        found = test;
        if (next)
            break;
    }
    return found;
}

// A control hidden with the focus in it, or on the page in front being hidden: Qt is moving the focus on
// to what stays shown, no Tab of the user. A page behind holds the focus only until it comes forward.
bool hiddenUnderFocus(const QWidget *focus, const QWidget *window)
{
    for (const QWidget *w = focus; w && w != window; w = w->parentWidget()) {
        if (!w->isHidden())
            continue;
        const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
        if (!stack || !qobject_cast<const QTabWidget *>(stack->parentWidget()) || stack->currentWidget() == w)
            return true;
    }
    return false;
}

}  // namespace

void followPages(QWidget *window, QTabWidget *tabs, PageFields fields) { new PageConduct(window, tabs, fields); }

bool focusNextInPages(QWidget *window, bool next)
{
    QWidget *from = QApplication::focusWidget();
    if (!from || !window->isAncestorOf(from) || hiddenUnderFocus(from, window))
        return false;
    QWidget *to = stopBeside(window, from, next);
    if (!to)
        return false;
    if (QTabWidget *tabs = tabsOfBar(deepestProxy(to)); tabs && next && !tabs->isAncestorOf(from)) {
        const int first = firstOpenPage(tabs, 0, 1);
        if (first >= 0)
            tabs->setCurrentIndex(first);
    }
    // The page holding it comes forward once the focus has entered it.
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
