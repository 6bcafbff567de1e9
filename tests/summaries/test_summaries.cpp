/*
 * Checks the queries behind the printed summaries of arrears, statements and payments, and two
 * helpers that need no database. The summary functions take a Choice with scope, group, year,
 * dates or owner, fill the work table TMPVERGLO and return how many rows they wrote; the tests
 * read the table back with ordered queries. Arrears are first worked out in TMPVERS, where
 * requests are set against payments. One fixture is built around requests and the other around
 * movements, with rows arranged so that a wrong join or filter changes a line or a count.
 */
#include "support/apptest.h"

#include "summaries/summaries.h"

#include "payments/matching.h"
#include "platform/database.h"

namespace {

// Condominium ROSSI (001, in supercondominium GRANDE 01) and its year 0001 of 2026; GRANDE's own year
// 0003 and a ROSSI year 0004 that carries GRANDE's code too. Requests on cause C1 of 0001 (sub-account
// 001): unit 0001 to BIANCHI (nothing paid) and to NERI (25 paid by NERI), unit 0002 to NERI (paid in
// full by three payments), unit 0003 to ALBERTI (overpaid), unit 0004 to CONTI (paid after 2026);
// a cause unknown to ANCAUS; GRANDE's own request S1 and ROSSI's C4 of year 0004, both to BIANCHI.
class SummariesTest : public AppTest {
protected:
    // Year 0003 has no condominium code and belongs to the supercondominium itself. Year 0004 has
    // both codes, so a filter that looked at the supercondominium code alone would wrongly take
    // it.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .year("0004", "001", "01", "2027", "2027-01-01", "2027-12-31")
            .causeRow("C1", "0001", "001", 100)
            .causeRow("S1", "0003", "001", 60)
            .causeRow("C4", "0004", "001", 70);
        // BIANCHI and NERI have the same unit, cause, amount and due date here. NERI's payment of
        // 25 must bring him to 75 and leave BIANCHI at 100, which works only if the person is part
        // of the match.
        request("001", "", "0001", "0001", "00001", "C1", 100, "2026-03-31");
        request("001", "", "0001", "0001", "00002", "C1", 100, "2026-03-31");
        request("001", "", "0001", "0002", "00002", "C1", 120.45, "2026-03-31");
        request("001", "", "0001", "0003", "00003", "C1", 50, "2026-06-30");
        request("001", "", "0001", "0004", "00004", "C1", 80, "2026-12-31");
        // CX has no cause row. It is also paid in full, so the arrears would not show it in either
        // case; the statement does, where it would be a fourth line for the first quarter of 2026.
        request("001", "", "0001", "0001", "00001", "CX", 40, "2026-03-31");
        request("", "01", "0003", "0001", "00001", "S1", 60, "2026-04-30");
        request("001", "01", "0004", "0001", "00001", "C4", 70, "2027-02-28");
        payment("0001", "00002", "C1", 25, "2026-02-01");
        // The latest date, 2026-03-10, is stored in the middle, so taking the first or the last
        // stored row would give a wrong date.
        for (const char *day : {"2026-01-10", "2026-03-10", "2026-02-10"})
            payment("0002", "00002", "C1", 40.15, day);
        payment("0003", "00003", "C1", 70, "2026-05-01");
        payment("0004", "00004", "C1", 30, "2027-01-10");
        payment("0001", "00001", "CX", 40, "2026-03-01");
    }

    // An empty codcon marks a request of the supercondominium itself, so both codes are passed by
    // the caller rather than fixed here.
    void request(const QString &codcon, const QString &codsup, const QString &codges, const QString &unit,
                 const QString &owner, const QString &cause, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", codsup}, {"ARI_CODGES", codges},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // Year, condominium and movement are fixed; unit, owner and cause are what tells one payment's
    // request from another's.
    void payment(const QString &unit, const QString &owner, const QString &cause, double amount, const QString &date)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", date},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "1"}});
    }

    // The print lines: "due unit person amount" with the amount in cents.
    QStringList arrearsLines()
    {
        // Whole cents keep binary residues out of the text: 75 reads 7500 whatever its last bits
        // are. The ORDER BY is needed because a table promises no order of its own.
        return rows(QStringLiteral("SELECT APA_DTPAGA, AIN_DESCR, IFNULL(DENOM, ''), CAST(ROUND(APA_IMPORTO * 100) AS INTEGER)"
                                   " FROM TMPVERGLO ORDER BY APA_DTPAGA, AIN_DESCR, DENOM"));
    }
};

