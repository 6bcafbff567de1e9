/*
 * Runs the movement prints against the estate of PrintEstate. A request goes through check for its
 * dates and layout, and fill then writes the lines to TMPMOVSTA and the movements carried from
 * before the period to TMPMOVSTAR. Cash, bank and invoice prints begin with an opening row that
 * sums the carried movements; the movements print has none. Each fill replaces the rows of the one
 * before, so a test can print several times over the same movements.
 */
#include "printestate.h"

#include "platform/database.h"

using MovementPrint::fill;

namespace {

// The underscore keeps the fixture's name apart from MovementPrint, whose check, fill and title
// the tests call.
class MovementPrint_ : public PrintEstate {};

}  // namespace

TEST_F(MovementPrint_, ChecksDatesAndLayoutBeforeAnythingIsWritten)
{
    struct Case {
        const char *start;
        const char *end;
        const char *layout;
        const char *message;  // empty: accepted
        // The date a refusal points at: 0 for the start, 1 for the end, -1 when it concerns
        // neither.
        int field;
    };
    // 29/02/2004 is a real day, 2004 being a leap year, so that case is refused for its order and
    // not as a bad date; 31/04 does not exist. Equal dates are accepted although the message
    // speaks of a later one. A missing layout is refused with or without dates.
    const Case cases[] = {
        {"01/03/2004", "__/__/____", "D", "Selezionare entrambe le date!", 0},
        {"__/__/____", "31/03/2004", "D", "Selezionare entrambe le date!", 0},
        {"01/03/2004", "29/02/2004", "D", "La data finale deve essere maggiore di quella iniziale!", 1},
        {"31/04/2004", "30/05/2004", "D", "Data non corretta !", 0},
        {"01/04/2004", "31/04/2004", "D", "Data non corretta !", 1},
        {"01/03/2004", "01/03/2004", "", "Selezione - raggruppamento non previsto!", -1},
        {"__/__/____", "__/__/____", "", "Selezione - raggruppamento non previsto!", -1},
        {"01/03/2004", "01/03/2004", "D", "", -1},
        {"01/03/04__", "31/03/2004", "D", "", -1},  // a field left before its check: the year completed
        {"__/__/____", "__/__/____", "D", "", -1},
    };
    for (const Case &c : cases) {
        PrintRequest r = request(PrintKind::Cash, QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        r.layout = QString::fromLatin1(c.layout);
        const auto refusal = MovementPrint::check(r);
        EXPECT_EQ(messageOf(refusal), QString::fromUtf8(c.message)) << c.start << " " << c.end;
        if (refusal) {
            // Compared only when there is a refusal, since an accepted request has nothing to
            // dereference.
            EXPECT_EQ(refusal->field, c.field) << c.start << " " << c.end;
        }
    }
}

TEST_F(MovementPrint_, OpeningRowIsTheDayBeforeTheStartWithTheEarlierSums)
{
    move("0000001", "0001", "004", "2004-02-29", "D", 100);
    move("0000002", "0004", "004", "2004-01-10", "A", 40);   // the supercondominium's year counts too
    move("0000003", "0001", "004", "2004-03-01", "A", 30);   // on the start date: a line, not carried
    move("0000004", "0003", "004", "2004-03-31", "D", 5);    // on the end date
    move("0000005", "0001", "004", "2004-04-01", "D", 7);    // after the period
    move("0000006", "0001", "002", "2004-01-05", "D", 900);  // another account
    // On account 004 only 0000001 and 0000002 lie before the start, so the opening row has 100 and
    // 40, kept as two sums and not netted. The day before 1 March is the 29th in a leap year.
    fill(db(), request(PrintKind::Cash, "01/03/2004", "31/03/2004"));
    EXPECT_EQ(printed(), (QStringList{"DAL 01/03/2004 AL 31/03/2004|     RIPORTO AL 29/02/2004||100|40",
                                      "DAL 01/03/2004 AL 31/03/2004|ROSSI|0000003|0|30",
                                      "DAL 01/03/2004 AL 31/03/2004|VERDI|0000004|5|0"}));
    // TMPMOVSTAR holds the movements behind the carried sums.
    EXPECT_EQ(rows("SELECT CODMOV FROM TMPMOVSTAR ORDER BY CODMOV"), (QStringList{"0000001", "0000002"}));

    // 01/01/2024 carries to 31/12/2023; with nothing earlier the sums are empty, not 0.
    fill(db(), request(PrintKind::Cash, "01/01/2024", "01/01/2024"));
    // All the cash movements now lie before the start: 100 + 5 + 7 = 112 and 40 + 30 = 70. The 900
    // is on account 002 and stays out.
    EXPECT_EQ(printed().value(0), "DAL 01/01/2024 AL 01/01/2024|     RIPORTO AL 31/12/2023||112|70");
    fill(db(), request(PrintKind::Cash, "01/01/2000", "31/12/2000"));
    EXPECT_EQ(rows("SELECT DESCRB, DARE IS NULL, AVERE IS NULL FROM TMPMOVSTA"),
              QStringList{"     RIPORTO AL 31/12/1999|1|1"});

    // A one-day period: that day's movements only.
    fill(db(), request(PrintKind::Cash, "01/03/2004", "01/03/2004"));
    EXPECT_EQ(codes(), QStringList{"0000003"});
}

TEST_F(MovementPrint_, WithoutDatesTheOpeningRowIsZeroAndEveryMovementIsALine)
{
    move("0000001", "0001", "004", "2004-02-29", "D", 100);
    move("0000002", "0004", "004", "2004-01-10", "A", 40);
    // This dated print carries 0000002 into TMPMOVSTAR, so the count of 0 below shows that the
    // next print clears the table and does not merely leave it alone.
    fill(db(), request(PrintKind::Cash, "01/02/2004", "31/03/2004"));
    fill(db(), request(PrintKind::Cash));
    // Without dates the sums are a real 0, unlike a dated print with nothing earlier, where they
    // are NULL; PERIODO is empty as well.
    EXPECT_EQ(printed(), (QStringList{"|     RIPORTO||0|0", "|ROSSI|0000001|100|0", "|GRANDE|0000002|0|40"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTAR"), 0);
}

TEST_F(MovementPrint_, OneOwnerAndOneYearLimitTheLinesAndTheOpeningBalance)
{
    move("0000001", "0002", "004", "2003-06-01", "D", 10);  // ROSSI, earlier year
    move("0000002", "0001", "004", "2004-01-15", "D", 20);  // ROSSI, the year
    move("0000003", "0003", "004", "2004-01-15", "D", 40);  // VERDI
    move("0000004", "0001", "004", "2004-03-15", "A", 1);
    PrintRequest r = request(PrintKind::Cash, "01/03/2004", "31/03/2004");
    r.codcon = "001";
    fill(db(), r);  // all of ROSSI's years
    // The condominium alone spans its years, so 10 from 2003 and 20 from 2004 make 30; VERDI's 40
    // is left out.
    EXPECT_EQ(printed(), (QStringList{"DAL 01/03/2004 AL 31/03/2004|     RIPORTO AL 29/02/2004||30|0",
                                      "DAL 01/03/2004 AL 31/03/2004|ROSSI|0000004|0|1"}));
    r.codges = "0001";
    fill(db(), r);
    // Naming the year drops the 10, which belongs to year 0002.
    EXPECT_EQ(printed().value(0), "DAL 01/03/2004 AL 31/03/2004|     RIPORTO AL 29/02/2004||20|0");
    r = request(PrintKind::Cash);
    // Both condominiums belong to 01, yet choosing it does not bring in their movements.
    r.codsup = "01";
    fill(db(), r);
    EXPECT_TRUE(codes().isEmpty());  // the supercondominium's own year has no cash movement
}

TEST_F(MovementPrint_, EachPrintTakesOnlyItsOwnAccounts)
{
    move("0000001", "0001", "004", "2004-01-01", "D", 1);
    move("0000002", "0001", "002", "2004-01-01", "D", 1);
    move("0000003", "0001", "003", "2004-01-01", "D", 1);
    move("0000004", "0001", "100", "2004-01-01", "D", 1);
    move("0000005", "0004", "101", "2004-01-01", "D", 1);
    move("0000006", "0001", "102", "2004-01-01", "D", 1);
    move("0000007", "0001", "001", "2004-01-01", "D", 1);
    struct Case {
        PrintKind kind;
        const char *tipmov;
        QStringList codes;
    };
    const Case cases[] = {
        {PrintKind::Cash, "", {"0000001"}},
        {PrintKind::Withholdings, "", {"0000002"}},
        {PrintKind::Invoices, "", {"0000003"}},
        {PrintKind::Banks, "100", {"0000004"}},
        {PrintKind::Banks, "", {"0000004", "0000005"}},  // layout O: every bank account
        {PrintKind::Others, "102", {"0000006"}},
        {PrintKind::Movements, "", {"0000001", "0000002", "0000003", "0000004", "0000006", "0000007"}},
    };
    // Needed by the last case: the movements print lists a movement only when its account has its
    // own row in the year's chart. 0000005 is missing there because it belongs to the
    // supercondominium's year.
    estate().finalRow("0001", "10", "", "SPESE", "D");
    for (const Case &c : cases) {
        // The layout stays D even where a window would give another code; the kind and tipmov
        // decide which accounts are taken.
        PrintRequest r = request(c.kind);
        r.tipmov = QString::fromLatin1(c.tipmov);
        fill(db(), r);
        EXPECT_EQ(codes(), c.codes) << int(c.kind) << " " << c.tipmov;
    }
}

TEST_F(MovementPrint_, WithholdingsAndInvoicesFilterOnTheMovementsOwnCondominium)
{
    // A movement of ROSSI's year that names VERDI as its condominium.
    move("0000001", "0001", "004", "2004-01-01", "D", 1, {{"AMO_CODCON", "002"}});
    move("0000002", "0001", "002", "2004-01-01", "D", 1, {{"AMO_CODCON", "002"}});
    move("0000003", "0001", "003", "2004-01-01", "D", 1, {{"AMO_CODCON", "002"}});
    for (const char *codcon : {"001", "002"}) {
        for (PrintKind kind : {PrintKind::Cash, PrintKind::Withholdings, PrintKind::Invoices}) {
            PrintRequest r = request(kind);
            r.codcon = QString::fromLatin1(codcon);
            fill(db(), r);
            const bool byYear = kind == PrintKind::Cash;
            // The year belongs to 001 and the movements name 002. Cash goes by the year, so it
            // finds its line for 001; the other two go by the movement and find theirs for 002.
            // Cash with 002 is true == false, so no line is expected.
            const bool expected = byYear == (QLatin1String(codcon) == QLatin1String("001"));
            // The line says ROSSI even when 002 selected it: the printed name follows the year's
            // owner, not the movement's condominium.
            EXPECT_EQ(rows("SELECT DESCRB FROM TMPMOVSTA WHERE CODMOV IS NOT NULL"),
                      expected ? QStringList{"ROSSI"} : QStringList{})
                << codcon << " " << int(kind);
        }
    }
}

TEST_F(MovementPrint_, InvoicesWriteCreditsNegativeAndNameTheSupplier)
{
    move("0000001", "0001", "003", "2004-01-10", "A", 50, {{"AMO_CODFOR", "00001"}});
    move("0000002", "0001", "003", "2004-02-10", "A", 20, {{"AMO_CODFOR", "00002"}});
    move("0000003", "0001", "003", "2004-02-11", "D", 8, {{"AMO_CODFOR", ""}});
    move("0000004", "0001", "003", "2004-02-12", "A", 3, {{"AMO_CODFOR", "00000"}});
    move("0000005", "0001", "003", "2004-02-13", "A", 4, {{"AMO_CODFOR", QVariant()}});
    PrintRequest r = request(PrintKind::Invoices, "01/02/2004", "29/02/2004");
    r.layout = "F1";
    fill(db(), r);
    // RSOCF joins the supplier's two names with a blank, so a movement without a supplier shows a
    // lone blank. Credits turn negative in the opening sum and in the lines, while the debit of 8
    // keeps its sign.
    EXPECT_EQ(rows("SELECT DESCRB, DARE, AVERE, RSOCF FROM TMPMOVSTA ORDER BY rowid"),
              (QStringList{"     RIPORTO AL 31/01/2004|0|-50|", "ROSSI|0|-20|BIANCHI LUCA", "ROSSI|8|0| ",
                           "ROSSI|0|-3| ", "ROSSI|0|-4| "}));
    EXPECT_EQ(value("SELECT AVERE1 FROM TMPMOVSTAR").toDouble(), -50.0);

    // One supplier: its name, apostrophe and all, on the opening row.
    r.codfor = "00001";
    // The trailing blank matches how the lines show this supplier, who has no second name.
    r.supplierText = "D'ANGELO SRL ";
    fill(db(), r);
    // One row only: this supplier's single movement is from January and therefore carried.
    EXPECT_EQ(rows("SELECT DESCRB, DARE, AVERE, RSOCF FROM TMPMOVSTA"),
              QStringList{"     RIPORTO AL 31/01/2004|0|-50|D'ANGELO SRL "});
    fill(db(), request(PrintKind::Invoices));
    EXPECT_EQ(value("SELECT RSOCF FROM TMPMOVSTA WHERE CODMOV = '0000001'").toString(), "D'ANGELO SRL ");

    // The blank entry takes "00000" only; "Senza fornitore" every movement without a supplier.
    r = request(PrintKind::Invoices);
    r.codfor = "00000";
    fill(db(), r);
    EXPECT_EQ(codes(), QStringList{"0000004"});
    r.codfor.clear();
    // A missing supplier takes three forms in AMO_CODFOR: empty, 00000 and NULL, which are
    // 0000003, 0000004 and 0000005. codfor is cleared so that this flag alone selects.
    r.withoutSupplier = true;
    fill(db(), r);
    EXPECT_EQ(codes(), (QStringList{"0000003", "0000004", "0000005"}));
}

TEST_F(MovementPrint_, BankOpeningRowNamesTheChosenAccount)
{
    // Movement date before the period, value date inside it: the print must carry this movement
    // and not list it.
    move("0000001", "0001", "100", "2004-01-10", "D", 50, {{"AMO_DTVAL", "2004-03-05"}});
    move("0000002", "0004", "100", "2004-03-10", "A", 20);
    move("0000003", "0003", "101", "2004-03-10", "D", 1);
    PrintRequest r = request(PrintKind::Banks, "01/03/2004", "31/03/2004");
    r.tipmov = "100";
    r.accountText = "Banca dell'Adriatico";
    fill(db(), r);
    // The value date in the period does not make a line: the movement date decides.
    EXPECT_EQ(rows("SELECT DESCRB, DESCRCC, DARE, AVERE, DTVAL, AMO_PUNT FROM TMPMOVSTA ORDER BY rowid"),
              (QStringList{"     RIPORTO AL 29/02/2004|Banca dell'Adriatico|50|0||",
                           "GRANDE|Banca dell'Adriatico|0|20|2004-03-10|"}));
    EXPECT_EQ(rows("SELECT DESCRB, DESCRCC, DTVAL FROM TMPMOVSTAR"),
              QStringList{"ROSSI|Banca dell'Adriatico|2004-03-05"});

    // A fresh request has no tipmov or accountText, so the print covers the bank accounts together
    // and its opening row names none.
    r = request(PrintKind::Banks, "01/03/2004", "31/03/2004");
    r.layout = "O";
    fill(db(), r);
    // BANCA DUE comes first although its code is higher and its movement was posted later for the
    // same day, so the rows follow neither account code nor posting order.
    EXPECT_EQ(rows("SELECT DESCRCC, DARE FROM TMPMOVSTA ORDER BY rowid"),
              (QStringList{"|50", "BANCA DUE|1", "Banca dell'Adriatico|0"}));
}

TEST_F(MovementPrint_, MovementsPrintNeedsTheAccountsOwnRowAndKeepsPeriodOffSupercondominiums)
{
    Estate e = estate();
    e.finalRow("0001", "10", "", "SPESE GENERALI", "D").finalRow("0001", "10", "001", "PULIZIA", "D");
    e.finalRow("0004", "10", "", "SPESE GRANDE", "D");
    move("0000001", "0001", "004", "2004-03-01", "D", 1);
    move("0000002", "0001", "004", "2004-03-02", "D", 2, {{"AMO_SOTTO", "002"}});  // no sub-account row
    move("0000003", "0001", "004", "2004-03-03", "D", 3, {{"AMO_CONTO", "20"}});   // no own row: left out
    move("0000004", "0004", "100", "2004-03-04", "A", 4);
    move("0000005", "0003", "004", "2004-03-04", "A", 5);                         // VERDI has no chart

    PrintRequest r = request(PrintKind::Movements, "01/03/2004", "31/03/2004");
    fill(db(), r);
    // 0000002 shows that a missing sub-account row only leaves DESCRC empty, whereas 0000003 is
    // dropped for want of the account's own row. 0000004 has its chart row but belongs to the
    // supercondominium, which this request does not ask for.
    EXPECT_EQ(rows("SELECT PERIODO, DESCRB, CODMOV, DESCRC, DESCRCC, ATI_DESCR, DARE FROM TMPMOVSTA ORDER BY CODMOV"),
              (QStringList{"DAL 01/03/2004 AL 31/03/2004|ROSSI|0000001|PULIZIA|SPESE GENERALI|CASSA|1",
                           "DAL 01/03/2004 AL 31/03/2004|ROSSI|0000002||SPESE GENERALI|CASSA|2"}));

    r.supercondominiums = true;
    r.codsup = "01";
    fill(db(), r);
    // PERIODO is empty here even though the request still has both dates, and the dates still
    // apply.
    EXPECT_EQ(rows("SELECT PERIODO, DESCRB, CODMOV, AVERE FROM TMPMOVSTA"), QStringList{"|GRANDE|0000004|4"});

    // The account's own row takes every sub-account; a sub-account only itself.
    r = request(PrintKind::Movements);
    r.codcon = "001";
    r.codges = "0001";
    r.conto = "10";
    r.sotto = "*";
    fill(db(), r);
    EXPECT_EQ(codes(), (QStringList{"0000001", "0000002"}));
    // Sub-account 002 has no chart row, but movements posted to it can still be selected.
    r.sotto = "002";
    fill(db(), r);
    EXPECT_EQ(codes(), QStringList{"0000002"});
}

TEST_F(MovementPrint_, AFailingStatementLeavesThePreviousPrintAndSaysWhichFailed)
{
    move("0000001", "0001", "004", "2004-01-01", "D", 1);
    fill(db(), request(PrintKind::Cash));
    const QStringList before = printed();
    // Makes a later print fail inside fill, after a complete one is already in the table.
    db().exec("DROP TABLE ANSUPER");
    try {
        fill(db(), request(PrintKind::Cash, "01/01/2004", "31/12/2004"));
        // Reached only if fill does not throw; FAIL then ends the test, and the comparison after
        // the catch is skipped.
        FAIL() << "the supercondominiums' statement should fail";
    } catch (const platform::DbError &e) {
        // The message has to name the table that the failing statement was filling.
        EXPECT_TRUE(e.message().contains("TMPMOVSTAR")) << e.message().toStdString();
    }
    // The first print had no dates, so a row left by the failed one would stand out by its period,
    // DAL 01/01/2004 AL 31/12/2004.
    EXPECT_EQ(printed(), before);
}

TEST_F(MovementPrint_, TemplateNamesAndTitles)
{
    PrintRequest r = request(PrintKind::Invoices);
    r.layout = "F5AN";
    // The name is put together from stMovsta, a letter for the kind (f for invoices, b for banks),
    // the layout code and a last letter for the currency: E with euro on, as a new request has it,
    // and L with it off.
    EXPECT_EQ(MovementPrint::templateName(r), "stMovstafF5ANE");
    r.euro = false;
    r.kind = PrintKind::Banks;
    r.layout = "D1";
    EXPECT_EQ(MovementPrint::templateName(r), "stMovstabD1L");
    EXPECT_EQ(MovementPrint::title(PrintKind::Withholdings), "Stampa movimenti");
    EXPECT_EQ(MovementPrint::title(PrintKind::Invoices), "Stampa movimenti");
    EXPECT_EQ(MovementPrint::title(PrintKind::Others), "Stampa conti altri");
}
