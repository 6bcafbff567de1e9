#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>

class QPushButton;
class QTableView;
class QWidget;

// A grid of WINDOW that the user can type into now, with its first cell that takes typing (shown, enabled,
// editable); none when the window has no such grid.
std::pair<QTableView *, QModelIndex> typingGrid(QWidget *window);

// Opens CELL of GRID for typing, as the user does (the window brought back in front first), and presses BUTTON's
// access key in it once. Empty when the cell was stored before the button acted and the button was pressed once;
// otherwise what went wrong, in words. No access key of the button's own in the window, or no cell that opens, is a
// fault too. What the button opens is left open.
QString accessKeyFromOpenCellFault(QWidget *window, QTableView *grid, const QModelIndex &cell, QPushButton *button);

// The same for each button of WINDOW named in BUTTONS, in that order, from the first cell of GRID that takes typing
// at the time, closing whatever each opens: every fault, a line each; empty when there is none.
std::string accessKeysFromOpenCellFaults(QWidget *window, QTableView *grid, const QStringList &buttons);

// What CELL of GRID shows: its value as the grid's delegate writes it.
QString shownText(const QTableView *grid, const QModelIndex &cell);

// Types TEXT into CELL of GRID as the user does (the focus in the grid, the cell current, the keys one by one: the
// first opens its editor) and presses Enter, for a value that the window refuses: REFUSED tells when the refusal was
// told (its message shown, a beep). Empty when, once it was, the cell is closed, shows what it showed before (what is
// stored, which a refusal leaves as it was) and the focus is in the grid; otherwise what went wrong, in words.
QString refusedCellFault(QTableView *grid, const QModelIndex &cell, const QString &text,
                         const std::function<bool()> &refused);
