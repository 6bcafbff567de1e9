/*
 * Posts movements into a seeded ledger, cancels them, and compares the books before and after. The
 * usual path is Cancellation::select with the number as typed, deleteRefusal on the result, then
 * cancel with the stored number; an empty optional from the first two means that nothing stands in
 * the way. books() takes a text snapshot of the four tables concerned, and
 * expectTotalsMatchMovements checks the account totals against the movements. Numbers exist in two
 * forms, trimmed as the user types them and padded with blanks as the tables hold them, and the
 * helpers expect the padded one.
 */
#include "support/apptest.h"
#include "support/ledger.h"

#include "movements/cancellation.h"
#include "entryinputs.h"
#include "movements/entry.h"
#include "movements/movements.h"

#include "platform/database.h"
#include "shell/contatori.h"

#include <functional>

using CancelKind = Cancellation::Kind;

namespace {

// The helpers build on each other: movementFields supplies defaults, record and insertRow write
// the movement, and expense and paymentLine add the rows that refer to it by number.
class CancellationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Year 0002 exists for the payment spread over two years. Supplier 00002 differs from
        // 00001 by AFO_TIPFAT, which makes its invoices the parent of derived rows, and by having
        // no AFO_NOME.
        estate()
            .year("0002", "001", "01", "2027", "2027-01-01", "2027-12-31")
            .supplier("00001", "IDRAULICA", {{"AFO_NOME", "SRL"}})
            .supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "%", "", "FRAZIONAMENTI", "A")
            .finalRow("0001", "%", "001", "RIPARTO SCALE", "A")
            .finalRow("0001", "ZZ", "", "Versamenti", "A")
            .finalRow("0001", "ZZ", "001", "rata 001", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .finalRow("0001", "10", "002", "LUCE", "D")
            .finalRow("0001", "20", "", "SPESE PERSONALI", "A")
            .finalRow("0001", "20", "001", "RIMBORSI", "A")
            .finalRow("0002", "ZZ", "", "Versamenti", "A")
            .finalRow("0002", "ZZ", "001", "rata 001", "A");
        // What is already in the books, and must stay there.
        const QString kept = record({{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 30.0},
                                     {"AMO_DAAV", "A"}, {"AMO_RIP", "S"}});
        expense(kept, "0001", 30.0);
        // A payment header has no year and uses the account code xy, for which no account row is
        // set up above; it is therefore inserted as a bare row, while its line goes through record
        // and reaches the totals.
        const QString header = insertRow({{"AMO_CONTO", "xy"}, {"AMO_CODGES", ""}, {"AMO_IMPORTO", 50.0}});
        paymentLine(header, "0001", 50.0);
        // Later cases post to this same sub-account and cancel again, so its total has to come
        // back to 100.10 exactly, for instance after 1234.50 is added and taken away.
        record({{"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 100.10}});
    }

    // A movement of ROSSI 2026 on BANCA UNO, numbered from the counter, with the fields given.
    QVariantMap movementFields(const QVariantMap &more)
    {
        // Each call takes a new number from the counter, so call this once for each movement.
        QVariantMap m{{"AMO_CODMOV", Movements::storedNumber(NuovoNumeroMovimento(db()))},
                      {"AMO_CODCON", "001"},
                      {"AMO_CODGES", "0001"},
                      {"AMO_TIPMOV", "100"},
                      {"AMO_DTMOV", QDate(2026, 3, 5)},
                      {"AMO_DAAV", "D"},
                      {"AMO_RIP", "Z"}};
        // A field given by the caller replaces the default of the same name, such as side A
        // instead of D.
        m.insert(more);
        return m;
    }
    QString record(const QVariantMap &more)
    {
        // Kept in a variable so that the number returned is the one written; a second call to
        // movementFields would take another.
        const QVariantMap m = movementFields(more);
        Movements::record(db(), m);
        return m.value("AMO_CODMOV").toString();
    }
    // Writes the movement row through Movements::insert instead of Movements::record; the tests
    // use it for payment headers.
    QString insertRow(const QVariantMap &more)
    {
        const QVariantMap m = movementFields(more);
        Movements::insert(db(), m);
        return m.value("AMO_CODMOV").toString();
    }
    // A unit's share of an allocated movement, on 20/001. It writes the share only: the movement
    // must be recorded by the caller, and the number given in its padded form.
    void expense(const QString &number, const QString &unit, double amount)
    {
        estate().row("ANSPERS", {{"ASS_CODCON", "001"}, {"ASS_CODGES", "0001"}, {"ASS_CODMOV", number},
                                 {"ASS_CODINT", unit}, {"ASS_CONTO", "20"}, {"ASS_SOTTO", "001"},
                                 {"ASS_IMPORTO", amount}, {"ASS_DAAV", "A"}});
    }
    // A line of an owner's payment: a credit on the payments account of its year, with its payment row.
    QString paymentLine(const QString &header, const QString &year, double amount)
    {
        // AMO_PUNT ties the line to its header, while the ANPAGAM row below carries the line's own
        // number. Cancelling a header therefore has to go through its lines to reach the payment
        // rows.
        const QString line = record({{"AMO_CODGES", year}, {"AMO_CONTO", "ZZ"}, {"AMO_SOTTO", "001"},
                                     {"AMO_IMPORTO", amount}, {"AMO_DAAV", "A"}, {"AMO_PUNT", header}});
        estate().row("ANPAGAM", {{"APA_CODGES", year}, {"APA_CODINT", "0001"}, {"APA_CODPER", "00001"},
                                 {"APA_CODCAU", "000001"}, {"APA_CODMOV", line}, {"APA_IMPORTO", amount},
                                 {"APA_DTPAGA", QDate(2026, 3, 5)}});
        return line;
    }

    MovementEntry::Input entry(MovementEntry::Kind kind, const QString &codfor)
    {
        MovementEntry::Input in = kind == MovementEntry::Kind::Invoice ? invoiceEntry() : plainEntry();
        in.kind = kind;
        in.codfor = codfor;
        if (kind == MovementEntry::Kind::Supplier)
            in.invoiceTotal = "1.200,00";
        // An input that check refuses fails the test here, before it is saved. The empty callback
        // discards the refusals that check reports through it.
        EXPECT_EQ(messageOf(MovementEntry::check(db(), in, [](const Refusal &) {})), "");
        return in;
    }
    // Saves the entry and returns one of the numbers given out, in the form a user types. For an
    // invoice with derived rows, position 0 is the withholding and position 2 the invoice itself.
    QString saved(const MovementEntry::Input &in, int which = 0)
    {
        return MovementEntry::save(db(), in).numbers.at(which);
    }

    // Everything a cancellation may touch.
    QStringList books()
    {
        QStringList all;
        // Each query has an ORDER BY because SQL promises no row order without it, and equal books
        // could then compare as different.
        all << rows("SELECT ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO FROM ANCONS "
                    "ORDER BY 1, 2, 3")
            << rows("SELECT AMO_CODMOV, AMO_PUNT, AMO_IMPORTO FROM ANMOVIME ORDER BY 1")
            << rows("SELECT ASS_CODMOV, ASS_CODINT, ASS_IMPORTO FROM ANSPERS ORDER BY 1, 2")
            << rows("SELECT APA_CODMOV, APA_IMPORTO FROM ANPAGAM ORDER BY 1");
        return all;
    }

    // Complements books(): an amount posted to the wrong account and then taken back from it would
    // leave equal snapshots, but is caught here while the movement is still in place.
    void expectTotalsMatchMovements()
    {
        for (const char *year : {"0001", "0002"}) {
            const QStringList wrong = rowsOffTheirMovements(db(), year);
            EXPECT_TRUE(wrong.isEmpty()) << year << ": " << wrong.join(", ").toStdString();
        }
    }
};

// The cases run one after another on the same database, each starting from what the previous one
// left. Since each must restore the books, their order does not matter.
TEST_F(CancellationTest, EveryKindPostedThenCancelledLeavesTheBooksAsBefore)
{
    using EntryKind = MovementEntry::Kind;
    struct Case {
        const char *name;
        // A function and not a ready number, because the movement must be posted after the loop
        // has taken its snapshot.
        std::function<QString()> post;  // the number the user types
        CancelKind kind;
        bool derived;  // the message adds " e derivati."
    } cases[] = {
        {"plain", [&] { return saved(entry(EntryKind::Plain, "")); }, CancelKind::Plain, false},
        {"supplier", [&] { return saved(entry(EntryKind::Supplier, "00001")); }, CancelKind::Supplier, false},
        {"invoice with its derived rows", [&] { return saved(entry(EntryKind::Invoice, "00002"), 2); }, CancelKind::Parent,
         true},
        {"allocated movement",
         [&] {
             MovementEntry::Input in = entry(EntryKind::Plain, "");
             in.account = "20";
             in.flagRip = "S";
             in.debit = false;
             in.credit = true;
             const QString n = saved(in);
             // The shares 600 and 634.5 add up to the 1.234,50 of the plain entry. The number
             // comes back trimmed from the save, so it is padded before the shares refer to it.
             expense(Movements::storedNumber(n), "0001", 600);
             expense(Movements::storedNumber(n), "0002", 634.5);
             return n;
         },
         CancelKind::Plain, false},
        {"owner's payment over two years",
         [&] {
             // The header's 130 is the sum of its lines, 100 + 50 - 20, which fall in two
             // different years.
             const QString header = insertRow({{"AMO_CONTO", "xy"}, {"AMO_CODGES", ""}, {"AMO_IMPORTO", 130.0},
                                               {"AMO_RIP", "S"}});
             // This share hangs on the header itself and not on a line, so the cancellation has to
             // remove shares at both levels.
             expense(header, "0003", 1);
             paymentLine(header, "0001", 100);
             paymentLine(header, "0002", 50);
             paymentLine(header, "0001", -20);  // a credit used
             return header.trimmed();
         },
         CancelKind::Payment, false},
        {"split movement with its lines",
         [&] {
             // The split's 90 is divided into lines of 60 and 30. The second line has a share of
             // its own, so the cancellation must go down two levels: split, line, share.
             const QString split = record({{"AMO_CONTO", "%"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 90.0}});
             record({{"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 60.0}, {"AMO_PUNT", split}});
             const QString allocated = record({{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 30.0},
                                               {"AMO_DAAV", "A"}, {"AMO_RIP", "S"}, {"AMO_PUNT", split}});
             expense(allocated, "0004", 30);
             return split.trimmed();
         },
         CancelKind::Plain, false},
        {"supplier's split with an allocated line",
         [&] {
             // Built like the case before, but the supplier code turns the kind from Plain to
             // Parent and adds the derived rows to the message.
             const QString split = record({{"AMO_CONTO", "%"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 40.0},
                                           {"AMO_CODFOR", "00001"}});
             const QString line = record({{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 40.0},
                                          {"AMO_RIP", "S"}, {"AMO_PUNT", split}});
             expense(line, "0001", 40);
             return split.trimmed();
         },
         CancelKind::Parent, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = books();
        const QString typed = c.post();
        // Without this check, a case that posted nothing would pass the comparison at the end.
        EXPECT_NE(books(), before);
        expectTotalsMatchMovements();

        Cancellation::Selected selected;
        // Stops the test on a refusal, since selected would not describe the movement then.
        ASSERT_FALSE(Cancellation::select(db(), typed, selected));
        EXPECT_EQ(selected.kind, c.kind);
        EXPECT_EQ(selected.number, Movements::storedNumber(typed));
        EXPECT_FALSE(Cancellation::deleteRefusal(selected));
        // Only the number is handed over, so cancel has to work out from the stored row what goes
        // with it.
        const Cancellation::Outcome done = Cancellation::cancel(db(), selected.number);
        EXPECT_FALSE(done.refusal);
        EXPECT_EQ(done.message, "Cancellato movimento " + typed + (c.derived ? " e derivati." : ""));
        EXPECT_EQ(books(), before);
        expectTotalsMatchMovements();
    }
}

TEST_F(CancellationTest, SelectionRefusesWhatItCannotShow)
{
    // The line points to this header, so selecting the line names the header's number. The orphan
    // below has no AMO_PUNT, which leaves the number in its message empty, hence the two blanks
    // before the mark.
    const QString header = insertRow({{"AMO_CONTO", "xy"}, {"AMO_CODGES", ""}});
    const QString line = paymentLine(header, "0001", 10);
    const QString orphan = record({{"AMO_CONTO", "ZZ"}, {"AMO_SOTTO", "001"}, {"AMO_DAAV", "A"}});
    const struct {
        QString typed, message;
    } cases[] = {
        {"", "Inserire numero di movimento !"},
        {"   ", "Inserire numero di movimento !"},
        {"999", "Numero di movimento inesistente !"},
        {"0000001", "Numero di movimento inesistente !"},  // no zeros are taken away
        {"-1", "Numero di movimento inesistente !"},
        {"1'", "Numero di movimento inesistente !"},
        {"12345678", "Numero di movimento inesistente !"},
        {line.trimmed(), "Cancellare il movimento " + header.trimmed() + " !"},
        {orphan.trimmed(), "Cancellare il movimento  !"},
    };
    for (const auto &c : cases) {
        Cancellation::Selected selected;
        const std::optional<Refusal> refusal = Cancellation::select(db(), c.typed, selected);
        EXPECT_EQ(messageOf(refusal), c.message) << c.typed.toStdString();
        // A missing refusal gives None here, so the check fails instead of reading an empty
        // optional.
        EXPECT_EQ(refusal ? refusal->icon : platform::Icon::None, platform::Icon::Critical);
        // A refused selection leaves the kind at None, which deleteRefusal answers with its own
        // message.
        EXPECT_EQ(selected.kind, CancelKind::None);
    }
    // The number typed with blanks around it is the same number.
    Cancellation::Selected selected;
    EXPECT_FALSE(Cancellation::select(db(), " 1 ", selected));
    // Stored numbers are seven characters wide, aligned to the right: six blanks and the 1.
    EXPECT_EQ(selected.number, "      1");
}

TEST_F(CancellationTest, ADerivedLineSendsToItsParentAndNothingIsRemovedTwice)
{
    // The numbers are used by position: 0 is the withholding line, 2 the invoice it derives from.
    const QStringList numbers = MovementEntry::save(db(), entry(MovementEntry::Kind::Invoice, "00002")).numbers;
    const QStringList posted = books();

    // Nothing selected, then a withholding line: nothing removed.
    EXPECT_EQ(messageOf(Cancellation::deleteRefusal({})), "Selezionare un movimento !");
    Cancellation::Selected withholding;
    ASSERT_FALSE(Cancellation::select(db(), numbers[0], withholding));
    EXPECT_EQ(withholding.kind, CancelKind::Derived);
    const std::optional<Refusal> refusal = Cancellation::deleteRefusal(withholding);
    EXPECT_EQ(messageOf(refusal), "Cancellare movimento " + numbers[2]);
    // Selecting a derived line succeeds, as it may be looked at; only its deletion is turned down,
    // with an information icon where a failed selection has a critical one.
    EXPECT_EQ(refusal->icon, platform::Icon::Information);
    // cancel repeats the check by itself, so a caller that skips deleteRefusal still cannot remove
    // a derived line alone.
    EXPECT_EQ(messageOf(Cancellation::cancel(db(), withholding.number).refusal), "Cancellare movimento " + numbers[2]);
    EXPECT_EQ(books(), posted);

    // The invoice cancelled twice (another workstation was first): the second finds nothing.
    const QString invoice = Movements::storedNumber(numbers[2]);
    EXPECT_FALSE(Cancellation::cancel(db(), invoice).refusal);
    const QStringList cancelled = books();
    // The number is looked up again at each call, so a movement already gone is reported as a
    // refusal and the totals are not reduced a second time.
    EXPECT_EQ(messageOf(Cancellation::cancel(db(), invoice).refusal), "Numero di movimento inesistente !");
    EXPECT_EQ(messageOf(Cancellation::cancel(db(), "").refusal), "Numero di movimento inesistente !");
    EXPECT_EQ(books(), cancelled);
    expectTotalsMatchMovements();
}

TEST_F(CancellationTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    const QString split = record({{"AMO_CONTO", "%"}, {"AMO_SOTTO", "001"}, {"AMO_IMPORTO", 90.0}});
    record({{"AMO_CONTO", "10"}, {"AMO_SOTTO", "002"}, {"AMO_IMPORTO", 90.0}, {"AMO_PUNT", split}});
    // The line of 90 is posted first and its account row removed afterwards, so the cancellation
    // has no total to take the 90 from and throws.
    db().exec("DELETE FROM ANCONS WHERE ACN_CONTO = '10' AND ACN_SOTTO = '002'");
    // Taken after the row is removed, so the comparison covers only what cancel did. Anything it
    // changed before the exception must be back in place.
    const QStringList before = books();
    EXPECT_THROW(Cancellation::cancel(db(), split), platform::DbError);
    EXPECT_EQ(books(), before);
}

// kindOf is given field maps that are never stored as movements; the database only supplies the
// supplier. Account xy decides first, even with a supplier present. The codes \"\" and 00000 both
// mean no supplier, and then a filled AMO_PUNT gives Derived. With a supplier, account % or the
// AFO_TIPFAT of 00002 can make the movement a Parent. A ZZ line has no kind, because it is
// cancelled through its header.
TEST_F(CancellationTest, TheKindFollowsSupplierParentAndAccount)
{
    // The parameters are QVariant so that a case can pass a null as well as an empty text.
    const auto row = [](const QVariant &conto, const QVariant &codfor, const QVariant &punt) {
        return QVariantMap{{"AMO_CONTO", conto}, {"AMO_CODFOR", codfor}, {"AMO_PUNT", punt}};
    };
    // Null and empty are told apart: for supplier 00002 on account 10 an empty AMO_PUNT gives
    // Parent, a null one Supplier.
    const QVariant null;
    const struct {
        QVariantMap row;
        CancelKind kind;
        const char *supplier;
    } cases[] = {
        {row("xy", "00001", ""), CancelKind::Payment, ""},
        {row("10", "", "     12"), CancelKind::Derived, ""},
        {row("10", "00000", "     12"), CancelKind::Derived, ""},
        {row("10", null, "     12"), CancelKind::Plain, ""},  // a missing supplier is no supplier, yet no test 2
        {row("10", "00000", ""), CancelKind::Plain, ""},
        {row("%", "", ""), CancelKind::Plain, ""},
        {row("10", "00001", ""), CancelKind::Supplier, "IDRAULICA SRL"},
        {row("10", "00001", "     12"), CancelKind::Supplier, "IDRAULICA SRL"},
        {row("%", "00001", ""), CancelKind::Parent, "IDRAULICA SRL"},
        {row("%", "00001", null), CancelKind::Parent, "IDRAULICA SRL"},
        {row("10", "00002", ""), CancelKind::Parent, "STUDIO BIANCHI "},
        {row("10", "00002", null), CancelKind::Supplier, "STUDIO BIANCHI "},
        {row("$", "00002", "     12"), CancelKind::Derived, "STUDIO BIANCHI "},
        {row("10", "00099", ""), CancelKind::Supplier, ""},  // a supplier no longer in the registry
        {row("ZZ", "", "     12"), CancelKind::None, ""},
    };
    for (const auto &c : cases) {
        QString supplier;
        EXPECT_EQ(Cancellation::kindOf(db(), c.row, &supplier), c.kind)
            << c.row.value("AMO_CONTO").toString().toStdString() << " " << c.row.value("AMO_CODFOR").toString().toStdString()
            << " '" << c.row.value("AMO_PUNT").toString().toStdString() << "'";
        // The name is the description, a blank and AFO_NOME, so STUDIO BIANCHI, which has no
        // AFO_NOME, ends in a blank. It stays empty for a payment and for a supplier not found.
        EXPECT_EQ(supplier, c.supplier);
    }
}

TEST_F(CancellationTest, TheViewListsTheBanksAndSubAccountsOfTheMovement)
{
    // Account 102 is of the other kind and also linked to the condominium, so it appears in two
    // groups of the list. Account 101 is a cash account without a link.
    estate()
        .row("ANTIPMOV", {{"ATI_TIPMOV", "101"}, {"ATI_DESCR", "CASSA PICCOLA"}, {"ATI_BCA", "C"}})
        .row("ANTIPMOV", {{"ATI_TIPMOV", "102"}, {"ATI_DESCR", "ALTRO"}, {"ATI_BCA", "A"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "102"}});
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1 WHERE AGE_CODGES = '0001'");
    const QString number = record({{"AMO_TIPMOV", "102"}, {"AMO_CONTO", "10"}, {"AMO_SOTTO", "002"}});
    Cancellation::Selected selected;
    ASSERT_FALSE(Cancellation::select(db(), number, selected));
    // A closed year does not prevent the selection; it is only reported in this flag.
    EXPECT_TRUE(selected.closedYear);
    Cancellation::View v = Cancellation::view(db(), selected);
    EXPECT_EQ(v.condominium, "ROSSI");
    EXPECT_EQ(v.supercondominium, "");
    EXPECT_EQ(v.year, "2026");
    QStringList banks;
    for (const Choice &b : v.banks)
        banks << b.descr;
    // The other accounts (001 to 005 among them), the condominium's own, the cash accounts.
    EXPECT_EQ(banks.mid(banks.size() - 4),
              (QStringList{"ALTRO", "BANCA UNO", "CASSA", "CASSA PICCOLA"}));
    EXPECT_EQ(banks.count("ALTRO"), 2);
    EXPECT_EQ(v.bank, banks.lastIndexOf("ALTRO"));  // the last entry of its code
    // Only rows with a sub-account are listed, and those of ZZ are left out. The first entry ends
    // in a blank because its description is empty.
    EXPECT_EQ(v.subAccounts, (QStringList{"$ 00 ", "% 001 RIPARTO SCALE", "10 001 PULIZIE", "10 002 LUCE",
                                          "20 001 RIMBORSI"}));
    // Counted from zero: 10/002 is the fourth entry. The account line below comes from the row of
    // account 10 that has no sub-account.
    EXPECT_EQ(v.subAccount, 3);
    EXPECT_EQ(v.accountLine, "10 SPESE GENERALI");

    // A payment header: every account, the payments entry, no names.
    const QString header = insertRow({{"AMO_CONTO", "xy"}, {"AMO_CODGES", ""}, {"AMO_TIPMOV", "101"}});
    ASSERT_FALSE(Cancellation::select(db(), header, selected));
    // The same Selected is used again, so this also shows that select resets the flag left from
    // the closed year above.
    EXPECT_FALSE(selected.closedYear);
    v = Cancellation::view(db(), selected);
    // The three texts are joined, so the result is empty only if each of them is.
    EXPECT_EQ(v.condominium + v.supercondominium + v.year, "");
    // Here each account is listed once, whatever its kind or link, so the size equals the number
    // of rows in the table.
    EXPECT_EQ(v.banks.size(), static_cast<size_t>(count("SELECT COUNT(*) FROM ANTIPMOV")));
    EXPECT_EQ(v.banks.at(static_cast<size_t>(v.bank)).descr, "CASSA PICCOLA");
    EXPECT_EQ(v.subAccounts, QStringList{"ZZ Versamenti proprietari"});
    EXPECT_EQ(v.subAccount, 0);
    EXPECT_EQ(v.accountLine, "");
}

}  // namespace
