#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <string>

// Shows a window, lets the platform activate it as a user's screen would, and returns the widget that
// then holds the keyboard focus (nullptr when none).
inline QWidget *focusOnceShown(QWidget *window)
{
    window->show();
    // Only a guard against a window that never activates; a loaded machine may take its time.
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// The object name of that widget, "(none)" without one: readable in a failed comparison.
inline std::string focusNameOnceShown(QWidget *window)
{
    const QWidget *focus = focusOnceShown(window);
    return focus ? focus->objectName().toStdString() : std::string("(none)");
}

// For a poll that acts on a window as soon as it shows: the user acts once the window is in front with
// the focus in it, not while the platform is still activating it, so that what the window does as the focus
// arrives has been done at every speed of the machine.
class FrontWatch {
public:
    bool inFront(QWidget *window)
    {
        if (window != window_) {
            window_ = window;
            shown_.start();
        }
        // Only a guard against a window that never activates; a loaded machine may take its time.
        return window->isActiveWindow() || shown_.elapsed() > 60000;
    }

private:
    QPointer<QWidget> window_;
    QElapsedTimer shown_;
};
