#pragma once

#include <functional>

class QDialog;

// What every print window does around the work tables its print gathers its rows into (TEMP tables, held
// in memory: a print of the whole studio fills hundreds of megabytes of them).

// Runs GATHER (the print's filling of its work tables, and its preview where that follows at once) under
// one progress dialog, so that no statement of it freezes the window. "Annulla" stops it anywhere, the
// statement under way included, and so does a stop the report engine takes itself while it lays out the
// pages (it shows no preview then): nothing more is shown, not even a box, EMPTY clears whatever was
// written, and the answer is false. A database failure goes to the caller.
bool gatherForPrint(const std::function<void()> &gather, const std::function<void()> &empty);

// EMPTY runs when WINDOW closes (its "Esci", the close box, Esc), and the memory it frees goes back to the
// system. A database failure is shown under the window's name.
void emptyOnClose(QDialog *window, const std::function<void()> &empty);

// EMPTY clears the work tables of a print the user has stopped, out of the stopped work, and the memory
// goes back to the system; the window stays alive meanwhile. A database failure goes to the caller.
void emptyAfterStop(const std::function<void()> &empty);
