#pragma once

#include <QString>

#include <functional>

class QTableWidget;

namespace platform {

// From now on what is typed into a cell of a grid is stored however the cell is left, in every grid:
// - Enter stores it and moves to the cell below, so that what is typed next goes to the next row ("60 Enter
//   40 Enter" leaves 60 and 40); on the last row it stores it and stays;
// - Tab and Shift+Tab store it and open the next (previous) cell that takes typing, never a read-only or
//   hidden one; past the last (first) such cell they leave the grid for the next (previous) control;
// - Up, Down, PgUp and PgDn store it and move, on the first and last row too, where there is nowhere to go;
// - a click elsewhere, on a control that takes no focus too, and a button or menu pressed by its key while the
//   cell is open store it before they act.
// Escape still drops what was typed. Installed once for the whole application; a second call adds nothing.
void storeTypedCells();

// Stores what the cell editor that holds the keyboard focus holds, and closes it, as leaving the cell does: before
// a control pressed by its key acts. Nothing when no cell is open.
void storeOpenCell();

// A table widget holds in its cell whatever was typed there, before the window stores it or refuses it. From now on
// each text typed into a cell of COLUMN of GRID is handed to TAKE, which stores it or refuses it (with its message)
// and returns the text of what is stored; the cell then shows that text, whichever happened, so that a refused value
// never stays on show as if it were stored. AFTER_SHOWN, when given, runs next (the totals that follow a value).
// Texts the window puts into the cells itself, with the grid's signals blocked, are not handed over.
void showStoredWhenTyped(QTableWidget *grid, int column, std::function<QString(int row, const QString &typed)> take,
                         std::function<void(int row)> afterShown = {});

}  // namespace platform
