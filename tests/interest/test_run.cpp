/*
 * Runs the late-payment interest calculation of InterestRun::run against a small test database and
 * checks what it refuses, prints and writes. The fixture enters requests and payments, standard()
 * or olmeto() supplies a complete Input, and the tests alter fields or rows before the call.
 * Results are read back by SQL: TMPSTINMORA holds the printed lines, ANMOVIME and ANSPERS the
 * interest movement with its charges, and ANRICH the requests that the second edition adds to.
 * Expected sums follow amount × rate × days / 365, rounded to cents.
 */
#include "interest/interestrun.h"

#include "support/apptest.h"
#include "support/datecases.h"
#include "support/ledger.h"

using InterestRun::Input;
using InterestRun::Outcome;

namespace {

// ROSSI's year 0001 with one instalment "000001" due 31/03/2026 of 1000,00 for units 0001 and 0002;
// 0001 paid 1000,00 73 days after the due date, 0002 paid nothing. The interest sub-account B/01
// carries no millesimal table; C/01 is a second one.
class InterestRunTest : public AppTest {
protected:
    // At the 5 % of standard(), unit 0001 owes 1000 × 0.05 × 73 / 365 = 10 for paying late. Unit
    // 0002, unpaid for the 134 days up to the closing date, owes 1000 × 0.05 × 134 / 365 = 18.36.
    // These sums and their total 28.36 come back in the tests below, so a changed amount or date
    // here changes them.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().cause(QStringLiteral("000001"), QStringLiteral("0001"), QStringLiteral("1"), 0, QStringLiteral("2026-03-31"));
        for (const char *account : {"B", "C"}) {
            estate().finalRow(QStringLiteral("0001"), QLatin1String(account), {}, QStringLiteral("INTERESSI"), QStringLiteral("D"));
            estate().finalRow(QStringLiteral("0001"), QLatin1String(account), QStringLiteral("01"), QStringLiteral("Mora"),
                              QStringLiteral("D"));
        }
        request(QStringLiteral("0001"), QStringLiteral("000001"), 1000, QStringLiteral("2026-03-31"));
        request(QStringLiteral("0002"), QStringLiteral("000001"), 1000, QStringLiteral("2026-03-31"));
        pay(QStringLiteral("0001"), QStringLiteral("000001"), 1000, QDate(2026, 3, 31).addDays(73));
    }