// What is owed is the request less the person's payments: NERI 100 - 25 = 75, ALBERTI 50 - 70 =
// -20, CONTI 80 - 30 = 50. An overpaid request stays as a negative line, while unit 0002, fully
// paid, gives none.
TEST_F(SummariesTest, ArrearsMatchEachRequestWithItsOwnPersonsPaymentsAtAnyDate)
{
    // Empty texts and null dates set no limit. The period has a request due on its first day and
    // one on its last, so both ends must count as inside.
    struct Case {
        const char *what;
        bool everyone;  // all owners, or BIANCHI alone
        bool super;
        QString group, year;
        QDate from, to;
        QStringList lines;
    } cases[] = {
        {"all owners", true, false, {}, {}, {}, {},
         {"2026-03-31|APPARTAMENTO 0001|BIANCHI ANNA|10000", "2026-03-31|APPARTAMENTO 0001|NERI LUCA|7500",
          "2026-06-30|APPARTAMENTO 0003|ALBERTI PIA|-2000", "2026-12-31|APPARTAMENTO 0004|CONTI UGO|5000",
          "2027-02-28|APPARTAMENTO 0001|BIANCHI ANNA|7000"}},
        // A payment made after the period still counts against a request due inside it.
        {"a period", true, false, {}, {}, QDate(2026, 6, 30), QDate(2026, 12, 31),
         {"2026-06-30|APPARTAMENTO 0003|ALBERTI PIA|-2000", "2026-12-31|APPARTAMENTO 0004|CONTI UGO|5000"}},
        {"a year", true, false, "001", "0004", {}, {}, {"2027-02-28|APPARTAMENTO 0001|BIANCHI ANNA|7000"}},
        {"another condominium", true, false, "002", {}, {}, {}, {}},
        // A year of a condominium never counts for its supercondominium, whatever code it carries.
        {"supercondominium", true, true, {}, {}, {}, {}, {"2026-04-30|APPARTAMENTO 0001|BIANCHI ANNA|6000"}},
        {"one owner", false, false, {}, {}, {}, {},
         {"2026-03-31|APPARTAMENTO 0001|BIANCHI ANNA|10000", "2027-02-28|APPARTAMENTO 0001|BIANCHI ANNA|7000"}},
        {"one owner, supercondominium", false, true, "01", {}, {}, {},
         {"2026-04-30|APPARTAMENTO 0001|BIANCHI ANNA|6000"}},
    };
    // The cases share one database, so each run has to clear the lines of the one before it, or
    // the lists would grow.
    for (const Case &c : cases) {
        Summaries::Choice choice;
        choice.supercondominiums = c.super;
        choice.group = c.group;
        choice.year = c.year;
        choice.from = c.from;
        choice.to = c.to;
        int written;
        if (c.everyone) {
            written = Summaries::arrearsOfCondominium(db(), choice);
        } else {
            choice.owner = "00001";
            choice.ownerName = "BIANCHI ANNA";
            written = Summaries::arrearsOfOwner(db(), choice);
        }
        EXPECT_EQ(arrearsLines(), c.lines) << c.what;
        EXPECT_EQ(written, c.lines.size()) << c.what;
    }
}

