/*
 * Seeds a database, puts owner balances into TMPKONS and checks what Transfer::run makes of them,
 * first directly and then through the frmTRAVER36 window. A negative balance leaves on the last
 * day of the period and comes back the day after, as two pairs of movements in ANMOVIME with two
 * payments in ANPAGAM. The result is a variant: Done with what was moved, or Refusal with the
 * message to show. The tests read the tables back, because a run also advances the counter in
 * TBMOV and uses up the TMPKONS rows it handled.
 */
#include "tax_deductions/frmTRAVER36.h"
#include "tax_deductions/transfer.h"

#include "closing_final/rebuild.h"
#include "platform/clock.h"
#include "shell/globals.h"
#include "support/apptest.h"
#include "support/datecases.h"
#include "support/ledger.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Expected numbers, names and causes in the tests follow from the rows seeded here, so a change to
// SetUp changes the expected texts too.
class TransferTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        db().exec("UPDATE ANGEST SET AGE_TIPINT = 'A', AGE_DESCR = 'Detrazioni 2012' WHERE AGE_CODGES = '0001'");
        // With the counter at 41 the first movement posted is number 42. The other two columns
        // hold recognisable values, so a counter update that overwrote the whole row would show.
        db().exec("UPDATE TBMOV SET TBM_CTMOV = 41, TBM_CAUSALE = 'stored', TBM_IMPORTO = 7");
        // The doubled quote is the SQL escape for D'ANGELO. The apostrophe has to survive into the
        // movement text, which would fail if names were pasted into a statement unescaped.
        db().exec("UPDATE ANPERS SET APE_COGNOME = 'D''ANGELO', APE_NOME = 'MARIO' WHERE APE_CODPER = '00001'");
        // A NULL first name must not blank the whole text: the movement still reads "36% NERI ",
        // with the separating blank left at the end.
        db().exec("UPDATE ANPERS SET APE_NOME = NULL WHERE APE_CODPER = '00002'");
        db().exec("UPDATE ANINTER SET AIN_DESCB = 'INT 4' WHERE AIN_CODINT = '0004'");
        // Payments are expected under 000005, the cause entered with '001'. 000007, entered before
        // it with '002', must not be picked in its place.
        estate()
            .causeRow("000007", "0001", "002", 0)
            .cause("000005", "0001", "001", 0)
            .finalRow("0001", "ZZ", "", "VERSAMENTI", "A");
        // A movement of 900 already on ZZ/001 gives that account a history before the transfer. It
        // does not carry the 'Z' in AMO_RIP by which the tests select the transferred movements.
        estate().movement("0001", "ZZ", "001", {{"AMO_DAAV", "A"}, {"AMO_IMPORTO", 900.0}, {"AMO_TIPMOV", "001"},
                                                 {"AMO_DTMOV", "2012-03-01"}});
        // Comes after the movement is inserted, so that the stored totals agree with the movements
        // before a test starts. Otherwise the later comparison could fail for a reason that has
        // nothing to do with the transfer.
        RicalcolaTotaliConsuntivo(db(), "0001");
    }

    // The sign decides the outcome: below zero is an excess to move, above zero is money owed. The
    // year defaults to the one in choice(), so a row for another year has to name it.
    void balance(const QString &unit, const QVariant &owner, const QVariant &amount, const QString &year = "0001")
    {
        estate().row("TMPKONS", {{"TTP_CODGES", year}, {"TTP_CODINT", unit}, {"TTP_CODPER", owner},
                                 {"TTP_IMPORTO", amount}, {"TTP_CODCON", "001"}});
    }

    // The fields are the typed year, the first and last date as typed, and the code of the
    // management year, which selects the TMPKONS rows.
    static Transfer::Choice choice() { return {"2012", "01/01/2012", "31/12/2012", "0001"}; }
};

}  // namespace

