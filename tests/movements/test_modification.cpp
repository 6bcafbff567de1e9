/*
 * Tests how a recorded movement is changed, from selection to the stored rows and account totals.
 * The usual path is record() to post a movement, select to read it as a snapshot with a state,
 * check to refuse bad input, and save to write it. The state decides which fields may change and
 * which linked rows change with them. Save works against the snapshot, so a selection must be
 * taken after the last change to the movement. The second fixture adds an invoice spread over
 * several movements and the kinds whose lines move together. Expected values are read back from
 * the database with SQL, not from the objects that were saved.
 */
#include "support/apptest.h"
#include "support/datecases.h"
#include "support/ledger.h"

#include "movements/modification.h"
#include "movements/movements.h"

#include "platform/database.h"
#include "shell/funzioni.h"

using ChangeInput = Modification::Input;
using Modification::State;

namespace {

// Fixture with a small chart on which each contrast matters. Account 10 is a debit account with a
// millesimal table, account 20 a credit account without one. Bank 100 needs a value date and cash
// account 101 does not. Supplier 00001 does not invoice and 00002 does, which separates
// State::Supplier from State::Invoice.
class ModificationTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before estate() is first used, because the rows added here extend
        // what it prepares.
        AppTest::SetUp();
        estate().standard();
        // The "D" or "A" of an account sets the sign of its balance: 100 in credit gives -100 on
        // account 10, while 120 in credit gives +120 on account 20. The extra "0001" on account 10
        // is what later makes a move onto it ask about allocation rows.
        estate()
            .supplier("00001", "IDRAULICA", {{"AFO_TIPFAT", "NO"}})
            .supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "101"}, {"ATI_DESCR", "CASSA PICCOLA"}, {"ATI_BCA", "C"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .finalRow("0001", "10", "002", "LUCE", "D")
            .finalRow("0001", "20", "", "SPESE PERSONALI", "A")
            .finalRow("0001", "20", "001", "RIMBORSI", "A");
    }

    // Records a movement through the posting rule, so the totals start equal to the movements.
    void record(const QString &number, QVariantMap fields)
    {
        // Stored numbers are padded with blanks to seven characters, so "12" becomes "     12".
        // SQL and AMO_PUNT values in the tests must use that padded form or they match nothing.
        fields.insert("AMO_CODMOV", Movements::storedNumber(number));
        const QVariantMap defaults{{"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"}, {"AMO_TIPMOV", "100"},
                                   {"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"}, {"AMO_DAAV", "D"},
                                   {"AMO_IMPORTO", 100.0}, {"AMO_CAUSALE", "PULIZIA SCALE"},
                                   {"AMO_DTMOV", QDate(2026, 3, 5)}, {"AMO_DTVAL", QDate(2026, 3, 5)},
                                   {"AMO_RIP", "Z"}};
        // Only absent keys are filled. A key passed with a null or empty value counts as present
        // and stays, which is how a test stores a movement without a value date. AMO_CODFOR has no
        // default, so it is set only when the caller passes it.
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            if (!fields.contains(it.key()))
                fields.insert(it.key(), it.value());
        Movements::record(db(), fields);
    }

    // Takes a fresh snapshot of the movement. A refusal marks the test as failed but does not stop
    // it, so callers that depend on the state assert it themselves. The message is read only when
    // the expectation fails, that is, when a refusal exists.
    Modification::Selected selected(const QString &number)
    {
        const Modification::Selection s = Modification::select(db(), number);
        EXPECT_FALSE(s.refusal) << s.refusal->message.toStdString();
        return s.movement;
    }

    // The window's values for the movement as recorded by record().
    ChangeInput shown()
    {
        // These values must match the defaults in record(), so that a test changing one field
        // changes just that one. The side is left at the default of Input, which the totals below
        // show to be debit; supplier and note stay empty.
        ChangeInput in;
        in.bank = "100";
        in.account = "10";
        in.subAccount = "001";
        in.causale = "PULIZIA SCALE";
        in.movementDate = in.valueDate = "05/03/2026";
        in.invoiceDate = "__/__/____";
        in.amount = "100,00";
        return in;
    }

    // Checks and saves as the window does, Yes to the allocation question.
    QString saveAs(const QString &number, const ChangeInput &in)
    {
        // Selecting here means the snapshot is current on each call, so this helper cannot show a
        // conflict with another user. Tests about stale data call select and save separately.
        const Modification::Selected m = selected(number);
        // A refusal by check ends the attempt before save is reached. The returned text is
        // therefore either the reason for refusing or the success message, and tests can compare
        // both cases the same way.
        if (auto refused = Modification::check(db(), m, in))
            return refused->message;
        const Modification::Saved saved = Modification::save(db(), m, in, true);
        return saved.refusal ? saved.refusal->message : saved.message;
    }
};