TEST_F(SummariesTest, ARequestPaidInFullBySeveralPaymentsIsNotOwed)
{
    // An empty Choice takes the condominiums without limits. TMPVERS still holds the matched
    // requests after the call, so the raw difference can be read from it.
    Summaries::arrearsOfCondominium(db(), {});
    // 120,45 less 3 x 40,15 leaves a residue in double precision: it still counts as paid.
    const double residue = value("SELECT DOVUTO FROM TMPVERS WHERE ARI_CODINT = '0002'").toDouble();
    // Proves that the residue is really there. If it were exactly zero, the last check would pass
    // even with a plain comparison against 0, and the tolerance would go untested.
    EXPECT_NE(residue, 0.0);
    EXPECT_NEAR(residue, 0.0, 1e-9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERGLO WHERE AIN_DESCR = 'APPARTAMENTO 0002'"), 0);

    // NERI owes nothing on his own: an empty arrears print.
    Summaries::Choice neri;
    neri.owner = "00002";
    neri.ownerName = "NERI LUCA";
    // Brings NERI's unit 0001 to 100 - 25 - 75 = 0. The row names neither a year nor a
    // condominium, and the payment is still matched.
    estate().row("ANPAGAM", {{"APA_CODINT", "0001"}, {"APA_CODPER", "00002"}, {"APA_CODCAU", "C1"},
                             {"APA_IMPORTO", 75}, {"APA_DTPAGA", "2026-04-01"}, {"APA_CODMOV", "1"}});
    EXPECT_EQ(Summaries::arrearsOfOwner(db(), neri), 0);
}

// Unlike arrears, statements list a request whatever is left to pay: 100 with nothing paid, 100
// with 25 paid and 120.45 paid in full. Requests due after 31/03/2026 stay out.
TEST_F(SummariesTest, StatementsCarryEveryRequestWithThePaidSumAndTheLatestPaymentDate)
{
    Summaries::Choice choice;
    // This text is copied into the print as it stands, while the rows are selected by from and to,
    // so a caller must keep the three in agreement.
    choice.period = "DAL 01/01/2026 AL 31/03/2026";
    choice.from = QDate(2026, 1, 1);
    choice.to = QDate(2026, 3, 31);
    EXPECT_EQ(Summaries::statementOfCondominium(db(), choice), 3);
    // Without payments the sum is 0 but the date is null, shown here as a dash. DENOM is null as
    // well, since the condominium's statement does not name the owner. ROUND hides the residue of
    // 3 x 40.15.
    EXPECT_EQ(rows("SELECT PERIODO, ARI_DTPAGA, AIN_DESCR, ARI_IMPORTO, ROUND(APA_IMPORTO, 2), IFNULL(APA_DTPAGA, '-'),"
                   " IFNULL(DENOM, '-') FROM TMPVERGLO ORDER BY AIN_DESCR, APA_IMPORTO"),
              QStringList({"DAL 01/01/2026 AL 31/03/2026|2026-03-31|APPARTAMENTO 0001|100|0|-|-",
                           "DAL 01/01/2026 AL 31/03/2026|2026-03-31|APPARTAMENTO 0001|100|25|2026-02-01|-",
                           "DAL 01/01/2026 AL 31/03/2026|2026-03-31|APPARTAMENTO 0002|120.45|120.45|2026-03-10|-"}));

    Summaries::Choice owner;
    owner.owner = "00002";
    owner.ownerName = "NERI LUCA";
    // With no dates set, NERI's two requests of year 0001 both appear, and DENOM is now filled.
    EXPECT_EQ(Summaries::statementOfOwner(db(), owner), 2);
    EXPECT_EQ(rows("SELECT DENOM, DESCRB, AGE_DESCR, ACA_DESCR, ROUND(APA_IMPORTO, 2) FROM TMPVERGLO ORDER BY APA_IMPORTO"),
              QStringList({"NERI LUCA|ROSSI|2026|rata 001|25", "NERI LUCA|ROSSI|2026|rata 001|120.45"}));
}

// The summaries take one kind of request per call, condominium or supercondominium, but this list
// mixes them: BIANCHI gets C1 and C4 of ROSSI together with S1 of GRANDE.
TEST_F(SummariesTest, TheMatchingOfThePaymentWindowStillTakesBothKindsForOneOwner)
{
    Matching::fill(db(), "00001", false);
    QStringList owed;
    for (const auto &r : Matching::requests(db()))
        owed << r.codcau + QLatin1Char(' ') + QString::number(r.owed);
    EXPECT_EQ(owed, QStringList({"C1 100", "S1 60", "C4 70"}));
}

// Payments: ROSSI's year 0001 (movement 1), GRANDE's own year 0003 (movement 2) and the year 0005 of
// ROSSI, carrying over from 0001, whose adjustment causal Z1 (998, C) was paid in 0001.
class PaymentPrintsTest : public AppTest {
protected:
    // Payments refer to movements by the order in which they are created: 1 is in year 0001, 2 in
    // 0003 and 3 in 0005. The AMO_PUNT values 9, 8 and 7 differ, so a printed line shows which
    // movement it came from.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .person("00006", "D'ANGELO")
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .year("0005", "001", "01", "2027", "2027-01-01", "2027-12-31", 0, {{"AGE_RCODGES", "0001"}})
            .causeRow("C1", "0001", "001", 100)
            .causeRow("Z1", "0001", "998", 0, {}, "C")
            .causeRow("S1", "0003", "001", 60)
            .causeRow("C5", "0005", "001", 100)
            .movement("0001", "01", "001", {{"AMO_PUNT", "9"}})
            .movement("0003", "01", "001", {{"AMO_PUNT", "8"}})
            .movement("0005", "01", "001", {{"AMO_PUNT", "7"}});
        payment("1", "0001", "00006", "C1", 10, "2026-02-01");
        payment("1", "0001", "00006", "Z1", 20, "2027-01-15");
        payment("2", "0002", "00006", "S1", 30, "2026-03-01");
        payment("3", "0003", "00006", "C5", 40, "2027-02-01");
        payment("3", "0003", "00001", "C5", 50, "2027-03-01");
        // A unit whose staircase has no row is printed nowhere.
        estate().unit("0009", "001", "099", "0009");
        // With a valid staircase this would be a fifth payment of D'ANGELO; the count of 4
        // expected below shows that it is dropped.
        payment("1", "0009", "00006", "C1", 60, "2026-02-01");
    }

    // APA_CODGES is 0001 whatever the movement, so it disagrees with movements 2 and 3. A print
    // that took the year from the payment instead of the movement would put them under the wrong
    // group.
    void payment(const QString &movement, const QString &unit, const QString &owner, const QString &cause,
                 double amount, const QString &date)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", date},
                                 {"APA_CODMOV", movement}});
    }

    QStringList lines()
    {
        return rows("SELECT DENOM, DESCRB, AGE_DESCR, ACA_DESCR, APA_IMPORTO, AMO_PUNT FROM TMPVERGLO"
                    " ORDER BY APA_DTPAGA, APA_IMPORTO");
    }
};