TEST_F(TransferTest, MovesEachExcessPastTheEndOfThePeriod)
{
    balance("0001", "00001", -150.50);
    balance("0002", "00002", -20.004);  // to the cent
    balance("0003", "00003", 80);       // owes: passed over
    // Zero is no excess: nothing is posted for it.
    balance("0005", "00005", 0);
    balance("0004", "99999", -10);      // owner missing: kept and named
    balance("0001", "00001", -5, "0002");  // another year
    // Taken before the run, because the proof that the pairs cancel out is that this text is the
    // same afterwards.
    const QString totalsBefore = chartTotals(db(), "0001", "ZZ", "001");

    const auto outcome = Transfer::run(db(), choice());
    ASSERT_TRUE(std::holds_alternative<Transfer::Done>(outcome));
    const auto &done = std::get<Transfer::Done>(outcome);
    // Counts the balances moved, not the movements: 2 here, against eight rows in ANMOVIME.
    EXPECT_EQ(done.transferred, 2);
    EXPECT_EQ(Transfer::closingMessage(choice(), done),
              "Trasferimento versamenti eccedenti per l'anno 2012 effettuato!\n\n"
              "Non trasferiti, proprietario mancante in anagrafica: 0004 INT 4");

    // The balance of -150.50 takes numbers 42 to 45: 42 and 43 with -150.5 on 31 December, 44 and
    // 45 with +150.5 on 1 January. The second of a pair holds the number of the first in AMO_PUNT.
    // Numbers are padded with blanks to seven characters, so sorting them as text gives numeric
    // order.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_CODFOR, AMO_TIPMOV, AMO_DTMOV, "
                   "AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_NOTE, AMO_PUNT "
                   "FROM ANMOVIME WHERE AMO_RIP = 'Z' ORDER BY AMO_CODMOV"),
              (QStringList{
                  "     42|||0001||001|2012-12-31|2012-12-31|xy||36% D'ANGELO MARIO|-150.5|A|Z||",
                  "     43|||0001||001|2012-12-31|2012-12-31|ZZ|001|36% D'ANGELO MARIO|-150.5|A|Z||     42",
                  "     44|||0001||001|2013-01-01|2013-01-01|xy||36% D'ANGELO MARIO|150.5|A|Z||",
                  "     45|||0001||001|2013-01-01|2013-01-01|ZZ|001|36% D'ANGELO MARIO|150.5|A|Z||     44",
                  "     46|||0001||001|2012-12-31|2012-12-31|xy||36% NERI |-20|A|Z||",
                  "     47|||0001||001|2012-12-31|2012-12-31|ZZ|001|36% NERI |-20|A|Z||     46",
                  "     48|||0001||001|2013-01-01|2013-01-01|xy||36% NERI |20|A|Z||",
                  "     49|||0001||001|2013-01-01|2013-01-01|ZZ|001|36% NERI |20|A|Z||     48",
              }));
    // A pair yields one payment, tied to its ZZ/001 movement; hence 43, 45, 47 and 49 and not the
    // even numbers.
    EXPECT_EQ(rows("SELECT APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV, APA_IMPORTO, APA_DTPAGA "
                   "FROM ANPAGAM ORDER BY APA_CODMOV"),
              (QStringList{"0001|0001|00001|000005|     43|-150.5|2012-12-31", "0001|0001|00001|000005|     45|150.5|2013-01-01",
                           "0001|0002|00002|000005|     47|-20|2012-12-31", "0001|0002|00002|000005|     49|20|2013-01-01"}));
    // The counter moved on by the eight numbers and kept its stored defaults.
    EXPECT_EQ(rows("SELECT TBM_CTMOV, TBM_CAUSALE, TBM_IMPORTO FROM TBMOV"), QStringList{"49|stored|7"});
    // The rows that owed 80 or stood at zero are gone as well. What stays is the row without an
    // owner and the row of the other year.
    EXPECT_EQ(rows("SELECT TTP_CODGES, TTP_CODINT FROM TMPKONS ORDER BY TTP_CODGES"),
              (QStringList{"0001|0004", "0002|0001"}));
    // Each pair nets to nothing: the running totals stand, and agree with the movements.
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "001"), totalsBefore);
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());

    // The rows are consumed: a second run (or workstation) posts nothing more.
    const auto again = Transfer::run(db(), choice());
    // The row of 0004 is still in the table, but without an owner it does not count as an excess,
    // so the run is refused.
    ASSERT_TRUE(std::holds_alternative<Refusal>(again));
    EXPECT_EQ(std::get<Refusal>(again).message, "Non esistono versamenti eccedenti!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_RIP = 'Z'"), 8);
}

