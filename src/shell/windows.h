#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How a window opens from a menu item, a toolbar button or another window.
enum class OpenRule {
    Modal,      // M: modal dialog, no test
    Tolerated,  // T: child list brought to the front if open, else opened; counted in FinestreAmmesse
    Exclusive,  // X: child brought to the front if open, else opened only when no other window blocks it
    Modeless,   // N: modeless window shown with no test; one already loaded is shown again as it was
};

// Builds the window; the parent is the main window (or nullptr without one). A modal window should be a
// QDialog; any other widget is run modally until it closes.
using WindowFactory = std::function<QWidget *(QWidget *parent)>;

// Windows announce themselves here under their class name ("frmPROGRID"); the menu items and toolbar
// buttons naming that window then become enabled and open it by its rule.
void registerWindow(const QString &name, OpenRule rule, WindowFactory factory);
void unregisterWindow(const QString &name);
bool isWindowRegistered(const QString &name);
std::optional<OpenRule> windowRule(const QString &name);

// Extra steps of a particular menu item around the common rule.
struct OpenHooks {
    std::function<void()> beforeLoad;  // only when a new window is about to be created
    std::function<void()> afterModal;  // after a modal window has closed, before stmpform is cleared
    bool skipCountTest = false;        // an exclusive window opened without the count test
};

// Opens a registered window by its rule. Returns the window shown or brought to the front, nullptr
// when the rule refused it (silently) or the window is not registered. A modal window has been closed
// and destroyed when this returns, so the result is nullptr for it too.
QWidget *openWindow(const QString &name, const OpenHooks &hooks = {});

// True when that window is loaded (created and not yet closed), shown or not.
bool FormAperta(const QString &name);
QWidget *loadedWindow(const QString &name);
// The loaded windows, the main window counted as one.
int loadedWindowCount();
// A window loaded outside openWindow (one kept out of sight, say) counts as loaded until destroyed.
void trackWindow(const QString &name, QWidget *window);

// Tells the main window when the set of registered windows changes.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    static WindowRegistry *instance();
signals:
    void changed();
};