// One print covers both scopes. The 30 of movement 2 goes under GRANDE, and the 20 on Z1 under
// ROSSI 2026, the year of movement 1, although it was paid in January 2027.
TEST_F(PaymentPrintsTest, AnOwnersPaymentsGoUnderTheGroupOfTheirMovementsYear)
{
    Summaries::Choice choice;
    choice.owner = "00006";
    // The trailing blank comes back in DENOM, so the name is printed as passed. The apostrophe
    // would end an SQL string literal if the name were simply joined into the statement.
    choice.ownerName = "D'ANGELO ";
    EXPECT_EQ(Summaries::paymentsOfOwner(db(), choice), 4);
    EXPECT_EQ(lines(), QStringList({"D'ANGELO |ROSSI|2026|rata 001|10|9", "D'ANGELO |GRANDE|2026 GRANDE|rata 001|30|8",
                                    "D'ANGELO |ROSSI|2026|rata 998|20|9", "D'ANGELO |ROSSI|2027|rata 001|40|7"}));

    // The instalments in one scope, narrowed by group, year and payment dates.
    struct Case {
        bool super;
        QString group, year;
        QDate from, to;
        QStringList amounts;
    } cases[] = {
        {false, {}, {}, {}, {}, {"10", "20", "40"}},
        {false, "001", "0005", {}, {}, {"40"}},
        {false, {}, {}, QDate(2026, 2, 1), QDate(2027, 1, 15), {"10", "20"}},
        {true, {}, {}, {}, {}, {"30"}},
        {true, "01", "0001", {}, {}, {}},
    };
    // The range runs from the day of the 10 to the day of the 20, so both ends count. The 30 falls
    // between them but belongs to GRANDE. Year 0001 is not one of GRANDE's, so the last case is
    // empty.
    for (const Case &c : cases) {
        // The same Choice is used again, so the five filters are all set anew and none carries
        // over from the previous case.
        choice.supercondominiums = c.super;
        choice.group = c.group;
        choice.year = c.year;
        choice.from = c.from;
        choice.to = c.to;
        Summaries::instalmentsOfOwner(db(), choice);
        EXPECT_EQ(rows("SELECT APA_IMPORTO FROM TMPVERGLO ORDER BY APA_DTPAGA"), c.amounts) << c.group.toStdString();
    }
}

// Year 0005 has its own payments of 40 and 50 and takes over the 20 paid on Z1 in year 0001. The
// 10 on C1 of that earlier year stays out, because C1 is an ordinary instalment.
TEST_F(PaymentPrintsTest, AYearsPaymentsBringTheCarriedOverYearsAdjustmentCausal)
{
    Summaries::Choice choice;
    choice.group = "001";
    choice.year = "0005";
    EXPECT_EQ(Summaries::condominiumPayments(db(), choice), 3);
    // Only the "998"/"C" cause of the year carried from, with that year's description.
    // The payer's surname and name, each trimmed: no name leaves the blank.
    EXPECT_EQ(lines(), QStringList({"D'ANGELO |ROSSI|2026|rata 998|20|9", "D'ANGELO |ROSSI|2027|rata 001|40|7",
                                    "BIANCHI ANNA|ROSSI|2027|rata 001|50|7"}));

    // The same date range for both.
    choice.from = QDate(2027, 1, 20);
    choice.to = QDate(2027, 2, 1);
    EXPECT_EQ(Summaries::condominiumPayments(db(), choice), 1);

    // No year carried from: only its own payments.
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '  ' WHERE AGE_CODGES = '0005'");
    // Lifts the date range; otherwise the 50 would stay out and the count would not show the
    // effect of the blank code.
    choice.from = choice.to = {};
    EXPECT_EQ(Summaries::condominiumPayments(db(), choice), 2);
}