// Pins the order of precedence between supplier, account, bank and allocation when several of them
// would apply. The function gets everything as arguments, so no movement has to be stored.
TEST_F(ModificationTest, MovementsAreSortedIntoTheirStates)
{
    struct Case {
        const char *name;
        QVariantMap fields;
        bool allocated;
        State state;
    };
    // A null supplier and the supplier "00000" give different results on a derived line: with
    // AMO_PUNT set and bank 002, "00000" is Allocated while null is Plain. Without a pointer both
    // are Plain.
    const QVariant null;
    // Read the cases in pairs. Account "%" with allocation rows is Allocated on bank 100 but Split
    // on 001. Allocation rows on 001 with an ordinary account and no supplier give Clearing. A
    // supplier outweighs allocation rows, and for supplier 00002 a pointer turns an Invoice into
    // an InvoiceLine.
    const Case cases[] = {
        {"plain", {{"AMO_CODFOR", ""}}, false, State::Plain},
        {"plain, null supplier", {{"AMO_CODFOR", null}}, false, State::Plain},
        {"no supplier 00000", {{"AMO_CODFOR", "00000"}}, false, State::Plain},
        {"supplier", {{"AMO_CODFOR", "00001"}}, false, State::Supplier},
        {"supplier with allocation on 001", {{"AMO_CODFOR", "00001"}, {"AMO_TIPMOV", "001"}}, true, State::Supplier},
        {"invoice", {{"AMO_CODFOR", "00002"}, {"AMO_TIPMOV", "001"}}, false, State::Invoice},
        {"invoicing supplier elsewhere", {{"AMO_CODFOR", "00002"}}, false, State::Supplier},
        {"allocated", {{"AMO_CODFOR", ""}}, true, State::Allocated},
        {"allocated on %", {{"AMO_CONTO", "%"}}, true, State::Allocated},
        {"derived without supplier", {{"AMO_CODFOR", "00000"}, {"AMO_PUNT", "     12"}, {"AMO_TIPMOV", "002"}}, false, State::Allocated},
        {"derived, null supplier", {{"AMO_CODFOR", null}, {"AMO_PUNT", "     12"}, {"AMO_TIPMOV", "002"}}, false, State::Plain},
        {"owner's payment", {{"AMO_CONTO", "xy"}}, false, State::Payment},
        {"split", {{"AMO_CONTO", "%"}}, false, State::Split},
        {"split on 001 with allocation", {{"AMO_CONTO", "%"}, {"AMO_TIPMOV", "001"}}, true, State::Split},
        {"payment on 001 with allocation", {{"AMO_CONTO", "xy"}, {"AMO_TIPMOV", "001"}}, true, State::Payment},
        {"counter movement", {{"AMO_CODFOR", ""}, {"AMO_TIPMOV", "001"}, {"AMO_PUNT", "     12"}}, false, State::Clearing},
        {"allocated on 001", {{"AMO_CODFOR", ""}, {"AMO_TIPMOV", "001"}}, true, State::Clearing},
        {"withholding line", {{"AMO_CODFOR", "00002"}, {"AMO_TIPMOV", "002"}, {"AMO_PUNT", "     12"}}, false, State::InvoiceLine},
        {"invoicing line on 001", {{"AMO_CODFOR", "00002"}, {"AMO_TIPMOV", "001"}, {"AMO_PUNT", "     12"}}, false, State::InvoiceLine},
        {"invoicing supplier allocated", {{"AMO_CODFOR", "00002"}}, true, State::Supplier},
    };
    for (const Case &c : cases) {
        // The base row alone would be Plain. Each case overrides only the columns it is about, so
        // its state follows from those.
        QVariantMap row{{"AMO_CODFOR", ""}, {"AMO_TIPMOV", "100"}, {"AMO_CONTO", "10"}, {"AMO_PUNT", ""}};
        for (auto it = c.fields.cbegin(); it != c.fields.cend(); ++it)
            row.insert(it.key(), it.value());
        // Repeats the invoicing flags the fixture gives the two suppliers. An empty, null or
        // "00000" supplier has no flag, hence the empty text.
        const QString kind = row.value("AMO_CODFOR").toString() == "00002" ? "SI"
                             : row.value("AMO_CODFOR").toString() == "00001" ? "NO" : "";
        EXPECT_EQ(Modification::classify(row, c.allocated, kind), c.state) << c.name;
    }
}

TEST_F(ModificationTest, SelectionRefusesWhatCannotBeChanged)
{
    // Account ZZ is added only here, because a line on it that points to another movement cannot
    // be selected itself.
    estate().finalRow("0001", "ZZ", "", "Versamenti", "A").finalRow("0001", "ZZ", "001", "rata", "A");
    record("12", {});
    // The refusal names the movement in AMO_PUNT, so the user is sent to 12. A pointer alone is
    // not enough for this: lines on account "$" that point to an invoice can be selected in later
    // tests.
    record("13", {{"AMO_CONTO", "ZZ"}, {"AMO_SOTTO", "001"}, {"AMO_PUNT", "     12"}});
    const struct {
        const char *typed, *message;
    } cases[] = {{"", "Inserire numero di movimento !"},
                 {"99", "Numero di movimento inesistente !"},
                 {"12345678", "Numero di movimento inesistente !"},
                 {"-12", "Numero di movimento inesistente !"},
                 {"1 2", "Numero di movimento inesistente !"},
                 {"13", "Modificare il movimento 12 !"}};
    // A malformed number gets the same answer as an unknown one. "12345678" has eight digits and
    // cannot fit the seven-character key, and "1 2" shows that an inner blank is not dropped to
    // make 12.
    for (const auto &c : cases)
        EXPECT_EQ(messageOf(Modification::select(db(), c.typed).refusal), c.message) << c.typed;
    // Blanks around the number are ignored, and the selection returns the padded form that save
    // and the linked rows use. With the year open and the bank not verified there is nothing to
    // warn about.
    const Modification::Selection s = Modification::select(db(), " 12 ");
    EXPECT_EQ(s.movement.number, "     12");
    EXPECT_EQ(s.movement.state, State::Plain);
    EXPECT_TRUE(s.warnings.empty());
}