    // The person code is built from the unit's last digit, 0003 giving 00003, so the helper suits
    // units 0001 to 0009. An empty codcon enters a request without a condominium code.
    void request(const QString &unit, const QString &cause, double amount, const QString &due,
                 const QString &year = QStringLiteral("0001"), const QString &codcon = QStringLiteral("001"))
    {
        estate().row(QStringLiteral("ANRICH"), {{"ARI_CODCON", codcon}, {"ARI_CODSUP", QStringLiteral("01")},
                                                {"ARI_CODGES", year}, {"ARI_CODINT", unit}, {"ARI_CODPER", QStringLiteral("0000") + unit.right(1)},
                                                {"ARI_CODCAU", cause}, {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }
    // Whatever the unit, the person is 00001. Unit 0002's requests name 00002, yet a payment
    // entered here must count against them, so the tests depend on payments being matched by unit
    // and not by person.
    void pay(const QString &unit, const QString &cause, double amount, const QDate &date,
             const QString &year = QStringLiteral("0001"))
    {
        estate().row(QStringLiteral("ANPAGAM"), {{"APA_CODGES", year}, {"APA_CODINT", unit}, {"APA_CODPER", QStringLiteral("00001")},
                                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount},
                                                 {"APA_DTPAGA", date.toString(Qt::ISODate)}});
    }

    // An Input that the run accepts as it stands; tests spoil or replace fields of the returned
    // copy. Dates and numbers are texts as typed, because reading them is part of the run.
    static Input standard(const QString &subAccount = QStringLiteral("B"))
    {
        Input in;
        in.codcon = QStringLiteral("001");
        in.codsup = QStringLiteral("01");
        in.ownerName = QStringLiteral("ROSSI");
        in.codges = QStringLiteral("0001");
        in.yearDescr = QStringLiteral("2026");
        in.closingText = QStringLiteral("12/08/2026");  // 134 days after the due date
        in.graceText = QStringLiteral("0");
        in.rateText = QStringLiteral("5");
        in.minimumText = QStringLiteral("1,00");
        in.subAccountChosen = true;
        in.account = subAccount;
        in.subAccount = QStringLiteral("01");
        in.allocationFlag = QStringLiteral("S");
        in.bank = QStringLiteral("004");
        in.causale = QStringLiteral("Interessi di mora");
        return in;
    }
    // Sets requests, which sends the interest into ANRICH instead of a movement. The sub-account,
    // bank and causale are emptied, gaps that standard() would be refused for, so a run that still
    // demanded them would fail.
    static Input olmeto()
    {
        Input in = standard();
        in.requests = true;
        in.subAccountChosen = false;
        in.account = in.subAccount = in.bank = in.causale = QString();
        return in;
    }

    // Reads the whole table without a filter, so an expected string with a single entry also
    // proves that no second movement was left behind.
    QString movements() { return rows(QStringLiteral("SELECT AMO_CONTO, AMO_SOTTO, AMO_IMPORTO FROM ANMOVIME")).join(QLatin1Char(';')); }
};

}  // namespace

// Where a case spoils two inputs, the expected message belongs to the one checked first: with both
// year and rate missing, the year is reported. Swapping two checks in the run therefore fails here
// even if their messages stay the same.
TEST_F(InterestRunTest, ChecksInOrderWithTheirMessagesAndFields)
{
    struct Case {
        const char *message;
        int field;
        std::function<void(Input &)> change;
    };
    // The rate must be a plain number above zero, so 0, 0,0, -2 and 5 % share one message. The
    // minimum refuses 0,00 and the exponent form 1e3, and a closing date of bare mask underscores
    // counts as not entered.
    const Case cases[] = {
        {"Selezionare la gestione!", InterestRun::YearField, [](Input &in) { in.codges.clear(); in.rateText.clear(); }},
        {"Inserire data chiusura!", InterestRun::ClosingField, [](Input &in) { in.closingText = QStringLiteral("__/__/____"); in.rateText.clear(); }},
        {"Giorni di franchigia non validi!", InterestRun::GraceField, [](Input &in) { in.graceText = QStringLiteral("1x"); }},
        {"Inserire tasso di interesse!", InterestRun::RateField, [](Input &in) { in.rateText = QStringLiteral("0"); in.minimumText.clear(); }},
        {"Inserire tasso di interesse!", InterestRun::RateField, [](Input &in) { in.rateText = QStringLiteral("0,0"); }},
        {"Inserire tasso di interesse!", InterestRun::RateField, [](Input &in) { in.rateText = QStringLiteral("-2"); }},
        {"Inserire tasso di interesse!", InterestRun::RateField, [](Input &in) { in.rateText = QStringLiteral("5 %"); }},
        {"Inserire importo minimo!", InterestRun::MinimumField, [](Input &in) { in.minimumText = QStringLiteral("0,00"); in.bank.clear(); }},
        {"Inserire importo minimo!", InterestRun::MinimumField, [](Input &in) { in.minimumText = QStringLiteral("1e3"); }},
        {"Selezionare C/s interessi!", InterestRun::SubAccountField, [](Input &in) { in.subAccountChosen = false; in.bank.clear(); }},
        {"Selezionare la Banca/Cassa!", InterestRun::BankField, [](Input &in) { in.bank.clear(); in.causale.clear(); }},
        {"Inserire causale!", InterestRun::CausaleField, [](Input &in) { in.causale.clear(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Input in = standard();
        c.change(in);
        const Outcome out = InterestRun::run(db(), in);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, QString::fromUtf8(c.message));
        EXPECT_EQ(out.refusal->field, c.field);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME")), 0);

    // The input is complete this time, so the refusal comes from the state of the year, marked by
    // AGE_XREC, and not from a field the user could correct.
    db().exec(QStringLiteral("UPDATE ANGEST SET AGE_XREC = 1"));
    const Outcome closed = InterestRun::run(db(), standard());
    EXPECT_EQ(messageOf(closed.refusal),
              QStringLiteral("Generazione saldi già effettuata, impossibile calcolo interessi di mora!"));
}

// Every date of the table as the closing date: a date that is none is refused before anything is written;
// a date is the date of the interest movement.
TEST_F(InterestRunTest, EveryDateOfTheTableMeetsTheRun)
{
    for (const DateCase &c : dateCases()) {
        Input in = standard();
        in.closingText = c.typed;
        // Accepted dates earlier in the loop leave a movement in the table, so a refused date is
        // compared with this snapshot and not with an empty table.
        const QStringList before = rows(QStringLiteral("SELECT AMO_CODMOV, AMO_DTMOV FROM ANMOVIME"));
        if (!expectDateAnswer(c, InterestRun::run(db(), in).refusal, InterestRun::ClosingField)) {
            EXPECT_EQ(rows(QStringLiteral("SELECT AMO_CODMOV, AMO_DTMOV FROM ANMOVIME")), before) << c.typed.toStdString();
            continue;
        }
        // A single value without a WHERE is enough because a run replaces the movement of the run
        // before it.
        EXPECT_EQ(value(QStringLiteral("SELECT AMO_DTMOV FROM ANMOVIME")).toDate(), c.date) << c.typed.toStdString();
    }
}

// Unit 0001's late days end at its payment, 31/03 to 12/06 or 73 days, and its amount stands under
// PAGRI. Unit 0002 has no payment, so its days run on to the closing date, its amount goes under
// PAGNE and the payment date stays empty.
TEST_F(InterestRunTest, PrintLinesOfTheRun)
{
    ASSERT_FALSE(InterestRun::run(db(), standard()).refusal);
    EXPECT_EQ(rows(QStringLiteral("SELECT INT1, INT2, INT3, ORD, CAUS, PAGRI, PAGNE, DTSCA, DTPAG, GRIT, INTER FROM TMPSTINMORA "
                                  "ORDER BY ORD")),
              (QStringList{
                  "CONDOMINIO ROSSI GESTIONE 2026  12/08/2026|TASSO INTERESSE APPLICATO 5%   GIORNI DI FRANCHIGIA 0|"
                  "APPARTAMENTO 0001 BIANCHI ANNA|0|rata 1|1000|0|31/03/2026|12/06/2026|73|10",
                  "CONDOMINIO ROSSI GESTIONE 2026  12/08/2026|TASSO INTERESSE APPLICATO 5%   GIORNI DI FRANCHIGIA 0|"
                  "APPARTAMENTO 0002 NERI LUCA|1|rata 1|0|1000|31/03/2026||134|18.36"}));
}

TEST_F(InterestRunTest, RepeatedRunsLeaveOneMovementEqualToItsCharges)
{
    // A charge of another movement on the interest sub-account is not the run's to remove.
    estate().row(QStringLiteral("ANSPERS"), {{"ASS_CODMOV", QStringLiteral("    900")}, {"ASS_CODINT", QStringLiteral("0003")},
                                             {"ASS_CONTO", QStringLiteral("B")}, {"ASS_SOTTO", QStringLiteral("01")},
                                             {"ASS_CODGES", QStringLiteral("0001")}, {"ASS_IMPORTO", 7.0}});
    ASSERT_FALSE(InterestRun::run(db(), standard()).refusal);
    // The second run has to undo the first before it writes: the total stays 10 + 18.36 = 28.36,
    // where adding up would give 56.72 or a second entry.
    ASSERT_FALSE(InterestRun::run(db(), standard()).refusal);
    EXPECT_EQ(movements(), QStringLiteral("B|01|28.36"));
    // A later run on another sub-account takes the previous movement back from its own sub-account.
    const Outcome last = InterestRun::run(db(), standard(QStringLiteral("C")));
    ASSERT_FALSE(last.refusal);
    EXPECT_EQ(movements(), QStringLiteral("C|01|28.36"));
    EXPECT_EQ(value(QStringLiteral("SELECT AGE_CODMOV FROM ANGEST WHERE AGE_CODGES = '0001'")).toString(), last.movement);
    // Both charges carry the new movement's code and account C, while the 7 of movement 900 on B
    // is still there: charges are removed by movement code, not by sub-account.
    EXPECT_EQ(rows(QStringLiteral("SELECT ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_IMPORTO FROM ANSPERS ORDER BY ASS_CODINT")),
              (QStringList{last.movement + "|0001|C|10", last.movement + "|0002|C|18.36", "    900|0003|B|7"}));
    // B is back to zero once its movement is gone. C is read at its heading row, the empty
    // sub-account, which shows that the amount is carried up from 01.
    EXPECT_EQ(chartTotals(db(), QStringLiteral("0001"), QStringLiteral("B"), QStringLiteral("01")), QStringLiteral("0|0|0"));
    EXPECT_EQ(chartTotals(db(), QStringLiteral("0001"), QStringLiteral("C"), QStringLiteral("")), QStringLiteral("28.36|0|28.36"));
    EXPECT_TRUE(rowsOffTheirMovements(db(), QStringLiteral("0001")).isEmpty());
}

TEST_F(InterestRunTest, UnitsBelowTheMinimumAreListedButNotCharged)
{
    Input in = standard();
    // The minimum is compared unit by unit: 10 lies below it and 18.36 above, so two lines are
    // printed and one charge is written.
    in.minimumText = QStringLiteral("15,00");
    ASSERT_FALSE(InterestRun::run(db(), in).refusal);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPSTINMORA")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT ASS_CODINT, ASS_IMPORTO FROM ANSPERS")), QStringList{"0002|18.36"});

    // Now both sums lie below the minimum. A movement is still written, with amount 0, and the
    // charge the previous run left for unit 0002 has to go.
    in.minimumText = QStringLiteral("100");
    ASSERT_FALSE(InterestRun::run(db(), in).refusal);
    EXPECT_EQ(movements(), QStringLiteral("B|01|0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANSPERS")), 0);
    EXPECT_TRUE(rowsOffTheirMovements(db(), QStringLiteral("0001")).isEmpty());
}