// The point separates thousands and the comma decimals. 10,125 and 10,375 are exact in binary, so
// they are true ties: 1012.5 cents goes to the even 1012 and 1037.5 to the even 1038. Unreadable
// text gives no value at all, which is different from kNoMinimum, the result for an empty field.
TEST(SummaryMinimum, ReadAsTypedAndRoundedHalfToEvenToCents)
{
    struct Case {
        QString text;
        std::optional<double> amount;
    } cases[] = {
        {"", Summaries::kNoMinimum},
        {"-99999999999,99", Summaries::kNoMinimum},
        {"1234,5", 1234.5},
        {"1.234,5", 1234.5},
        {"10,125", 10.12},
        {"10,375", 10.38},
        {"-3", -3},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto amount = Summaries::minimumAmount(c.text);
        // Stops the test on a mismatch, because below only the computed amount is tested before
        // both are dereferenced.
        ASSERT_EQ(amount.has_value(), c.amount.has_value()) << c.text.toStdString();
        if (amount) {
            EXPECT_DOUBLE_EQ(*amount, *c.amount) << c.text.toStdString();
        }
    }
}

// A state is two flags and a string of 0s and 1s for the boxes, and its meaning depends on the
// table: with both flags false, "1110" gives 4 for VERGLO, 0 for SCOCON and 1 for ESTCON.
TEST(SummaryDigits, EachWindowsTableAndTheStatesItRefuses)
{
    using Summaries::DigitState;
    // The number 0 marks a refused state and is not the character '0', which SCOCON returns as a
    // real digit.
    struct Case {
        const char *window;
        const Summaries::DigitTable *table;
        DigitState state;
        char digit;  // 0: refused
    } cases[] = {
        {"VERGLO", &Summaries::kVerGloDigits, {false, false, "0000"}, '1'},
        {"VERGLO", &Summaries::kVerGloDigits, {false, false, "1110"}, '4'},
        {"VERGLO", &Summaries::kVerGloDigits, {false, false, "1111"}, '5'},
        {"VERGLO", &Summaries::kVerGloDigits, {false, false, "0100"}, 0},
        {"VERPRO", &Summaries::kVerProDigits, {false, false, "01"}, '2'},
        {"VERPRO", &Summaries::kVerProDigits, {true, false, "00"}, '3'},
        {"VERPRO", &Summaries::kVerProDigits, {true, true, "01"}, '6'},
        {"VERPRO", &Summaries::kVerProDigits, {false, true, "00"}, 0},
        {"VERCOND", &Summaries::kVerCondDigits, {true, true, "00"}, '1'},
        {"VERCOND", &Summaries::kVerCondDigits, {true, true, "01"}, '2'},
        {"SCOPRO", &Summaries::kScoProDigits, {false, false, "10"}, '1'},
        {"SCOPRO", &Summaries::kScoProDigits, {true, true, "11"}, '6'},
        {"SCOPRO", &Summaries::kScoProDigits, {true, false, "00"}, 0},
        {"SCOPRO", &Summaries::kScoProDigits, {false, true, "10"}, 0},
        {"SCOCON", &Summaries::kScoConDigits, {false, false, "1110"}, '0'},
        {"SCOCON", &Summaries::kScoConDigits, {true, false, "1110"}, '1'},
        {"SCOCON", &Summaries::kScoConDigits, {true, false, "1111"}, '2'},
        {"SCOCON", &Summaries::kScoConDigits, {true, true, "1111"}, '3'},
        {"SCOCON", &Summaries::kScoConDigits, {false, false, "1111"}, 0},
        {"SCOCON", &Summaries::kScoConDigits, {true, true, "1110"}, 0},
        {"SCOCON", &Summaries::kScoConDigits, {true, false, "1100"}, 0},
        {"ESTPRO", &Summaries::kEstProDigits, {true, false, "1111"}, '2'},
        {"ESTPRO", &Summaries::kEstProDigits, {false, true, "1111"}, 0},
        {"ESTCON", &Summaries::kEstConDigits, {false, false, "1110"}, '1'},
        {"ESTCON", &Summaries::kEstConDigits, {true, false, "1110"}, '2'},
    };
    for (const Case &c : cases) {
        const auto digit = Summaries::digitOf(*c.table, c.state);
        // An empty result is turned into the number 0 before the comparison, so a refusal can be
        // checked without dereferencing it.
        EXPECT_EQ(digit ? digit->toLatin1() : 0, c.digit) << c.window << " " << c.state.boxes.toStdString();
    }
}

}  // namespace