TEST_F(ModificationTest, AClosedYearWarnsAtSelectionAndSaveAndTheSaveGoesOn)
{
    record("1", {});
    // The year is closed and the bank marked as verified only after the movement has been posted.
    // The verification date, 1 April, is later than the movement's 5 March.
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1 WHERE AGE_CODGES = '0001'");
    db().exec("UPDATE ANTIPMOV SET ATI_DTVER = '2026-04-01' WHERE ATI_TIPMOV = '100'");
    const Modification::Selection s = Modification::select(db(), "1");
    // The size is asserted, not just expected, because the next lines index into the list. The
    // order is part of the contract: closed year first, then the verified bank.
    ASSERT_EQ(s.warnings.size(), 2u);
    EXPECT_EQ(s.warnings[0].message, "GESTIONE CHIUSA!");
    EXPECT_EQ(s.warnings[1].message, "Conto verificato al 01/04/2026");
    EXPECT_EQ(messageOf(Modification::closedYear(db(), s.movement)), "GESTIONE CHIUSA!");
    ChangeInput in = shown();
    in.amount = "150,00";
    // Warnings are kept apart from refusals. Neither the closed year nor the verified bank stops
    // the save, and the new amount is written.
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    EXPECT_DOUBLE_EQ(value("SELECT AMO_IMPORTO FROM ANMOVIME").toDouble(), 150.0);
}

TEST_F(ModificationTest, APlainChangeMovesTheTotals)
{
    struct Case {
        const char *name;
        std::function<void(ChangeInput &)> change;
        // Expected totals as "debit|credit|balance" for 10/001, 10/002, account 10, 20/001 and
        // account 20. An account row carries the sum of its sub-accounts and must move with them.
        const char *sub10, *sub10b, *account10, *sub20, *account20;
    };
    // A change takes the old amount off its old place and puts the new one on its new place.
    // Moving 100 from 10/001 to 10/002 leaves account 10 at 100|0|100, while moving it to 20/001
    // as 120 in credit empties account 10 and gives 0|120|120 on 20. "1.234,50" also shows that
    // the dot groups thousands and the comma marks decimals.
    const Case cases[] = {
        {"amount", [](ChangeInput &in) { in.amount = "1.234,50"; }, "1234.5|0|1234.5", "0|0|0", "1234.5|0|1234.5", "0|0|0", "0|0|0"},
        {"side", [](ChangeInput &in) { in.debit = false; }, "0|100|-100", "0|0|0", "0|100|-100", "0|0|0", "0|0|0"},
        {"sub-account", [](ChangeInput &in) { in.subAccount = "002"; }, "0|0|0", "100|0|100", "100|0|100", "0|0|0", "0|0|0"},
        {"account, side and amount",
         [](ChangeInput &in) {
             in.account = "20";
             in.subAccount = "001";
             in.debit = false;
             in.amount = "120";
         },
         "0|0|0", "0|0|0", "0|0|0", "0|120|120", "0|120|120"},
        {"texts only", [](ChangeInput &in) { in.causale = "L'ACQUA"; }, "100|0|100", "0|0|0", "100|0|100", "0|0|0", "0|0|0"},
    };
    for (const Case &c : cases) {
        // Each case reuses number 1 and expects totals counted from zero. Deleting the movement in
        // SQL does not take its amount off the chart, so the totals are reset by hand.
        db().exec("DELETE FROM ANMOVIME");
        db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 0, ACN_IMPORTOA = 0, ACN_SALDO = 0");
        record("1", {});
        ChangeInput in = shown();
        c.change(in);
        EXPECT_EQ(saveAs("1", in), "Modificato movimento 1") << c.name;
        EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), c.sub10) << c.name;
        EXPECT_EQ(chartTotals(db(), "0001", "10", "002"), c.sub10b) << c.name;
        EXPECT_EQ(chartTotals(db(), "0001", "10", ""), c.account10) << c.name;
        EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), c.sub20) << c.name;
        EXPECT_EQ(chartTotals(db(), "0001", "20", ""), c.account20) << c.name;
        // Independent of the expected strings: it lists the chart rows whose totals differ from
        // the sum of their movements, so an empty list means the posting is consistent.
        EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList()) << c.name;
    }
    // Only the row of the last case is left. The apostrophe arrives in the database intact, and an
    // empty note reads back as a single blank.
    EXPECT_EQ(rows("SELECT AMO_CAUSALE, AMO_NOTE, AMO_RIP FROM ANMOVIME"), QStringList{"L'ACQUA| |Z"});
}

TEST_F(ModificationTest, ThePlainSaveWritesEveryField)
{
    // The stored invoice date and total are there to show that a save in the Plain state leaves
    // them alone, even when that same save gives the movement a supplier.
    record("1", {{"AMO_CODFOR", ""}, {"AMO_DDFATT", QDate(2026, 1, 1)}, {"AMO_TOTFAT", 7.0}});
    ChangeInput in = shown();
    in.bank = "101";
    in.valueDate = "__/__/____";
    in.movementDate = "06/03/2026";
    in.supplier = "00001";
    in.note = "scale A";
    in.account = "20";
    in.subAccount = "001";
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    // The empty value date is accepted because 101 is a cash account, and it is stored as null.
    // AMO_RIP goes from Z to S because the movement leaves account 10, with its millesimal table,
    // for account 20.
    EXPECT_EQ(rows("SELECT AMO_DTMOV, IFNULL(AMO_DTVAL, 'null'), AMO_TIPMOV, AMO_CODFOR, AMO_CONTO, AMO_SOTTO, "
                   "AMO_NOTE, AMO_RIP, AMO_DDFATT, AMO_TOTFAT FROM ANMOVIME"),
              QStringList{"2026-03-06|null|101|00001|20|001|scale A|S|2026-01-01|7"});
}

