#pragma once

#include "millesimal/millfixture.h"

#include "shell/fMDIMain.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAction;
class QMenu;

// Deletes the widgets whose deletion is pending, as the event loop would.
void settle();

// Runs ACTION on the modal window that TRIGGER opens, inside that window's own loop, as soon as it is
// showing. False when none showed.
bool onModalOpenedBy(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action);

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

    QTemporaryDir program;
    std::unique_ptr<fMDIMain> main;
};

// Names the editions in the test names.
std::string editionName(const ::testing::TestParamInfo<bool> &info);
