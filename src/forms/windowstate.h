#pragma once

#include <QString>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

// Where a window was left, in twips under NAME + "Left" / "Top" of the settings; a minimised or maximised
// window keeps the position it had before.
void savePosition(const QWidget *window, const QString &name);
// Moves WINDOW where it was left, or to the default position (twips) the first time; a maximised window (a
// child window opened while the one in front is maximised) fills its area and is not moved.
void restorePosition(QWidget *window, const QString &name, int defaultLeft, int defaultTop);

// A dialog of fixed size: its designed size in twips, widened where this platform's fonts need more
// room than the design gave. Call once its layout is built.
void fixDesignedSize(QWidget *dialog, int widthTwips, int heightTwips);

// A grid column's width is kept in twips under PREFIX + " N" + SUFFIX, N counted from 0. Most windows
// store it under "Height"; the payment and requests windows under "Width".
inline const QString kWidthSuffix = QStringLiteral("Width");
QString columnWidthKey(const QString &prefix, int column, const QString &suffix = QStringLiteral("Height"));
// The key of the registers' grids, whose number follows the prefix without the blank ("TpbgridCol0Height").
QString bareColumnWidthKey(const QString &prefix, int column);
bool hasColumnWidth(const QString &prefix, int column);
// The width stored under a whole key, in pixels; DEFAULTTWIPS when none is stored or it is not a width.
int storedWidth(const QString &key, int defaultTwips);
void storeWidth(const QString &key, int pixels);
// The stored width in pixels; DEFAULTTWIPS when none is stored or the stored one is not a width.
int storedColumnWidth(const QString &prefix, int column, int defaultTwips,
                      const QString &suffix = QStringLiteral("Height"));
void storeColumnWidth(const QString &prefix, int column, int pixels, const QString &suffix = QStringLiteral("Height"));

// Whole-grid forms for grids whose columns are the model's first ones, in order.
void loadColumnWidths(QTableView *grid, const QString &prefix, const std::vector<int> &defaultTwips,
                      const QString &suffix = QStringLiteral("Height"));
void loadColumnWidths(QTableView *grid, const QString &prefix, int columns, int defaultTwips = 3200);
// A column of no width (hidden or shrunk to nothing) keeps the width stored before.
void saveColumnWidths(const QTableView *grid, const QString &prefix, int columns,
                      const QString &suffix = QStringLiteral("Height"));

// The first time a list window shows, its frame fills the main window's area, as every list opens.
// True only at that first show; SHOWNONCE is the window's own flag.
bool showFirstTimeMaximized(QWidget *window, bool &shownOnce);

// Runs ACTION each time the child window FORM comes back to the front of the main window's area after
// another child was in front. Coming back from a modal window or another program, when the area
// reports no active child in between, is no change of window and runs nothing.
void onComingBack(QWidget *form, std::function<void()> action);

// A grid's columns as wide as their captions and the texts of the rows shown; when a column typed into lies beyond the view, the widest
// other columns give up room (never below their captions and texts) until it is in view.
void fitColumns(QTableView *grid);

// From the first call on, every window the program shows fits the screen of a new user: a window
// keeps inside the screen (a child window inside the main window's area) and is wide enough for its
// title, and every grid gets fitColumns as it shows. Each window opened through the window factory
// calls it.
void fitWindowsAsShown();
