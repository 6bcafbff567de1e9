/*
 * Checks which layout code a print window's table gives for a combination of its items, and which
 * combinations it refuses. Each case names the items that are on; with() builds the state, and
 * expectCodes passes it with the window's table to layoutCode and compares the text. The tables
 * are independent, so one state can have different codes: Owner, Group0, Group1 and Totals give
 * C1N for movements and CN for cash.
 */
#include "prints_movements/layoutcodes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A state with these items on and every other off.
LayoutState with(std::initializer_list<Item> on)
{
    using enum Item;
    LayoutState s;
    // Each listed item is set to off explicitly before the wanted ones are turned on. An item
    // added to the enum must be added here too, or it keeps whatever a new LayoutState gives it.
    for (Item i : {Owner, Year, Account, WholeAccount, Group0, Group1, Group2, Totals, Order3, Order4, NoSupplier,
                   SupplierAndNone})
        s.set(i, false);
    for (Item i : on)
        s.set(i, true);
    return s;
}

struct CodeCase {
    // Held as the function that returns the table; expectCodes calls it for each case.
    const LayoutTable &(*table)();
    // Printed when a case fails. It is often the code itself; for a refused state it says what is
    // wrong with the combination.
    const char *name;
    LayoutState state;
    const char *code;  // empty: refused
};

void expectCodes(const std::vector<CodeCase> &cases)
{
    // EXPECT_EQ lets the remaining cases run after a failure, and the name is needed because they
    // all fail on this same line. QString compares null and empty as equal, so a refusal may come
    // back as either.
    for (const CodeCase &c : cases)
        EXPECT_EQ(layoutCode(c.table(), c.state), QString::fromLatin1(c.code)) << c.name;
}

}  // namespace

// Groupings build up in order: none is D, Group0 alone E, two F, three F1, and with an Owner one
// to three give B, C, C1. Totals does not simply append an N: Group0 and Group1 are F but become
// F1N, and A5 with Totals is AN.
TEST(LayoutCodes, MovementsWindow)
{
    using enum Item;
    const auto t = &LayoutTables::movements;
    // An Account needs Group2 unless WholeAccount is on: Owner, Year, Account, Group0 and Group1
    // are refused, and adding either Group2, for A1, or WholeAccount, for A2, makes the state
    // valid.
    expectCodes({
        {t, "D", with({}), "D"},
        {t, "E", with({Group0}), "E"},
        {t, "F", with({Group0, Group1}), "F"},
        {t, "F1", with({Group0, Group1, Group2}), "F1"},
        {t, "B", with({Owner, Group0}), "B"},
        {t, "C", with({Owner, Group0, Group1}), "C"},
        {t, "C1", with({Owner, Group0, Group1, Group2}), "C1"},
        {t, "A4", with({Owner, Year, Group0, Group1}), "A4"},
        {t, "A5", with({Owner, Year, Group0, Group1, Group2}), "A5"},
        {t, "A1", with({Owner, Year, Account, Group0, Group1, Group2}), "A1"},
        {t, "A2", with({Owner, Year, Account, WholeAccount, Group0, Group1}), "A2"},
        {t, "A3", with({Owner, Year, Account, WholeAccount, Group0, Group1, Group2}), "A3"},
        {t, "EN", with({Group0, Totals}), "EN"},
        {t, "F1N", with({Group0, Group1, Totals}), "F1N"},
        {t, "C1N", with({Owner, Group0, Group1, Totals}), "C1N"},
        {t, "AN", with({Owner, Year, Group0, Group1, Group2, Totals}), "AN"},
        {t, "account with totals", with({Owner, Year, Account, WholeAccount, Group0, Group1, Group2, Totals}), ""},
        {t, "year, totals, no account grouping", with({Owner, Year, Group0, Group1, Totals}), ""},
        {t, "locked totals left ticked", with({Owner, Group0, Totals}), ""},
        {t, "sub-account without its grouping", with({Owner, Year, Account, Group0, Group1}), ""},
        {t, "owner without grouping", with({Owner}), ""},
    });
}

// Here Totals does append an N, but only to E, F and C; with D, B or A the state is refused.
TEST(LayoutCodes, CashAndWithholdingsWindows)
{
    using enum Item;
    const auto t = &LayoutTables::cash;
    // An Owner needs Group0, and a Year needs Group0 and Group1: Owner with Group0 is B, but
    // adding Year to that is refused until Group1 is on too, which gives A.
    expectCodes({
        {t, "D", with({}), "D"},
        {t, "E", with({Group0}), "E"},
        {t, "F", with({Group0, Group1}), "F"},
        {t, "B", with({Owner, Group0}), "B"},
        {t, "C", with({Owner, Group0, Group1}), "C"},
        {t, "A", with({Owner, Year, Group0, Group1}), "A"},
        {t, "EN", with({Group0, Totals}), "EN"},
        {t, "FN", with({Group0, Group1, Totals}), "FN"},
        {t, "CN", with({Owner, Group0, Group1, Totals}), "CN"},
        {t, "a year with Solo saldi", with({Owner, Year, Group0, Group1, Totals}), ""},
        {t, "no balances of B", with({Owner, Group0, Totals}), ""},
        {t, "Solo saldi without grouping", with({Totals}), ""},
        {t, "owner without grouping", with({Owner}), ""},
        {t, "year without its grouping", with({Owner, Year, Group0}), ""},
    });
}