// Successive cases fill in one more field, so the message shows which check comes first. The last
// case passes all the field checks and fails on the data.
TEST_F(TransferTest, ChecksComeInOrder)
{
    balance("0004", "99999", -10);  // only a row whose owner is missing
    // An untouched date mask, "__/__/____", counts as no date and not as a wrong one.
    struct Case {
        Transfer::Choice choice;
        const char *message;
    } cases[] = {
        {{"", "__/__/____", "__/__/____", ""}, "Selezionare anno!"},
        {{"2012", "__/__/____", "__/__/____", ""}, "Inserire data iniziale!"},
        {{"2012", "01/01/2012", "__/__/____", ""}, "Inserire data finale!"},
        {{"2012", "01/01/2012", "31/12/2012", ""}, "Selezionare gestione!"},
        {{"2012", "01/01/2012", "31/12/2012", "0001"}, "Non esistono versamenti eccedenti!"},
    };
    for (const Case &c : cases) {
        const auto outcome = Transfer::run(db(), c.choice);
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.message;
        EXPECT_EQ(std::get<Refusal>(outcome).message, c.message);
    }
    // A refusal changes nothing: the balance row is still there and no number was drawn from the
    // counter.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPKONS"), 1);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 41);
}

// Every date of the table as the end of the period: a date that is none is refused before anything is
// written; a date is the day the excess leaves, the next day the one it comes back.
TEST_F(TransferTest, EveryDateOfTheTableMeetsTheTransfer)
{
    // Sorted by number, the two movements going out come before the two coming back.
    const QString moved = "SELECT AMO_DTMOV FROM ANMOVIME WHERE AMO_RIP = 'Z' ORDER BY AMO_CODMOV";
    for (const DateCase &c : dateCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        // After a refused date the balance of the previous round is still in the table. Without
        // this delete, the next valid date would move two balances and post eight movements.
        db().exec("DELETE FROM TMPKONS");
        balance("0001", "00001", -150.50);
        const auto outcome = Transfer::run(db(), {"2012", "01/01/2012", c.typed, "0001"});
        if (c.kind == DateCase::Valid) {
            ASSERT_TRUE(std::holds_alternative<Transfer::Done>(outcome));
            const QString out = c.date.toString(Qt::ISODate);
            // The day after may fall in another month or year: 31/12/2012 gives 2013-01-01.
            const QString back = c.date.addDays(1).toString(Qt::ISODate);
            EXPECT_EQ(rows(moved), (QStringList{out, out, back, back}));
            EXPECT_EQ(rows("SELECT APA_DTPAGA FROM ANPAGAM ORDER BY APA_CODMOV"), (QStringList{out, back}));
        } else {
            ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
            // A date that does not exist and a date that is missing get different messages.
            EXPECT_EQ(std::get<Refusal>(outcome).message,
                      c.kind == DateCase::Bad ? kBadDate : QStringLiteral("Inserire data finale!"));
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_RIP = 'Z'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM TMPKONS"), 1);
        }
        // Clears what a valid date posted, so that the next round counts its own rows alone. The
        // counter is not reset; the checks rely on the order of the numbers, not on their values.
        db().exec("DELETE FROM ANMOVIME WHERE AMO_RIP = 'Z'");
        db().exec("DELETE FROM ANPAGAM");
    }
}

