#pragma once

#include "guard.h"
#include "windowstate.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QWidget>

#include <type_traits>

// A factory that shows a database failure while the window is being built and opens nothing. The
// windows it builds, and those they open, fit the screen as they show (fitWindowsAsShown).
inline WindowFactory guardedFactory(const QString &name, std::function<QWidget *(QWidget *)> make)
{
    return [name, make = std::move(make)](QWidget *parent) -> QWidget * {
        fitWindowsAsShown();
        QWidget *window = nullptr;
        guarded(name, [&] { window = make(parent); });
        return window;
    };
}

// Registers a window built by MAKE on the archive; a modal one takes the main window as parent.
inline void registerGuardedMaker(const QString &name, OpenRule rule,
                                 std::function<QWidget *(platform::Database &, QWidget *)> make)
{
    registerWindow(name, rule, guardedFactory(name, [rule, make = std::move(make)](QWidget *parent) {
                       return make(DbArchivio, rule == OpenRule::Modal ? parent : nullptr);
                   }));
}

// Registers WINDOW, built on the archive; a modal one takes the main window as parent, the others are
// placed by the one that opens them.
template <class Window>
void registerGuarded(const QString &name, OpenRule rule)
{
    registerWindow(name, rule, guardedFactory(name, [rule](QWidget *parent) -> QWidget * {
                       if constexpr (std::is_constructible_v<Window, platform::Database &, QWidget *>)
                           return new Window(DbArchivio, rule == OpenRule::Modal ? parent : nullptr);
                       else
                           return new Window(DbArchivio);
                   }));
}