TEST_F(ModificationTest, ThePlainChecksRefuseInTheirOrder)
{
    record("1", {});
    struct Case {
        std::function<void(ChangeInput &)> change;
        const char *message;
    };
    // Every case starts from valid input and spoils one rule. "0,004" is refused like zero because
    // it is less than half a cent, while "-5" and a lone "-" get different messages, one for the
    // sign and one for text that is no number. The lower-case "rit maggio" is refused on 002,
    // where "RIT maggio" passes below.
    const Case cases[] = {
        {[](ChangeInput &in) { in.bank.clear(); }, "Selezionare banca / cassa!"},
        {[](ChangeInput &in) { in.movementDate = "__/__/____"; }, "Inserire Data movimento!"},
        {[](ChangeInput &in) { in.causale.clear(); }, "Selezionare la Causale!"},
        {[](ChangeInput &in) { in.bank = "002"; in.causale = "rit maggio"; }, "Non è una ritenuta: scegliere un'altra Banca/Cassa!"},
        {[](ChangeInput &in) { in.valueDate = "__/__/____"; }, "Inserire Data valuta"},
        {[](ChangeInput &in) { in.subAccount.clear(); }, "Selezionare il Codice conto!"},
        {[](ChangeInput &in) { in.amount = "0"; }, "Inserire importo movimento"},
        {[](ChangeInput &in) { in.amount = ""; }, "Inserire importo movimento"},
        {[](ChangeInput &in) { in.amount = "0,004"; }, "Inserire importo movimento"},
        {[](ChangeInput &in) { in.amount = "-5"; }, "Importo negativo: inserire l'importo senza segno e scegliere Dare o Avere!"},
        {[](ChangeInput &in) { in.amount = "-"; }, "Errore nella digitazione del campo numerico!"},
    };
    for (const Case &c : cases) {
        ChangeInput in = shown();
        c.change(in);
        EXPECT_EQ(saveAs("1", in), c.message);
    }
    // A cash account needs no value date; "002" takes a withholding causale.
    ChangeInput in = shown();
    in.bank = "101";
    in.valueDate = "__/__/____";
    EXPECT_FALSE(Modification::check(db(), selected("1"), in));
    in.bank = "002";
    in.causale = "RIT maggio";
    EXPECT_FALSE(Modification::check(db(), selected("1"), in));
    // Neither the refused saves nor the bare checks may touch the totals, so the posted 100 is
    // still there.
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "100|0|100");
}

// Every date box a supplier's movement writes, with every date of the table: a date that is none is
// refused with "Data non corretta !" naming its box, and the movement stays as it was.
TEST_F(ModificationTest, EveryDateBoxRefusesWhatIsNoDate)
{
    // A movement with supplier 00001 is used because its save writes the invoice date too, so all
    // three boxes can be tested on one row.
    record("1", {{"AMO_CODFOR", "00001"}, {"AMO_DDFATT", QDate(2026, 2, 1)}, {"AMO_TOTFAT", 100.0}});
    const struct {
        // A pointer to member lets one loop fill a different box each time. The field number is
        // the box a refusal must name, and the column is where an accepted date must end up.
        QString ChangeInput::*text;
        int field;
        const char *column;
    } boxes[] = {{&ChangeInput::invoiceDate, 0, "AMO_DDFATT"},
                 {&ChangeInput::movementDate, 1, "AMO_DTMOV"},
                 {&ChangeInput::valueDate, 2, "AMO_DTVAL"}};
    for (const auto &box : boxes) {
        for (const DateCase &c : dateCases()) {
            // Taken anew for each date, since accepted dates are saved and change the row for the
            // cases that follow.
            const QString before = rows("SELECT * FROM ANMOVIME").join(QLatin1Char(';'));
            ChangeInput in = shown();
            in.supplier = "00001";
            in.invoiceDate = "01/02/2026";
            in.invoiceTotal = "100,00";
            in.*box.text = c.typed;
            // Selected inside the loop for the same reason: after a save, an earlier snapshot
            // would no longer match the row and the next save would be refused.
            const Modification::Selected m = selected("1");
            // Save runs only when the date was accepted. The stored column is then compared with
            // the date the table expects.
            if (expectDateAnswer(c, Modification::check(db(), m, in), box.field)) {
                Modification::save(db(), m, in, true);
                EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM ANMOVIME").arg(QLatin1String(box.column))).toDate(),
                          c.date) << c.typed.toStdString();
            }
            if (c.kind != DateCase::Valid)
                EXPECT_EQ(rows("SELECT * FROM ANMOVIME").join(QLatin1Char(';')), before) << c.typed.toStdString();
        }
    }
}