TEST_F(TransferTest, AFailureLeavesNothingWritten)
{
    balance("0001", "00001", -150.50);
    balance("0002", "00002", -30);
    // The trigger lets the payments of unit 0001 through and aborts at the first one of 0002, when
    // rows of the first balance have already been written. Empty tables afterwards therefore show
    // that the whole run is one transaction, not one per owner.
    db().exec("CREATE TRIGGER refuse_second AFTER INSERT ON ANPAGAM WHEN NEW.APA_CODINT = '0002' "
              "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    // A database error reaches the caller as an exception; Refusal is kept for input or data that
    // do not allow a transfer.
    EXPECT_THROW(Transfer::run(db(), choice()), platform::DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_RIP = 'Z'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPAGAM"), 0);
    // Both balances are still there, so the transfer can be run again once the cause is removed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPKONS"), 2);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 41);
}

TEST_F(TransferTest, WithoutTheFirstInstalmentCauseThePaymentsCarryNone)
{
    db().exec("DELETE FROM ANCAUS WHERE ACA_CODCAU1 = '001'");
    balance("0001", "00001", -12);
    ASSERT_TRUE(std::holds_alternative<Transfer::Done>(Transfer::run(db(), choice())));
    // The expected list holds one empty string, which is not the same as an empty list: payments
    // exist, and they share an empty cause.
    EXPECT_EQ(rows("SELECT DISTINCT APA_CODCAU FROM ANPAGAM"), QStringList{""});
    // The account does not depend on the cause: one movement of either pair still goes to ZZ/001.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CONTO = 'ZZ' AND AMO_SOTTO = '001' AND AMO_RIP = 'Z'"), 2);
}

TEST_F(TransferTest, WindowTransfersTheChosenYear)
{
    // The window proposes the year before the clock's: February 2013 gives 2012, from 01/01/2012
    // to 31/12/2012.
    platform::setClock(QDateTime(QDate(2013, 2, 1), QTime(9, 0)));
    balance("0001", "00001", -150.50);
    CondominioCorrente = "ROSSI";
    frmTRAVER36 window(db());
    // Widgets are looked up by object name, and members of a group carry their index in it, so
    // renaming one makes findChild return null.
    auto *year = window.findChild<QLineEdit *>("Text1");
    auto *to = window.findChild<QLineEdit *>("MaskEdFields(1)");
    EXPECT_EQ(window.windowTitle(), "Trasferimento versamenti eccedenti");
    EXPECT_EQ(year->text(), "2012");
    EXPECT_EQ(window.findChild<QLineEdit *>("MaskEdFields(0)")->displayText(), "01/01/2012");
    EXPECT_EQ(to->displayText(), "31/12/2012");
    typeInto(year, "201");  // three digits: the dates stay, the message names them
    EXPECT_EQ(to->displayText(), "31/12/2012");

    // No management year has been chosen yet, so this click ends in a refusal; the same click
    // after the choice does the transfer.
    click(&window, "Cmd_ela");
    choose(&window, "Combokey(3)", 0);
    click(&window, "Cmd_ela");
    // An assertion and not an expectation, since the lines below index both boxes.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Selezionare gestione!");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes.shown()[1].text, "Trasferimento versamenti eccedenti per l'anno 201 effettuato!");
    EXPECT_EQ(boxes.shown()[1].icon, platform::Icon::Information);
    // The return date follows from the final date in the box, 31/12/2012, and not from the typed
    // year 201, which shows up in the message alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPAGAM WHERE APA_DTPAGA = '2013-01-01'"), 1);

    window.annulla();
    EXPECT_EQ(window.findChild<QComboBox *>("Combokey(3)")->count(), 0);
    click(&window, "Cmd_esci");
    // Leaving the window clears the global current condominium that was set to ROSSI above.
    EXPECT_EQ(CondominioCorrente, "");
    // The clock is global to the process, so the fixed time is taken off before other tests run.
    platform::setClock({});
}