// One of Order3 and Order4 is on in each case. Order4 is accepted for D1 alone; a grouping, an
// owner or Totals beside it is refused.
TEST(LayoutCodes, BankAccountsWindow)
{
    using enum Item;
    const auto t = &LayoutTables::banks;
    // O is the one accepted case without an Account: Order3 and Totals. Adding Account to that
    // state makes it invalid until there is a grouping, as in EN.
    expectCodes({
        {t, "D", with({Account, Order3}), "D"},
        {t, "D1", with({Account, Order4}), "D1"},
        {t, "E", with({Account, Order3, Group0}), "E"},
        {t, "F", with({Account, Order3, Group0, Group1}), "F"},
        {t, "B", with({Account, Owner, Order3, Group0}), "B"},
        {t, "C", with({Account, Owner, Order3, Group0, Group1}), "C"},
        {t, "A", with({Account, Owner, Year, Order3, Group0, Group1}), "A"},
        {t, "O", with({Order3, Totals}), "O"},
        {t, "EN", with({Account, Order3, Group0, Totals}), "EN"},
        {t, "FN", with({Account, Order3, Group0, Group1, Totals}), "FN"},
        {t, "CN", with({Account, Owner, Order3, Group0, Group1, Totals}), "CN"},
        {t, "Data valuta with a grouping", with({Account, Order4, Group0}), ""},
        {t, "Data valuta with an owner", with({Account, Owner, Order4, Group0}), ""},
        {t, "Data valuta with Solo saldi", with({Account, Order4, Totals}), ""},
        {t, "Solo saldi without grouping", with({Account, Order3, Totals}), ""},
        {t, "a year with Solo saldi", with({Account, Owner, Year, Order3, Group0, Group1, Totals}), ""},
        {t, "no account but O", with({Order3, Group0}), ""},
    });
}

// The accepted states are those of the cash table with Account added, under the same nine codes.
// Totals alone is refused, so there is no counterpart to the banks' O.
TEST(LayoutCodes, OtherAccountsWindow)
{
    using enum Item;
    const auto t = &LayoutTables::others;
    expectCodes({
        {t, "D", with({Account}), "D"},
        {t, "E", with({Account, Group0}), "E"},
        {t, "F", with({Account, Group0, Group1}), "F"},
        {t, "B", with({Account, Owner, Group0}), "B"},
        {t, "C", with({Account, Owner, Group0, Group1}), "C"},
        {t, "A", with({Account, Owner, Year, Group0, Group1}), "A"},
        {t, "EN", with({Account, Group0, Totals}), "EN"},
        {t, "FN", with({Account, Group0, Group1, Totals}), "FN"},
        {t, "CN", with({Account, Owner, Group0, Group1, Totals}), "CN"},
        {t, "every other account (not offered)", with({Totals}), ""},
        {t, "no account", with({Owner, Group0}), ""},
        {t, "a year without both groupings", with({Account, Owner, Year, Group0}), ""},
    });
}

// Unlike the other windows, this one accepts Group1 and Group2 without Group0, as F3. Order3 and
// Order4 part F5A from F5B, and the same state with neither is refused because the code could not
// be chosen.
TEST(LayoutCodes, InvoicesWindow)
{
    using enum Item;
    const auto t = &LayoutTables::invoices;
    // Two states lead to E3, with NoSupplier on or off. Adding Group2 separates them: B2 without
    // NoSupplier, E5 with it, and of these two only B2 has a form with Totals. SupplierAndNone
    // makes a state refused that would otherwise be E3.
    expectCodes({
        {t, "F1", with({NoSupplier}), "F1"},
        {t, "F3", with({NoSupplier, Group1, Group2}), "F3"},
        {t, "F4", with({NoSupplier, Group0}), "F4"},
        {t, "F5A", with({NoSupplier, Group0, Group1, Order3}), "F5A"},
        {t, "F5B", with({NoSupplier, Group0, Group1, Order4}), "F5B"},
        {t, "C1", with({Group0}), "C1"},
        {t, "C3", with({Group0, Group1, Group2}), "C3"},
        {t, "B2", with({Owner, Group0, Group1, Group2}), "B2"},
        {t, "E3 with a supplier", with({Owner, Group0, Group1}), "E3"},
        {t, "E3 with neither", with({Owner, NoSupplier, Group0, Group1}), "E3"},
        {t, "E5", with({Owner, NoSupplier, Group0, Group1, Group2}), "E5"},
        {t, "F3N", with({NoSupplier, Group1, Group2, Totals}), "F3N"},
        {t, "F4N", with({NoSupplier, Group0, Totals}), "F4N"},
        {t, "F5AN", with({NoSupplier, Group0, Group1, Order3, Totals}), "F5AN"},
        {t, "F5BN", with({NoSupplier, Group0, Group1, Order4, Totals}), "F5BN"},
        {t, "C3N", with({Group0, Group1, Group2, Totals}), "C3N"},
        {t, "B2N", with({Owner, Group0, Group1, Group2, Totals}), "B2N"},
        {t, "supplier and owner grouped, no order", with({NoSupplier, Group0, Group1}), ""},
        {t, "a supplier and Senza fornitore", with({Owner, SupplierAndNone, Group0, Group1}), ""},
        {t, "no balances of E5", with({Owner, NoSupplier, Group0, Group1, Group2, Totals}), ""},
        {t, "no balances of F1", with({NoSupplier, Totals}), ""},
    });
}
