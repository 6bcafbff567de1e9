/*
 * Starts a virtual X server and a window manager as child processes, and lets tests ask that
 * server about windows and send it real mouse and keyboard input. The constructor runs the start
 * sequence, which on success points the process environment at the new display, so it has to come
 * before the application object. On failure the reason is kept and what was launched is ended. The
 * static queries find the server through the application's own xcb connection and give empty or
 * zero results when there is none, while input goes through a separate xdotool process.
 */
#include "xserver.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

XServer *g_server = nullptr;

// A guard only against a server that never answers; a loaded machine may take its time.
constexpr int kStartGuardMs = 60000;

// Runs a program from PATH with its standard streams on /dev/null. The parent gets the child's pid
// at once, or -1 when the fork fails, which end() ignores. A program that cannot be executed shows
// only as a child that exits with 127, so callers must wait for a sign of life of their own.
pid_t spawn(const std::vector<std::string> &args, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // The child drops the descriptors it inherited below 256, except the one whose number it was
    // given in its arguments.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd)
            close(fd);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process, which exit
    // would run and flush a second time.
    _exit(127);
}

// Waits for the child after the signal so that no zombie stays, then resets the pid, which makes a
// second call do nothing. The guard matters: kill with -1 would signal every process the user may
// signal.
void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

xcb_connection_t *connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Reads a property made of 32-bit values; a missing property or a failed request gives an empty
// list.
std::vector<uint32_t> windowsProperty(xcb_connection_t *c, xcb_window_t window, const char *name)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    std::vector<uint32_t> out;
    if (!reply || reply->format != 32)
        return out;
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    out.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    return out;
}

// The window right below the root that holds the client: the window manager's frame.
xcb_window_t frameWindow(xcb_connection_t *c, xcb_window_t client)
{
    xcb_window_t w = client;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return w;
        w = tree->parent;
    }
}

// Uses a short-lived connection of its own, since the application does not exist yet. A window
// manager following the EWMH convention sets this property on the root once it has taken charge,
// so the poll, every 20 ms, ends there, on a connection error or at the guard.
bool waitForWindowManager(const QString &display)
{
    xcb_connection_t *c = xcb_connect(display.toLatin1().constData(), nullptr);
    bool managed = false;
    for (int waited = 0; !xcb_connection_has_error(c) && waited < kStartGuardMs && !managed; waited += 20) {
        managed = !windowsProperty(c, root(c), "_NET_SUPPORTING_WM_CHECK").empty();
        if (!managed)
            usleep(20000);
    }
    xcb_disconnect(c);
    return managed;
}

}  // namespace

XServer::XServer()
{
    g_server = this;
    if (!start())
        stop();
}

XServer::~XServer()
{
    stop();
    g_server = nullptr;
}

XServer *XServer::instance() { return g_server; }

bool XServer::start()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            reason_ = QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(QLatin1String(tool));
            return false;
        }
    int fds[2];
    if (pipe(fds) != 0) {
        reason_ = QStringLiteral("no pipe for the X server");
        return false;
    }
    // The server picks a free display and writes its number to the pipe once it takes clients.
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                  fds[1]);
    // With the parent's copy of the write end closed, a server that dies early ends the read below
    // at once instead of leaving it to wait out the guard.
    close(fds[1]);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline: "99\n" gives "99", hence display ":99".
    for (char ch = 0; poll(&in, 1, kStartGuardMs) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n';)
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        reason_ = QStringLiteral("Xvfb did not start");
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromStdString(number);
    wm_ = spawn({"env", "DISPLAY=" + display_.toStdString(), "openbox", "--sm-disable"});
    if (!waitForWindowManager(display_)) {
        reason_ = QStringLiteral("openbox did not start on %1").arg(display_);
        return false;
    }
    // Set only when both processes are up, so a failed start leaves the environment as it was.
    qputenv("DISPLAY", display_.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void XServer::stop()
{
    // The window manager is a client of the server, so it goes first.
    end(wm_);
    end(xvfb_);
}

// Both macros return from this function only: a test body that calls it runs on, whereas from a
// fixture's SetUp gtest leaves the body out.
void XServer::requireRunning()
{
    const XServer *server = instance();
    const QString reason = !server ? QStringLiteral("no X server was started") : server->reason();
    if (reason.isEmpty())
        return;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        FAIL() << "the X server with its window manager must run under CI: " << reason.toStdString();
    GTEST_SKIP() << "no X server with a window manager: " << reason.toStdString();
}

QRect XServer::frameOf(uint32_t client)
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    const xcb_window_t frame = frameWindow(c, client);
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    if (!geometry)
        return {};
    // X sizes leave the border out: a width of 800 with a border of 1 covers 802 pixels.
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

bool XServer::framedAndShown(uint32_t client)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_window_t frame = frameWindow(c, client);
    // A client that is its own topmost window has not been framed yet.
    if (frame == client)
        return false;
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<uint32_t> XServer::stacking()
{
    xcb_connection_t *c = connection();
    return c ? windowsProperty(c, root(c), "_NET_CLIENT_LIST_STACKING") : std::vector<uint32_t>{};
}

uint32_t XServer::activeWindow()
{
    xcb_connection_t *c = connection();
    const std::vector<uint32_t> active = c ? windowsProperty(c, root(c), "_NET_ACTIVE_WINDOW") : std::vector<uint32_t>{};
    return active.empty() ? 0 : active.front();
}

// 0 means either that no answer came or that the server has no focus window.
uint32_t XServer::inputFocus()
{
    xcb_connection_t *c = connection();
    const Reply<xcb_get_input_focus_reply_t> focus(c ? xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)
                                                     : nullptr);
    return focus ? focus->focus : 0;
}

// The hold must end before the server object does: a stopped process acts on SIGTERM only once
// continued, and end() would wait for it.
XServer::WindowManagerHeld::WindowManagerHeld()
{
    if (g_server && g_server->wm_ > 0)
        kill(g_server->wm_, SIGSTOP);
}

XServer::WindowManagerHeld::~WindowManagerHeld()
{
    if (g_server && g_server->wm_ > 0)
        kill(g_server->wm_, SIGCONT);
}

void XServer::syncWithWindowManager()
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // The window manager answers a request for the frame of a window not yet shown by setting a property
    // on it; it handles its events in order, so by its answer it has handled all that came before.
    const xcb_window_t probe = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root(c), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // The event goes to the root under the substructure masks because that is where a window
    // manager listens for client requests.
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    for (int waited = 0; waited < kStartGuardMs && windowsProperty(c, probe, "_NET_FRAME_EXTENTS").empty(); waited += 5)
        usleep(5000);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
}

namespace {

// True only when the tool finished within the guard and exited with 0.
bool xdotool(const QStringList &args)
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), XServer::instance() ? XServer::instance()->display() : QString());
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"), args);
    return xdotool.waitForFinished(kStartGuardMs) && xdotool.exitCode() == 0;
}

}  // namespace

bool XServer::click(const QPoint &at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool XServer::type(const QStringList &keys) { return xdotool(QStringList{QStringLiteral("key")} + keys); }
