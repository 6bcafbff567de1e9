#include "windows.h"

#include "fMDIMain.h"
#include "keyboard.h"
#include "globals.h"

#include "platform/windowfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <map>
#include <vector>

namespace {

struct Registration {
    OpenRule rule;
    WindowFactory factory;
};

std::map<QString, Registration> &registry()
{
    static std::map<QString, Registration> r;
    return r;
}

struct Loaded {
    QString name;
    QPointer<QWidget> window;
};

std::vector<Loaded> &loaded()
{
    static std::vector<Loaded> l;
    return l;
}

void purge()
{
    auto &l = loaded();
    std::erase_if(l, [](const Loaded &e) { return e.window.isNull(); });
}

void setStmpform(QWidget *w)
{
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = w;
}

QWidget *mainWidget() { return fMDIMain::instance(); }

void bringToFront(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    }
    focusFirstControl(w);
}

QWidget *create(const QString &name, const Registration &reg)
{
    QWidget *w = reg.factory(mainWidget());
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    trackWindow(name, w);
    followReadingOrder(w);
    return w;
}

// The frame of a child window. Its close box asks the form, which may refuse. A form that has
// closed (its "&Esci", Esc, or a yes to the close box) is unloaded by a deferred deletion; at that
// point, with form and frame whole, the form leaves the frame and the frame closes as by its close
// box, without asking the form again. Neither is ever torn down from inside the other's destruction.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(QWidget *form)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(form);
        // A form deleted outright leaves an empty frame, removed at the next turn of the event loop.
        connect(form, &QObject::destroyed, this, &QObject::deleteLater);
    }

    ~ChildFrame() override
    {
        if (QWidget *form = widget())
            disconnect(form, nullptr, this, nullptr);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::DeferredDelete) {
            setWidget(nullptr);
            if (!closed_)
                close();
            return false;  // the form's deletion goes on, out of the frame
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QMdiSubWindow::closeEvent(event);
        closed_ = event->isAccepted();
    }

private:
    bool closed_ = false;
};

// Access keys of a child window's buttons act only in the child window in front. Qt lets them act
// in whichever child holds the focus, and a message box or a closing window can leave the focus in
// a child behind the one in front.
class FrontChildAccessKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
            return false;
        for (QWidget *w = static_cast<QWidget *>(watched); w && !w->isWindow(); w = w->parentWidget()) {
            auto *frame = qobject_cast<QMdiSubWindow *>(w);
            if (!frame)
                continue;
            QMdiArea *area = frame->mdiArea();
            return area && area->currentSubWindow() != frame;
        }
        return false;
    }
};

void guardAccessKeys()
{
    static QPointer<FrontChildAccessKeys> filter;
    if (filter || !qApp)
        return;
    filter = new FrontChildAccessKeys(qApp);
    qApp->installEventFilter(filter);
}

void showChild(QWidget *w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    fMDIMain *main = fMDIMain::instance();
    if (main && main->mdiArea()) {
        guardAccessKeys();
        auto *frame = new ChildFrame(w);
        main->mdiArea()->addSubWindow(frame);
        frame->show();
    } else {
        w->show();
    }
    focusFirstControl(w);
}

void runModal(QWidget *w)
{
    QPointer<QWidget> guard(w);
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
    } else {
        w->setWindowFlag(Qt::Window);
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QEventLoop loop;
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->show();
        loop.exec();
    }
    delete guard.data();
}

}  // namespace

void registerWindow(const QString &name, OpenRule rule, WindowFactory factory)
{
    registry()[name] = Registration{rule, std::move(factory)};
    emit WindowRegistry::instance()->changed();
}

void unregisterWindow(const QString &name)
{
    if (registry().erase(name))
        emit WindowRegistry::instance()->changed();
}

bool isWindowRegistered(const QString &name) { return registry().count(name) > 0; }

std::optional<OpenRule> windowRule(const QString &name)
{
    const auto it = registry().find(name);
    if (it == registry().end())
        return std::nullopt;
    return it->second.rule;
}

QWidget *openWindow(const QString &name, const OpenHooks &hooks)
{
    const auto it = registry().find(name);
    if (it == registry().end())
        return nullptr;
    const Registration reg = it->second;  // a factory may register or unregister windows

    switch (reg.rule) {
    case OpenRule::Modal: {
        if (hooks.beforeLoad)
            hooks.beforeLoad();
        QWidget *w = create(name, reg);
        if (!w)
            return nullptr;
        setStmpform(w);
        runModal(w);
        if (hooks.afterModal)
            hooks.afterModal();
        setStmpform(nullptr);
        return nullptr;
    }
    case OpenRule::Tolerated: {
        if (QWidget *open = loadedWindow(name)) {
            bringToFront(open);
            return open;
        }
        if (hooks.beforeLoad)
            hooks.beforeLoad();
        QWidget *w = create(name, reg);
        if (!w)
            return nullptr;
        // These lists do not block the exclusive windows: they count themselves in while loaded.
        ++FinestreAmmesse;
        QObject::connect(w, &QObject::destroyed, [] { --FinestreAmmesse; });
        showChild(w);
        return w;
    }
    case OpenRule::Exclusive: {
        if (QWidget *open = loadedWindow(name)) {
            setStmpform(open);
            bringToFront(open);
            setStmpform(nullptr);
            return open;
        }
        if (!hooks.skipCountTest && loadedWindowCount() != FinestreAmmesse + 1)
            return nullptr;
        if (hooks.beforeLoad)
            hooks.beforeLoad();
        QWidget *w = create(name, reg);
        if (!w)
            return nullptr;
        setStmpform(w);
        showChild(w);
        setStmpform(nullptr);
        return w;
    }
    case OpenRule::Modeless: {
        if (QWidget *open = loadedWindow(name)) {
            bringToFront(open);
            return open;
        }
        if (hooks.beforeLoad)
            hooks.beforeLoad();
        QWidget *w = create(name, reg);
        if (!w)
            return nullptr;
        w->setWindowFlag(Qt::Window);
        // A window of its own opens over the main window, not wherever the window system would drop it.
        platform::centreOver(w, mainWidget());
        w->show();
        return w;
    }
    }
    return nullptr;
}

bool FormAperta(const QString &name) { return loadedWindow(name) != nullptr; }

QWidget *loadedWindow(const QString &name)
{
    purge();
    for (const Loaded &e : loaded())
        if (e.name == name)
            return e.window;
    return nullptr;
}

int loadedWindowCount()
{
    purge();
    return 1 + static_cast<int>(loaded().size());
}

void trackWindow(const QString &name, QWidget *window)
{
    if (!window)
        return;
    purge();
    for (const Loaded &e : loaded())
        if (e.window == window)
            return;
    loaded().push_back(Loaded{name, window});
}

WindowRegistry *WindowRegistry::instance()
{
    static WindowRegistry r;
    return &r;
}
