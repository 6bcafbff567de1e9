#pragma once

// What the tests of a window in front (a print's preview, a question, a run's progress) share: the preview a
// list of the main window shows, and a watch on what the keys typed behind it would open there.
#include "mainwindowfixture.h"

#include "forms/inputbox.h"
#include "shell/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

// Lets the event loop run until DONE, or a minute has gone by on a machine that never gets there.
inline bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (done())
            return true;
        if (waited.elapsed() >= 60000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// While alive, names and closes every modal window that opens but those in front already: what a key that
// reached a window behind them would have opened there (a record window, a second preview).
class OpenedBehind {
public:
    OpenedBehind()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before_ << w;
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !w->isModal() || before_.contains(w))
                    continue;
                names << windowName(w);
                ButtonWalk::closeModal(w);
            }
        });
        timer_.start();
    }
    QStringList names;

private:
    QList<QPointer<QWidget>> before_;
    QTimer timer_;
};

// A list of the main window with the preview that one of its buttons shows in front of it.
struct PreviewOverList {
    QPointer<QWidget> list;
    QPointer<QWidget> preview;
};

// Opens the list of the menu item ITEM as the user does, then presses its BUTTON (what it asks answered by the
// test's script), and returns once the preview it shows is in front with the focus in it.
inline PreviewOverList openPreviewOverList(fMDIMain &main, const char *item, const char *button)
{
    PreviewOverList shown;
    auto *action = main.findChild<QAction *>(QLatin1String(item));
    if (!action)
        return shown;
    action->trigger();
    QMdiSubWindow *child = main.mdiArea()->activeSubWindow();
    shown.list = child ? child->widget() : nullptr;
    auto *press = shown.list ? shown.list->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
    if (!press)
        return shown;
    press->click();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != shown.list && waitUntil([modal] { return modal->isActiveWindow(); }))
        shown.preview = modal;
    return shown;
}

// Opens "Stampa circolari/etichette", a window of its own beside the main window, on the estate's condominium
// with its first person marked, then presses its BUTTON ("Etichette", "Distinta") and returns once the preview
// it shows is in front with the focus in it.
inline PreviewOverList openPreviewOverCirculars(fMDIMain &main, const char *button)
{
    PreviewOverList shown;
    auto *action = main.findChild<QAction *>(QStringLiteral("mnuContAvvStaCir"));
    if (!action)
        return shown;
    action->trigger();
    QWidget *circulars = loadedWindow(QStringLiteral("frmCIRETI"));
    if (!circulars || !circulars->isWindow() || !waitUntil([circulars] { return circulars->isActiveWindow(); }))
        return shown;
    shown.list = circulars;
    auto *condominium = circulars->findChild<QComboBox *>(QStringLiteral("Combokey(0)"));
    auto *grid = circulars->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *press = circulars->findChild<QPushButton *>(QLatin1String(button));
    if (!condominium || !grid || !press || condominium->count() == 0)
        return shown;
    condominium->setCurrentIndex(0);
    emit condominium->activated(0);
    if (grid->model()->rowCount() == 0)
        return shown;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_S);
    press->click();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != circulars && waitUntil([modal] { return modal->isActiveWindow(); }))
        shown.preview = modal;
    return shown;
}