TEST_F(ModificationTest, TheSupplierSaveWritesTheInvoiceDateAndTotal)
{
    record("1", {{"AMO_CODFOR", "00001"}, {"AMO_DDFATT", QDate(2026, 2, 1)}, {"AMO_TOTFAT", 100.0}});
    // The rest of the test depends on this state, since in the Plain state the invoice date would
    // be neither required nor written.
    ASSERT_EQ(selected("1").state, State::Supplier);
    ChangeInput in = shown();
    in.supplier = "00001";
    in.invoiceDate = "__/__/____";
    in.invoiceTotal = "100,00";
    EXPECT_EQ(saveAs("1", in), "Inserire Data fattura!");
    in.invoiceDate = "02/02/2026";
    // The invoice total follows the same sign rule as the amount and gives the same message.
    in.invoiceTotal = "-1";
    EXPECT_EQ(saveAs("1", in), "Importo negativo: inserire l'importo senza segno e scegliere Dare o Avere!");
    in.invoiceTotal = "120,00";
    in.amount = "120,00";
    in.bank.clear();  // a bank or supplier the list did not offer keeps the movement's own
    in.supplier.clear();
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    // Bank 100 and supplier 00001 survive the emptied boxes. In the Plain state an empty bank is
    // refused instead.
    EXPECT_EQ(rows("SELECT AMO_DDFATT, AMO_TOTFAT, AMO_IMPORTO, AMO_TIPMOV, AMO_CODFOR FROM ANMOVIME"),
              QStringList{"2026-02-02|120|120|100|00001"});
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(ModificationTest, AllocationRowsFollowTheAccountOrGoAfterTheQuestion)
{
    // Clears first so it can be called twice, then gives two units 50 each, together the
    // movement's 100.
    const auto allocate = [&] {
        db().exec("DELETE FROM ANSPERS");
        for (const char *unit : {"0001", "0002"})
            estate().row("ANSPERS", {{"ASS_CODMOV", "      1"}, {"ASS_CODGES", "0001"}, {"ASS_CODINT", unit},
                                     {"ASS_CONTO", "20"}, {"ASS_SOTTO", "001"}, {"ASS_IMPORTO", 50.0}});
    };
    // Sub-account 002 is added after the selection: the rows are not part of the movement's state.
    record("1", {{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_RIP", "S"}});
    const Modification::Selected m = selected("1");
    allocate();
    estate().finalRow("0001", "20", "002", "ALTRO", "A");
    ChangeInput in = shown();
    in.account = "20";
    in.subAccount = "002";
    EXPECT_FALSE(Modification::asksAllocation(db(), m, in));
    // The last argument is the answer to the allocation question. False is enough here because the
    // move from 20/001 to 20/002 raises no question; the rows simply follow to the new
    // sub-account.
    EXPECT_EQ(Modification::save(db(), m, in, false).message, "Modificato movimento 1");
    EXPECT_EQ(rows("SELECT ASS_CONTO || ASS_SOTTO FROM ANSPERS"), (QStringList{"20002", "20002"}));

    // To an account with a millesimal table: asked first; without the Yes nothing is written.
    db().exec("DELETE FROM ANSPERS");
    // A second selection is needed since the save has just changed the movement. The rows are
    // deleted before it and put back after it, so the state is Plain again. They are put back
    // under 001 although the movement is now on 002, so their later removal cannot depend on a
    // matching sub-account.
    const Modification::Selected again = selected("1");
    allocate();
    in.account = "10";
    in.subAccount = "001";
    EXPECT_TRUE(Modification::asksAllocation(db(), again, in));
    // Save enforces the answer itself and does not rely on the caller having asked. Rows and
    // account stay as they were, which is why the same selection can be saved again with true.
    EXPECT_TRUE(Modification::save(db(), again, in, false).refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 2);
    EXPECT_EQ(value("SELECT AMO_CONTO FROM ANMOVIME").toString(), "20");
    EXPECT_EQ(Modification::save(db(), again, in, true).message, "Modificato movimento 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 0);
    EXPECT_EQ(value("SELECT AMO_RIP FROM ANMOVIME").toString(), "Z");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(ModificationTest, AChangeMadeMeanwhileIsNeverOverwritten)
{
    record("1", {});
    const Modification::Selected m = selected("1");
    // Another workstation doubles the amount and posts the difference.
    db().exec("UPDATE ANMOVIME SET AMO_IMPORTO = 200");
    // Both the account row, with its empty sub-account, and row 001 are raised to 200, so the
    // chart agrees with the changed movement before the save is tried.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 200, ACN_SALDO = 200 WHERE ACN_CONTO = '10' AND ACN_SOTTO IN ('', '001')");
    ChangeInput in = shown();
    in.amount = "150";
    const Modification::Saved saved = Modification::save(db(), m, in, true);
    // The snapshot still says 100 while the row says 200. Posting the difference from 100 to 150
    // would bring the totals to 250 beside a movement of 150, so the save has to refuse and leave
    // both at 200.
    ASSERT_TRUE(saved.refusal);
    EXPECT_DOUBLE_EQ(value("SELECT AMO_IMPORTO FROM ANMOVIME").toDouble(), 200.0);
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
    // Selected again, the save goes through from the new values.
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    EXPECT_EQ(chartTotals(db(), "0001", "10", ""), "150|0|150");
}

TEST_F(ModificationTest, TheLinesPointingToTheMovementFollowItsCausale)
{
    // A supplier's movement that others point to, and a payment whose withholding is found through
    // the invoice it points to, not by the number below it.
    record("10", {{"AMO_CODFOR", "00001"}, {"AMO_DDFATT", QDate(2026, 3, 1)}, {"AMO_TOTFAT", 100.0}});
    // What decides is the prefix. "RIT " and "CONTRO " are kept and the rest is replaced by the
    // new causale, even though "VECCHIA" was not the old causale of movement 10. "ALTRO" has no
    // such prefix and stays.
    record("11", {{"AMO_PUNT", "     10"}, {"AMO_CAUSALE", "RIT VECCHIA"}, {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}});
    record("12", {{"AMO_PUNT", "     10"}, {"AMO_CAUSALE", "ALTRO"}, {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}});
    record("13", {{"AMO_PUNT", "     10"}, {"AMO_CAUSALE", "CONTRO VECCHIA"}, {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}});
    ChangeInput in = shown();
    in.supplier = "00001";
    in.invoiceDate = "01/03/2026";
    in.invoiceTotal = "100";
    in.causale = "NUOVA";
    EXPECT_EQ(saveAs("10", in), "Modificato movimento 10");
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV) || ' ' || AMO_CAUSALE FROM ANMOVIME ORDER BY 1"),
              (QStringList{"10 NUOVA", "11 RIT NUOVA", "12 ALTRO", "13 CONTRO NUOVA"}));

    // The payment line: the movement numbered one below is on '002' but belongs to nobody.
    db().exec("DELETE FROM ANMOVIME");
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 0, ACN_IMPORTOA = 0, ACN_SALDO = 0");
    // Number 30 is not recorded; it serves only as the common pointer that links 20, 23 and 24.
    // Movement 22 is on 002 too but points to nothing.
    record("20", {{"AMO_PUNT", "     30"}, {"AMO_TIPMOV", "002"}, {"AMO_CAUSALE", "RIT FATTURA"}});
    record("22", {{"AMO_TIPMOV", "002"}, {"AMO_CAUSALE", "RIT ALTRA"}});
    record("23", {{"AMO_PUNT", "     30"}, {"AMO_CODFOR", "00000"}, {"AMO_CAUSALE", "PAG FATTURA"}});
    ASSERT_EQ(selected("23").state, State::Allocated);
    // A plain movement moved to "PAG ": the derived lines are its own, its siblings are the invoice's.
    record("24", {{"AMO_PUNT", "     30"}, {"AMO_CAUSALE", "ALTRO"}});
    // With a pointer and a null supplier the movement is Plain, where "00000" makes 23 Allocated.
    db().exec("UPDATE ANMOVIME SET AMO_CODFOR = NULL WHERE AMO_CODMOV = '     24'");
    ChangeInput pay = shown();
    pay.causale = "PAG FATTURA";
    pay.movementDate = "20/12/2026";
    ASSERT_EQ(selected("24").state, State::Plain);
    EXPECT_EQ(saveAs("24", pay), "Modificato movimento 24");
    // Paying on 20 December dates the withholding on 16 January, so the step to the next month
    // also has to carry the year. Only movement 20, which shares the pointer, is changed; 22 keeps
    // its dates.
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV), AMO_DTMOV, AMO_DTVAL FROM ANMOVIME WHERE AMO_TIPMOV = '002' ORDER BY 1"),
              (QStringList{"20|2027-01-16|2027-01-16", "22|2026-03-05|2026-03-05"}));
}

}  // namespace

namespace {

// Extends the fixture with movements that belong together, so that saving one must update its
// lines and leave unrelated neighbours alone.
class ModificationKindsTest : public ModificationTest {
protected:
    // A supplier invoice as the entry writes it, with another workstation's movement numbered in between.
    void invoice()
    {
        // Movements 7, 9 and 12 point to invoice 10. On account "$" the 200 and 800 in debit
        // balance the 1000 in credit, so the set leaves nothing there.
        const QVariantMap common{{"AMO_CODFOR", "00002"}, {"AMO_PUNT", "     10"}, {"AMO_CONTO", "$"},
                                 {"AMO_SOTTO", "00"}, {"AMO_DDFATT", QDate(2026, 3, 1)}};
        // The four rows start as equal copies, and insert() then replaces values for keys they
        // share. That is how the invoice itself loses the pointer and gets account 10/001.
        QVariantMap w = common, p = common, i = common, c = common;
        w.insert({{"AMO_TIPMOV", "002"}, {"AMO_CAUSALE", "RIT FATTURA 7"}, {"AMO_IMPORTO", 200.0}});
        record("7", w);
        // Movements 8 and 11 carry no pointer. They sit between the invoice's own lines so that
        // code going by neighbouring numbers would change the wrong row.
        record("8", {{"AMO_TIPMOV", "002"}, {"AMO_CAUSALE", "RIT ALTRO"}});
        p.insert({{"AMO_CAUSALE", "PAG FATTURA 7"}, {"AMO_IMPORTO", 800.0}});
        record("9", p);
        i.insert({{"AMO_PUNT", ""}, {"AMO_TIPMOV", "001"}, {"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"},
                  {"AMO_CAUSALE", "FATTURA 7"}, {"AMO_IMPORTO", 1000.0}, {"AMO_DTVAL", QVariant()}});
        record("10", i);
        record("11", {{"AMO_CAUSALE", "ALTRO"}});
        c.insert({{"AMO_CODFOR", ""}, {"AMO_TIPMOV", "001"}, {"AMO_CAUSALE", "CONTRO FATTURA 7"}, {"AMO_DAAV", "A"},
                  {"AMO_IMPORTO", 1000.0}, {"AMO_DTVAL", QVariant()}});
        record("12", c);
    }

    ChangeInput as(const QString &number)
    {
        // Fills the input from the stored row, so a test edits only what it is about. Amount and
        // invoice total are not filled, so a Plain movement would be refused for its missing
        // amount; the kinds tested here save without them.
        const Modification::Selected m = selected(number);
        ChangeInput in;
        in.bank = m.text("AMO_TIPMOV");
        in.account = m.text("AMO_CONTO");
        in.subAccount = m.text("AMO_SOTTO");
        in.supplier = m.text("AMO_CODFOR");
        in.causale = m.text("AMO_CAUSALE");
        in.note = m.text("AMO_NOTE");
        in.debit = m.text("AMO_DAAV") == "D";
        // An invalid or null date becomes the empty mask, as a window would show it. The movement
        // date has no such fallback and must be set.
        in.invoiceDate = m.date("AMO_DDFATT").isValid() ? m.date("AMO_DDFATT").toString("dd/MM/yyyy") : "__/__/____";
        in.movementDate = m.date("AMO_DTMOV").toString("dd/MM/yyyy");
        in.valueDate = m.date("AMO_DTVAL").isValid() ? m.date("AMO_DTVAL").toString("dd/MM/yyyy") : "__/__/____";
        return in;
    }

    QStringList movements()
    {
        // Adding 0 sorts by number, so 7 comes before 10; sorting the trimmed text would put 10
        // first.
        return rows("SELECT TRIM(AMO_CODMOV), AMO_CAUSALE, AMO_DTMOV, IFNULL(AMO_DDFATT, ''), AMO_CONTO || '/' || AMO_SOTTO "
                    "FROM ANMOVIME ORDER BY 0 + AMO_CODMOV");
    }
};

TEST_F(ModificationKindsTest, AnInvoiceTakesItsLinesAlongAndMovesItsTotals)
{
    invoice();
    // Indexed from movement 7, so kinds[3] is the invoice, 10. The two Plain entries are the
    // unrelated movements 8 and 11.
    const State kinds[] = {State::InvoiceLine, State::Plain, State::InvoiceLine, State::Invoice, State::Plain, State::Clearing};
    for (int n = 7; n <= 12; ++n)
        EXPECT_EQ(selected(QString::number(n)).state, kinds[n - 7]) << n;

    ChangeInput in = as("10");
    in.causale = "FATTURA 8";
    in.account = "10";
    in.subAccount = "002";
    in.movementDate = "06/03/2026";
    in.invoiceDate = "__/__/____";  // an emptied invoice date keeps the stored one
    EXPECT_EQ(saveAs("10", in), "Modificato movimento 10");
    // The new causale reaches 7, 9 and 12 behind their prefixes. The new movement date reaches
    // only the counter movement 12, while withholding and payment keep their own dates. Movements
    // 8 and 11 are unchanged.
    EXPECT_EQ(movements(), (QStringList{"7|RIT FATTURA 8|2026-03-05|2026-03-01|$/00",
                                        "8|RIT ALTRO|2026-03-05||10/001",
                                        "9|PAG FATTURA 8|2026-03-05|2026-03-01|$/00",
                                        "10|FATTURA 8|2026-03-06|2026-03-01|10/002",
                                        "11|ALTRO|2026-03-05||10/001",
                                        "12|CONTRO FATTURA 8|2026-03-06|2026-03-01|$/00"}));
    // The whole 1000 moves to 10/002, while the 100 each of movements 8 and 11 stays on 10/001.
    EXPECT_EQ(chartTotals(db(), "0001", "10", "002"), "1000|0|1000");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());

    // The counter movement: only its texts, written back as they are.
    EXPECT_EQ(saveAs("12", as("12")), "Modificato movimento 12");
    EXPECT_EQ(value("SELECT AMO_CAUSALE FROM ANMOVIME WHERE AMO_CODMOV = '     12'").toString(), "CONTRO FATTURA 8");
}

TEST_F(ModificationKindsTest, APaymentLineDatesItsOwnWithholding)
{
    invoice();
    ChangeInput in = as("9");
    in.invoiceDate = "__/__/____";
    // A payment line must have an invoice date, whereas the invoice in the test above keeps its
    // stored one when the box is emptied.
    EXPECT_EQ(saveAs("9", in), "Inserire Data fattura!");
    in.invoiceDate = "02/03/2026";
    in.movementDate = "20/12/2026";
    in.bank = "101";
    in.valueDate = "__/__/____";
    EXPECT_EQ(saveAs("9", in), "Modificato movimento 9");
    // Movement 8, numbered right below the payment, is another workstation's: it stays as it was.
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV), AMO_DTMOV, AMO_DTVAL, IFNULL(AMO_DDFATT, '') FROM ANMOVIME "
                   "WHERE AMO_TIPMOV = '002' ORDER BY 1"),
              (QStringList{"7|2027-01-16|2027-01-16|2026-03-02", "8|2026-03-05|2026-03-05|"}));
    // The payment takes the new bank but stays on account "$".
    EXPECT_EQ(rows("SELECT AMO_TIPMOV, AMO_RIP, AMO_CONTO FROM ANMOVIME WHERE AMO_CODMOV = '      9'"),
              QStringList{"101|Z|$"});
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(ModificationKindsTest, AnAllocatedMovementFollowsItsSubAccountWithItsTotals)
{
    // The movement is in credit, so the attempt below to change the side to debit would show in
    // the stored row and in the totals.
    record("1", {{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_RIP", "S"}, {"AMO_DAAV", "A"}});
    estate().finalRow("0001", "20", "002", "ALTRO", "A");
    estate().row("ANSPERS", {{"ASS_CODMOV", "      1"}, {"ASS_CODGES", "0001"}, {"ASS_CODINT", "0001"},
                             {"ASS_CONTO", "20"}, {"ASS_SOTTO", "001"}, {"ASS_IMPORTO", 100.0}});
    ASSERT_EQ(selected("1").state, State::Allocated);
    ChangeInput in = as("1");
    in.subAccount = "002";
    in.amount = "999";  // locked: never written
    in.debit = true;
    EXPECT_FALSE(Modification::asksAllocation(db(), selected("1"), in));
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    // The sub-account is changed, but amount and side are not taken from the input in the
    // Allocated state.
    EXPECT_EQ(rows("SELECT AMO_CONTO, AMO_SOTTO, AMO_RIP, AMO_IMPORTO, AMO_DAAV FROM ANMOVIME"), QStringList{"20|002|S|100|A"});
    EXPECT_EQ(rows("SELECT ASS_CONTO || ASS_SOTTO FROM ANSPERS"), QStringList{"20002"});
    EXPECT_EQ(chartTotals(db(), "0001", "20", "002"), "0|100|100");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());

    // To an account with a millesimal table the question comes first.
    in = as("1");
    in.account = "10";
    in.subAccount = "001";
    EXPECT_TRUE(Modification::asksAllocation(db(), selected("1"), in));
    // saveAs() answers Yes, so the allocation rows are deleted and the movement is marked Z, as
    // for a direct posting to account 10.
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 0);
    EXPECT_EQ(value("SELECT AMO_RIP FROM ANMOVIME").toString(), "Z");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(ModificationKindsTest, AnOwnersPaymentAndASplitTakeTheirLinesAlong)
{
    // Inserts the row directly and does not go through record(), so this test makes no statement
    // about totals. Fields from the caller replace the defaults of the same name.
    const auto put = [&](const QString &number, const QVariantMap &fields) {
        QVariantMap row{{"AMO_CODMOV", Movements::storedNumber(number)}, {"AMO_CODGES", "0001"}, {"AMO_TIPMOV", "100"},
                        {"AMO_DTMOV", QDate(2026, 3, 5)}, {"AMO_DTVAL", QDate(2026, 3, 5)}, {"AMO_IMPORTO", 50.0}};
        row.insert(fields);
        Movements::insert(db(), row);
    };
    put("1", {{"AMO_CONTO", "xy"}, {"AMO_CAUSALE", "ROSSI MARIO"}});
    put("2", {{"AMO_CONTO", "ZZ"}, {"AMO_SOTTO", "001"}, {"AMO_PUNT", "      1"}, {"AMO_CAUSALE", "ROSSI MARIO"}});
    estate().row("ANPAGAM", {{"APA_CODMOV", "      2"}, {"APA_DTPAGA", "2026-03-05"}});
    ASSERT_EQ(selected("1").state, State::Payment);
    ChangeInput in = as("1");
    // Bank 002 is refused because the causale does not start as a withholding; the rule holds for
    // this state as well as for a Plain movement.
    in.bank = "002";
    EXPECT_EQ(saveAs("1", in), "Non è una ritenuta: scegliere un'altra Banca/Cassa!");
    in.bank = "101";
    in.movementDate = "07/03/2026";
    in.valueDate = "__/__/____";
    EXPECT_EQ(saveAs("1", in), "Modificato movimento 1");
    EXPECT_EQ(rows("SELECT AMO_TIPMOV, AMO_DTMOV, IFNULL(AMO_DTVAL, '') FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"101|2026-03-07|", "101|2026-03-07|"}));
    EXPECT_EQ(value("SELECT APA_DTPAGA FROM ANPAGAM").toString(), "2026-03-07");

    put("3", {{"AMO_CONTO", "%"}, {"AMO_CAUSALE", "LUCE"}});
    // The line has bank 101 while its parent has 100, to show that saving a split leaves the bank
    // of its lines alone.
    put("4", {{"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"}, {"AMO_PUNT", "      3"}, {"AMO_CAUSALE", "LUCE"}, {"AMO_TIPMOV", "101"}});
    put("5", {{"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}, {"AMO_PUNT", "      3"}, {"AMO_CAUSALE", "RIT LUCE"}});
    in = as("3");
    ASSERT_EQ(selected("3").state, State::Split);
    in.causale = "";
    EXPECT_EQ(saveAs("3", in), "Selezionare la Causale!");
    in.causale = "LUCE SCALE";
    in.movementDate = "08/03/2026";
    EXPECT_EQ(saveAs("3", in), "Modificato movimento 3");
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV), AMO_CAUSALE, AMO_DTMOV, AMO_NOTE, AMO_TIPMOV FROM ANMOVIME "
                   "WHERE AMO_CODMOV > '      2' ORDER BY 1"),
              (QStringList{"3|LUCE SCALE|2026-03-08| |100", "4|LUCE SCALE|2026-03-08| |101",
                           "5|RIT LUCE SCALE|2026-03-05||100"}));
}

}  // namespace
