#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// What a print window's lists, boxes and options say when "Anteprima" is pressed: each item is
// either on (a list with a chosen entry, a ticked box, a selected option) or off.
enum class Item {
    Owner,          // a condominium or a supercondominium chosen
    Year,
    Account,        // the account, bank account or other account list
    WholeAccount,   // the movements window's account list holds an account's own row ("*")
    Group0,         // Check1(0..2) of the frame "Raggruppati per"
    Group1,
    Group2,
    Totals,         // "Solo totali" / "Solo saldi"
    Order3,         // Option3 / Option4 of the frame "Ordinati per"
    Order4,
    NoSupplier,     // no supplier chosen and "Senza fornitore" not ticked
    SupplierAndNone // a supplier chosen and "Senza fornitore" ticked together
};

struct LayoutState {
    std::vector<std::pair<Item, bool>> items;

    LayoutState &set(Item item, bool on);
    bool on(Item item) const;
};

// One row of a window's table: its code and the exact state each item it names must be in.
struct LayoutRow {
    QString code;
    std::vector<std::pair<Item, bool>> wants;
};
using LayoutTable = std::vector<LayoutRow>;

// The code of the last row whose every item matches; empty when none does.
QString layoutCode(const LayoutTable &table, const LayoutState &state);

// The tables of the six print windows.
namespace LayoutTables {
const LayoutTable &movements();  // frmMOVSTA
const LayoutTable &cash();       // frmMOVSTAC, and frmMOVSTAR which has the same codes
const LayoutTable &banks();      // frmMOVSTAB
const LayoutTable &invoices();   // frmMOVSTAF
const LayoutTable &others();     // frmMOVSTAA
}  // namespace LayoutTables
