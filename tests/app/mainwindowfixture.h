#pragma once

#include "millesimal/millfixture.h"

#include "platform/dialogs.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shell/fMDIMain.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

// Deletes the widgets whose deletion is pending, as the event loop would.
void settle();
// That, then the events waiting run.
void processEvents();
// Lets a window just shown lay itself out and paint.
void showSettled();
// A window's object name, or its class for a window without one (a print's preview).
QString windowName(const QWidget *window);

// Runs ACTION on each modal window that TRIGGER opens, inside that window's own loop, once it is in front
// with the focus in it. False when none showed.
bool onModalOpenedBy(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action);

// The main window's ways to the other windows, tried as a user trying every button would. What a way
// opens (a modal dialog inside its own loop, a window of its own, a child window) is checked and then
// closed with whatever it left open. While a walk is alive, message boxes get the answer that changes
// nothing, file choosers are cancelled and prints find no printer: a button that writes or prints is
// harmless on a test's estate.
class ButtonWalk {
public:
    // HOW names the way to the window: the menu item and the buttons pressed.
    using Check = std::function<void(QWidget *window, const QString &how)>;
    // A list whose first entry is one of UNCHOSEN is left as it is.
    ButtonWalk(fMDIMain &main, platform::MsgBoxScript &boxes, Check check, QStringList unchosen);
    ~ButtonWalk();

    // Runs TRIGGER and CHECK on each window it opens, then closes them. False when none opened.
    bool open(const std::function<void()> &trigger, const QString &how, const Check &check);
    // Checks WINDOW and walks it.
    void visit(QWidget *window, const QString &how);
    // Chooses the first entry of each of WINDOW's lists that shows none and checks it again, as a user
    // fills a window in so that its grids show rows and its buttons have something to work on. Then
    // presses each enabled button that is no way out of the window (its pages brought to the front in
    // turn; the buttons that finish the window last) and visits what each opens, once per window class.
    // Stops when a button closes the window.
    void walk(QWidget *window, const QString &how);

    // Called after each button the walk presses while the window stays open, with the control that held the
    // focus before. Once set, the walk presses each button with the focus in the window's last box, as a user
    // presses one after typing, and presses the buttons that undo a selection ("Annulla") after the others.
    using AfterPress = std::function<void(QWidget *window, QWidget *focusBefore, const QString &how)>;
    void setAfterPress(AfterPress afterPress) { afterPress_ = std::move(afterPress); }
    // Once set, presses each button of a window in place of the walk's plain click: it may press it more than once
    // and move the focus as a user does; what it opens is visited as a click's.
    using Press = std::function<void(QWidget *window, QPushButton *button, const QString &how)>;
    void setPress(Press press) { press_ = std::move(press); }

    // Closes a modal window, even one that would ask first.
    static void closeModal(QWidget *window);
    // Chooses the first entry of each of WINDOW's lists that shows none (those of UNCHOSEN left), closing
    // at once what a choice opens. False when it chose none.
    bool chooseFirstEntries(QWidget *window);

private:

    fMDIMain &main_;
    platform::MsgBoxScript &boxes_;
    Check check_;
    AfterPress afterPress_;
    Press press_;
    QStringList unchosen_;
    QSet<QString> walked_;
    platform::DialogScript dialogs_;
    platform::PrinterCapture printers_{0};
};

// While alive, marks each window of its own that shows with no place of its own (none stored, none given)
// with the property "centresItself": it centres itself, and a walk checks where it stands.
class CentringWatch : public QObject {
public:
    CentringWatch();
    ~CentringWatch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Menu items that run a command of the main window instead of opening a window.
extern const QStringList kCommands;

void collectItems(const QMenu *menu, QList<QAction *> &items);
// Every enabled, visible menu item of the main window that opens a window.
QList<QAction *> windowItems(fMDIMain &main);

// The main window on a small estate: condominium 001 with two staircases, units, owners, a
// millesimal table with values and a year with its instalments; the edition is the test's parameter
// (true: Olmeto).
class MainWindowTest : public MillTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window of the menu item on the estate's condominium and year, as for a user at work on
    // them, runs CHECK on it (and on any other window that opens with it), then closes them all.
    void openMenuWindow(ButtonWalk &walk, QAction *item, const ButtonWalk::Check &check);
    // The names of the supercondominiums: a list of them is left unchosen, since choosing one would leave
    // the condominium a window opened on.
    QStringList supercondominiums();
    // "Valori millesimali" opened from its menu item and the estate's table chosen, the focus in its grid on the first
    // unit's value; none when the window or its rows do not show.
    QWidget *openMillesimalValues();

    QTemporaryDir program;
    std::unique_ptr<fMDIMain> main;
};

// Names the editions in the test names.
std::string editionName(const ::testing::TestParamInfo<bool> &info);