TEST_F(InterestRunTest, StopsBeforeAnyWrite)
{
    struct Case {
        const char *message;
        std::function<void(platform::Database &)> change;
    };
    // Each change breaks one thing in otherwise complete data. Unit 0003 has no request in this
    // set-up and its owner is checked all the same, so one incomplete unit stops the run for the
    // others too.
    const Case cases[] = {
        {"Nessun proprietario principale definito per l'interno APPARTAMENTO 0003!",
         [](platform::Database &db) { db.exec(QStringLiteral("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0003'")); }},
        {"Non trovato proprietario per l'interno APPARTAMENTO 0002!",
         [](platform::Database &db) { db.exec(QStringLiteral("DELETE FROM ANPERS WHERE APE_CODPER = '00002'")); }},
        {"Inserire data causale", [](platform::Database &db) { db.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DTSCAD = NULL")); }},
        {"Inserire descrizione causale", [](platform::Database &db) { db.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DESCR = NULL")); }},
        {"Nessun dato selezionato!", [](platform::Database &db) { db.exec(QStringLiteral("DELETE FROM ANCAUS")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Rolled back at the end of the case, so the next one starts from the data of SetUp and
        // meets its own fault alone.
        db().exec(QStringLiteral("BEGIN"));
        c.change(db());
        EXPECT_EQ(messageOf(InterestRun::run(db(), standard()).refusal), QString::fromUtf8(c.message));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME")) + count(QStringLiteral("SELECT COUNT(*) FROM ANSPERS")), 0);
        db().exec(QStringLiteral("ROLLBACK"));
    }
}

TEST_F(InterestRunTest, SupercondominiumTakesAllItsUnitsAndOnlyItsOwnCauses)
{
    estate().year(QStringLiteral("0002"), {}, QStringLiteral("01"), QStringLiteral("S2026"), QStringLiteral("2026-01-01"),
                  QStringLiteral("2026-12-31"));
    estate().cause(QStringLiteral("000002"), QStringLiteral("0002"), QStringLiteral("1"), 0, QStringLiteral("2026-03-31"));
    estate().finalRow(QStringLiteral("0002"), QStringLiteral("B"), {}, QStringLiteral("INTERESSI"), QStringLiteral("D"));
    estate().finalRow(QStringLiteral("0002"), QStringLiteral("B"), QStringLiteral("01"), QStringLiteral("Mora"), QStringLiteral("D"));
    // A condominium's cause of the supercondominium's year is not the supercondominium's.
    estate().causeRow(QStringLiteral("000003"), QStringLiteral("0002"), QStringLiteral("2"), 0, QStringLiteral("2026-03-31"),
                      QStringLiteral("N"), {{"ACA_CODCON", QStringLiteral("001")}});
    // An amount of 365 cancels the days of the year: 365 × 0.05 × 134 / 365 = 6.7. If cause 000003
    // were wrongly taken in, unit 0001 would get a line and a charge as well.
    request(QStringLiteral("0005"), QStringLiteral("000002"), 365, QStringLiteral("2026-03-31"), QStringLiteral("0002"), {});
    request(QStringLiteral("0001"), QStringLiteral("000003"), 365, QStringLiteral("2026-03-31"), QStringLiteral("0002"));
    Input in = standard();
    in.supercondominium = true;
    in.codcon.clear();
    in.ownerName = QStringLiteral("GRANDE");
    in.codges = QStringLiteral("0002");
    ASSERT_FALSE(InterestRun::run(db(), in).refusal);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT INT3 FROM TMPSTINMORA")), QStringList{"APPARTAMENTO 0005 DONATI EVA"});
    // ORD is the unit's place among the units of the supercondominium, counted from 0, and not
    // among the printed lines: 0005 comes fifth, hence 4 on the sole line.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT ORD FROM TMPSTINMORA")), QStringList{"4"});
    EXPECT_EQ(rows(QStringLiteral("SELECT ASS_CODINT, ASS_CODCON, ASS_CODSUP, ASS_IMPORTO FROM ANSPERS")),
              QStringList{"0005||01|6.7"});
    EXPECT_TRUE(rowsOffTheirMovements(db(), QStringLiteral("0002")).isEmpty());
}

TEST_F(InterestRunTest, RequestEditionAddsEachYearsInterestOnce)
{
    // 003205 is left out (its missing due date raises nothing); 003210 counts like any other cause.
    estate().causeRow(QStringLiteral("003205"), QStringLiteral("0001"), QStringLiteral("5"), 0, {});
    estate().causeRow(QStringLiteral("003210"), QStringLiteral("0001"), QStringLiteral("10"), 0, QStringLiteral("2026-03-31"));
    request(QStringLiteral("0003"), QStringLiteral("003205"), 1000, QStringLiteral("2026-03-31"));
    request(QStringLiteral("0003"), QStringLiteral("003210"), 1000, QStringLiteral("2026-03-31"));
    // Unit 0001's requests of 000001 fall due on two dates: the latest one counts, so its payment of
    // 73 days after the first is 12 days late.
    request(QStringLiteral("0001"), QStringLiteral("000001"), 0, QStringLiteral("2026-05-31"));
    // Unit 0002 paid back late: a negative interest and no line; its residual, now above the request, earns nothing.
    pay(QStringLiteral("0002"), QStringLiteral("000001"), -365, QDate(2026, 3, 31).addDays(73));
    // Unit 0003 already has two requests of the fixed year and cause: the interest goes into the first.
    request(QStringLiteral("0003"), InterestRun::Olmeto::kCause, 50, QStringLiteral("2015-04-30"), InterestRun::Olmeto::kYear);
    request(QStringLiteral("0003"), InterestRun::Olmeto::kCause, 20, QStringLiteral("2015-04-30"), InterestRun::Olmeto::kYear);

    // The second pass expects the same rows as the first. Unless the earlier interest is taken out
    // beforehand, unit 0003 would go from 50 + 18.36 = 68.36 to 86.72.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_FALSE(InterestRun::run(db(), olmeto()).refusal);
        // Unit 0002 prints no line, yet 0003 keeps ORD 2, so a skipped unit leaves a gap. Unit
        // 0001 owes 1000 × 0.05 × 12 / 365 = 1.64.
        EXPECT_EQ(rows(QStringLiteral("SELECT ORD, CAUS, PAGRI, PAGNE, DTSCA, GRIT, INTER FROM TMPSTINMORA ORDER BY ORD, rowid")),
                  (QStringList{"0|rata 1|1000|0|31/05/2026|12|1.64", "2|rata 10|0|1000|31/03/2026|134|18.36"}));
        // Unit 0001 had no request of this year and cause, so one is inserted, with the
        // condominium code and an empty ARI_CODSUP; the 01 on 0003's rows comes from the request
        // helper. Ordering by rowid shows which of 0003's two requests took the interest.
        EXPECT_EQ(rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODSUP, ARI_CODCON, ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD FROM ANRICH "
                                      "WHERE ARI_CODGES = ? AND ARI_CODCAU = ? ORDER BY ARI_CODINT, rowid"),
                       {InterestRun::Olmeto::kYear, InterestRun::Olmeto::kCause}),
                  (QStringList{"0001||001|00001|1.64|2015-04-30", "0003|01|001|00003|68.36|2015-04-30",
                               "0003|01|001|00003|20|2015-04-30"}));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME")) + count(QStringLiteral("SELECT COUNT(*) FROM ANSPERS")), 0);

    // Below the minimum on a later run, the year's earlier interest is taken off again.
    Input in = olmeto();
    // Read as 1000, the point being a thousands separator. No unit reaches it, so the amounts fall
    // back by what the last run added, 1.64 to 0 and 68.36 to 50. The row inserted for unit 0001
    // stays, at 0.
    in.minimumText = QStringLiteral("1.000,00");
    ASSERT_FALSE(InterestRun::run(db(), in).refusal);
    EXPECT_EQ(rows(QStringLiteral("SELECT ARI_CODINT, ARI_IMPORTO FROM ANRICH WHERE ARI_CODGES = ? ORDER BY ARI_CODINT, rowid"),
                   {InterestRun::Olmeto::kYear}),
              (QStringList{"0001|0", "0003|50", "0003|20"}));
}

TEST_F(InterestRunTest, RequestEditionInASupercondominiumCarriesItsCode)
{
    estate().year(QStringLiteral("0002"), {}, QStringLiteral("01"), QStringLiteral("S2026"), QStringLiteral("2026-01-01"),
                  QStringLiteral("2026-12-31"));
    estate().cause(QStringLiteral("000002"), QStringLiteral("0002"), QStringLiteral("1"), 0, QStringLiteral("2026-03-31"));
    request(QStringLiteral("0005"), QStringLiteral("000002"), 365, QStringLiteral("2026-03-31"), QStringLiteral("0002"), {});
    Input in = olmeto();
    // With codcon emptied and codsup still 01 from standard(), the inserted request carries the
    // supercondominium code and no condominium code, the reverse of unit 0001's row in the test
    // above.
    in.supercondominium = true;
    in.codcon.clear();
    in.codges = QStringLiteral("0002");
    ASSERT_FALSE(InterestRun::run(db(), in).refusal);
    EXPECT_EQ(rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODSUP, ARI_CODCON, ARI_IMPORTO FROM ANRICH WHERE ARI_CODGES = ?"),
                   {InterestRun::Olmeto::kYear}),
              QStringList{"0005|01||6.7"});
}
