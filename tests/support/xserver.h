#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <vector>

// An X server of the test's own with a window manager on it, as on a user's desktop: Xvfb on a display it
// picks itself (1280x800), and openbox managing it. Started before the application, which is then shown on
// it (DISPLAY, QT_QPA_PLATFORM=xcb); where either cannot start, the application runs offscreen and the
// tests that need the server are skipped, or fail under CI (CI=true). Both stop with the object.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool running() const { return reason_.isEmpty(); }
    QString reason() const { return reason_; }  // why it could not start
    QString display() const { return display_; }

    // The one server the test process started (nullptr before).
    static XServer *instance();
    // Skips the running test, saying why, where the server did not start; under CI fails it instead.
    static void requireRunning();

    // What the window manager shows, asked of the X server on the application's own connection.
    // The frame the window manager put round the client window (its own rectangle when unframed).
    static QRect frameOf(std::uint32_t client);
    // True once the window manager has framed the client and shows it.
    static bool framedAndShown(std::uint32_t client);
    // The managed windows from the bottom of the stack to its top, and the one with the focus.
    static std::vector<std::uint32_t> stacking();
    static std::uint32_t activeWindow();
    // The window that has the input focus, as the server has it, whatever the window manager has shown.
    static std::uint32_t inputFocus();
    // Returns once the window manager has handled everything sent to the server before the call.
    static void syncWithWindowManager();
    // Clicks the left button at a point of the screen through the server, as the user's mouse does.
    static bool click(const QPoint &at);
    // Types KEYS (xdotool's names: "alt+i", "Escape") through the server, as the user's keyboard does: they go
    // to the window that the server gives the input focus.
    static bool type(const QStringList &keys);

    // While alive, the window manager is stopped: what the program asks of it waits, as on a slow desktop.
    // Nothing may wait for the window manager meanwhile.
    class WindowManagerHeld {
    public:
        WindowManagerHeld();
        ~WindowManagerHeld();
        WindowManagerHeld(const WindowManagerHeld &) = delete;
        WindowManagerHeld &operator=(const WindowManagerHeld &) = delete;
    };

private:
    bool start();
    void stop();

    QString reason_;
    QString display_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};
