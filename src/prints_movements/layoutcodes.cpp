/*
 * Turns the state of a print window into the short code that picks its report layout. Each table
 * is written as compact strings, one character per column, and expanded into rows of wanted item
 * states. layoutCode compares a window's LayoutState with those rows. An item the window never set
 * counts as off, so a window sets just the items it has. A state that fits no row gives an empty
 * code.
 */
#include "layoutcodes.h"

#include <algorithm>

// Setting an item again overwrites its entry instead of adding a second one. The returned
// reference lets calls be chained.
LayoutState &LayoutState::set(Item item, bool on)
{
    for (auto &entry : items)
        if (entry.first == item) {
            entry.second = on;
            return *this;
        }
    items.emplace_back(item, on);
    return *this;
}

bool LayoutState::on(Item item) const
{
    for (const auto &entry : items)
        if (entry.first == item)
            return entry.second;
    return false;
}

// The loop does not stop at the first match, so where rows overlap the later one wins. With Owner,
// Group0 and Group1 on and the rest off, the cash table gives "C" (01110).
QString layoutCode(const LayoutTable &table, const LayoutState &state)
{
    QString code;
    for (const LayoutRow &row : table)
        if (std::all_of(row.wants.begin(), row.wants.end(),
                        [&](const std::pair<Item, bool> &want) { return state.on(want.first) == want.second; }))
            code = row.code;
    return code;
}

namespace {

// A row written as one character per column, in the order of COLUMNS: '1' on, '0' off for a plain
// item; for the account of the movements window 's' a sub-account, 'w' an account's own row; for
// the supplier 'n' neither, 'e' either, 'b' not both; for the bank order 'm' movement date, 'v'
// value date; for the invoice order '-' none, 'A' Option3 alone, 'B' Option4 alone.
LayoutRow layoutRow(const QString &code, const std::vector<Item> &columns, const char *cells)
{
    LayoutRow row{code, {}};
    // cells is indexed by column, so every row string must have a character for each column, in
    // the same order.
    for (size_t i = 0; i < columns.size(); ++i) {
        auto want = [&](Item item, bool on) { row.wants.emplace_back(item, on); };
        switch (cells[i]) {
        case '0': want(columns[i], false); break;
        case '1': want(columns[i], true); break;
        // One cell can demand two items: WholeAccount off would not by itself tell a sub-account
        // from no account at all.
        case 's': want(Item::Account, true); want(Item::WholeAccount, false); break;
        case 'w': want(Item::Account, true); want(Item::WholeAccount, true); break;
        case 'n': want(Item::NoSupplier, true); break;
        case 'e': want(Item::NoSupplier, false); break;
        case 'b': want(Item::SupplierAndNone, false); break;
        case 'm': want(Item::Order3, true); want(Item::Order4, false); break;
        case 'v': want(Item::Order3, false); want(Item::Order4, true); break;
        case '-': want(Item::Order3, false); want(Item::Order4, false); break;
        case 'A': want(Item::Order3, true); want(Item::Order4, false); break;
        case 'B': want(Item::Order3, false); want(Item::Order4, true); break;
        // Any other character adds no demand, so the row matches whatever the state of that
        // column.
        default: break;
        }
    }
    return row;
}

LayoutTable tableOf(const std::vector<Item> &columns, std::initializer_list<std::pair<const char *, const char *>> rows)
{
    LayoutTable table;
    for (const auto &r : rows)
        table.push_back(layoutRow(QString::fromLatin1(r.first), columns, r.second));
    return table;
}

}  // namespace

namespace LayoutTables {

const LayoutTable &movements()
{
    using enum Item;
    // Built on the first call, then shared by reference. A1, "11s1110", needs owner, year, a
    // sub-account and the three groupings on, and the totals off.
    static const LayoutTable table = tableOf({Owner, Year, Account, Group0, Group1, Group2, Totals},
        {{"D", "0000000"}, {"E", "0001000"}, {"F", "0001100"}, {"F1", "0001110"}, {"B", "1001000"},
         {"C", "1001100"}, {"C1", "1001110"}, {"A4", "1101100"}, {"A5", "1101110"}, {"A1", "11s1110"},
         {"A2", "11w1100"}, {"A3", "11w1110"}, {"EN", "0001001"}, {"F1N", "0001101"}, {"C1N", "1001101"},
         {"AN", "1101111"}});
    return table;
}

const LayoutTable &cash()
{
    using enum Item;
    static const LayoutTable table = tableOf({Totals, Group0, Group1, Owner, Year},
        {{"D", "00000"}, {"E", "01000"}, {"F", "01100"}, {"B", "01010"}, {"C", "01110"}, {"A", "01111"},
         {"EN", "11000"}, {"FN", "11100"}, {"CN", "11110"}});
    return table;
}

const LayoutTable &banks()
{
    using enum Item;
    // D and D1 differ only in the order cell: Option3 leads to D, Option4 to D1.
    static const LayoutTable table = tableOf({Totals, Order3, Group0, Group1, Account, Owner, Year},
        {{"D", "0m00100"}, {"D1", "0v00100"}, {"E", "0m10100"}, {"F", "0m11100"}, {"B", "0m10110"},
         {"C", "0m11110"}, {"A", "0m11111"}, {"O", "1m00000"}, {"EN", "1m10100"}, {"FN", "1m11100"},
         {"CN", "1m11110"}});
    return table;
}

const LayoutTable &invoices()
{
    using enum Item;
    // Only the F5 rows accept an order option; the others want neither selected, so an option left
    // on finds no row there.
    static const LayoutTable table = tableOf({Owner, NoSupplier, Group0, Group1, Group2, Order3, Totals},
        {{"F1", "0n000-0"}, {"F3", "0n011-0"}, {"F4", "0n100-0"}, {"F5A", "0n110A0"}, {"F5B", "0n110B0"},
         {"C1", "0e100-0"}, {"C3", "0e111-0"}, {"B2", "1e111-0"}, {"E3", "1b110-0"}, {"E5", "1n111-0"},
         {"F3N", "0n011-1"}, {"F4N", "0n100-1"}, {"F5AN", "0n110A1"}, {"F5BN", "0n110B1"}, {"C3N", "0e111-1"},
         {"B2N", "1e111-1"}});
    return table;
}

const LayoutTable &others()
{
    using enum Item;
    // Every row wants Account on: without a chosen account this table gives no code.
    static const LayoutTable table = tableOf({Account, Owner, Year, Group0, Group1, Totals},
        {{"D", "100000"}, {"E", "100100"}, {"F", "100110"}, {"B", "110100"}, {"C", "110110"}, {"A", "111110"},
         {"EN", "100101"}, {"FN", "100111"}, {"CN", "110111"}});
    return table;
}

}  // namespace LayoutTables
