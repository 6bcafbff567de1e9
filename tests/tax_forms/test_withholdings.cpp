/*
 * Exercises the selection of withholdings due, from posted movement rows to the lines, account
 * check and minimum filter built on them. The fixture sets up accounts, principal-account links
 * and suppliers; each test then posts invoices and selects by payer kind, payer code and end date.
 * The end date also fixes the start of the period, which is tested on its own, as is the parsing
 * of the minimum typed by the user. Results are compared as short "payer:amount" texts, so both
 * the choice of lines and their order are checked.
 */
#include "support/apptest.h"

#include "tax_forms/withholdings.h"

#include "platform/database.h"

#include <gtest/gtest.h>

using tax_forms::DueWithholding;
using tax_forms::PayerKind;
using tax_forms::WithholdingFilter;
using tax_forms::WithholdingSelection;

namespace {

// ROSSI (001) pays from bank B01, VERDI (002) from cash 004, GRANDE (01) from bank B01. Supplier 00001
// has a withholding cause with a tax code; 00002's cause has no row.
class WithholdingsTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up and the standard estate come first, because the rows below hang accounts
        // on payers 001, 002 and 01.
        AppTest::SetUp();
        estate().standard();
        estate()
            .row(QStringLiteral("TBBANCHE"), {{"TBA_CODBAN", "B1"}, {"TBA_DESCR", "BANCA UNO"}})
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"},
                                              {"ATI_CODBAN", "B1"}, {"ATI_ABI", "01234"}})
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "A01"}, {"ATI_DESCR", "ALTRO"}, {"ATI_BCA", "A"}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "B01"}, {"ATC_PRINCIP", 1}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "004"}, {"ATC_PRINCIP", 0}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "002"}, {"ATC_TIPMOV", "004"}, {"ATC_PRINCIP", 1}})
            .row(QStringLiteral("ANTIPSUP"), {{"ATS_CODSUP", "01"}, {"ATS_TIPMOV", "B01"}, {"ATS_PRINCIP", 1}})
            .supplier(QStringLiteral("00001"), QStringLiteral("BIANCHI"),
                      {{"AFO_CODICE", "W1 - Ritenute 4% codice trib. 1020"}})
            .supplier(QStringLiteral("00002"), QStringLiteral("NERI"), {{"AFO_CODICE", "ZZ"}});
    }

    // A withholding line on '002' and, unless `paidFrom` is empty, the invoice's payment line.
    void invoice(const QString &codcon, const QString &codsup, const QString &date, double rite,
                 const QString &paidFrom, const QString &supplier = QStringLiteral("00001"), double interest = 0)
    {
        // The counter advances here, so the line codes below must be built after it. Width 7 pads
        // with spaces on the left: the first invoice gets pointer 10 and line codes 11 and 12, the
        // second 20, 21 and 22. The shared pointer is what ties the two lines of an invoice
        // together.
        const QString punt = QStringLiteral("%1").arg(++number_ * 10, 7);
        const auto line = [&](const QString &codmov, const QString &causale, const QString &tipmov, double importo) {
            estate().row(QStringLiteral("ANMOVIME"),
                         {{"AMO_CODMOV", codmov}, {"AMO_CODCON", codcon}, {"AMO_CODSUP", codsup},
                          {"AMO_CODGES", "0001"}, {"AMO_CODFOR", supplier}, {"AMO_TIPMOV", tipmov},
                          {"AMO_DTMOV", QDate::fromString(date, Qt::ISODate)}, {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"},
                          {"AMO_CAUSALE", causale}, {"AMO_IMPORTO", importo}, {"AMO_DAAV", "D"},
                          {"AMO_PUNT", punt}, {"AMO_RITE", rite}, {"AMO_INTERESSI", interest}});
        };
        // The line's amount includes the interest while AMO_RITE holds the withholding alone, so
        // 50 with 30 of interest is posted as 80 but must still count as 50.
        line(QStringLiteral("%1").arg(number_ * 10 + 1, 7), QStringLiteral("RIT LAVORI"), QStringLiteral("002"),
             rite + interest);
        // The payment line carries the same AMO_RITE as the withholding line, so a selection that
        // did not separate the two by account would count an invoice twice. Its 500 is a fixed
        // filler amount that the expected results do not use.
        if (!paidFrom.isEmpty())
            line(QStringLiteral("%1").arg(number_ * 10 + 2, 7), QStringLiteral("PAG LAVORI"), paidFrom, 500);
    }

    // An empty code selects all payers of the given kind. The start of the period is not passed,
    // since it follows from the end date.
    std::vector<DueWithholding> select(PayerKind kind, const QString &code, const QString &until)
    {
        return WithholdingSelection(db(), WithholdingFilter{kind, code, QDate::fromString(until, Qt::ISODate)})
            .lines();
    }

    // Amounts go through the default number format, which drops trailing zeros: 10.0 reads "10"
    // and 200.01 stays "200.01".
    static QStringList payersOf(const std::vector<DueWithholding> &lines)
    {
        QStringList out;
        for (const auto &l : lines)
            out << QStringLiteral("%1:%2").arg(l.payer).arg(l.rite);
        return out;
    }

    int number_ = 0;
};

// An end on 16 January is the special case: it would give a period of one day, so the start goes
// back to 16 February of the year before. An end on 1 February 2025 already starts on 16 January
// 2025.
TEST(WithholdingPeriod, StartsOnSixteenthOfJanuaryOfTheEndsYear)
{
    const struct {
        QDate until, start;
    } cases[] = {
        {QDate(2025, 3, 16), QDate(2025, 1, 16)},
        {QDate(2025, 1, 16), QDate(2024, 2, 16)},
        {QDate(2023, 12, 31), QDate(2023, 1, 16)},  // an earlier year's period, whatever today is
        {QDate(2025, 2, 1), QDate(2025, 1, 16)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tax_forms::periodStart(c.until), c.start) << c.until.toString(Qt::ISODate).toStdString();
}

// The dot groups thousands and the comma starts the decimals, so "1.234,5" is 1234.5. Empty input
// is accepted and means a minimum of 0, which keeps it apart from text that is refused.
TEST(WithholdingMinimum, ParsesItalianAmountsAndRefusesTheRest)
{
    EXPECT_EQ(tax_forms::parseMinimum(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(tax_forms::parseMinimum(QString()), 0.0);
    EXPECT_EQ(tax_forms::parseMinimum(QStringLiteral("200,00")), 200.0);
    // Refused are a comma without digits, a second comma, letters, and an apostrophe between
    // digits.
    for (const char *bad : {",", "1,2,3", "abc", "1'0"})
        EXPECT_FALSE(tax_forms::parseMinimum(QString::fromLatin1(bad))) << bad;
}

// Each amount is different, so it names its invoice in the expected lists. With the end on 16
// March 2026 the period starts on 16 January, and both days count: 70 is in, while 80 and 90 miss
// by one day on either side.
TEST_F(WithholdingsTest, TakesWithholdingsOfInvoicesPaidFromBankOrCashInThePeriod)
{
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-02-16"), 10, QStringLiteral("B01"));  // bank
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 20, QStringLiteral("004"));  // cash
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 30, QStringLiteral("003"));  // unpaid
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 40, QStringLiteral("A01"));  // other kind
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 50, QString());              // no payment line
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 60, QStringLiteral("B01"), QStringLiteral("00002"));
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-01-16"), 70, QStringLiteral("B01"));  // first day
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-01-15"), 80, QStringLiteral("B01"));  // day before
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-17"), 90, QStringLiteral("B01"));  // day after
    invoice(QStringLiteral("002"), {}, QStringLiteral("2026-03-16"), 5, QStringLiteral("B01"));
    invoice({}, QStringLiteral("01"), QStringLiteral("2026-03-16"), 7, QStringLiteral("B01"));

    // Lines are grouped by payer and, within 001, come in posting order rather than by date: 70 is
    // last although its date is the earliest.
    EXPECT_EQ(payersOf(select(PayerKind::Condominium, {}, QStringLiteral("2026-03-16"))),
              (QStringList{"001:10", "001:20", "001:70", "002:5"}));
    EXPECT_EQ(payersOf(select(PayerKind::Condominium, QStringLiteral("002"), QStringLiteral("2026-03-16"))),
              (QStringList{"002:5"}));
    // The kind decides which payer column is read, so the supercondominium's 7 appears here and in
    // neither list above.
    EXPECT_EQ(payersOf(select(PayerKind::Supercondominium, {}, QStringLiteral("2026-03-16"))),
              (QStringList{"01:7"}));

    // This invoice was paid from B01, yet 004 is expected because VERDI's principal account is
    // 004. The tax code 1020 matches the one at the end of the supplier's cause text.
    const auto lines = select(PayerKind::Condominium, QStringLiteral("002"), QStringLiteral("2026-03-16"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].account, QStringLiteral("004"));  // the payer's principal account, not the invoice's
    EXPECT_EQ(lines[0].taxCode, QStringLiteral("1020"));
    EXPECT_EQ(payersOf(select(PayerKind::Condominium, QStringLiteral("001"), QStringLiteral("2026-03-16"))).front(),
              QStringLiteral("001:10"));
    // The bank name is reached in steps: principal account B01 has bank code B1, whose description
    // is BANCA UNO.
    EXPECT_EQ(select(PayerKind::Condominium, QStringLiteral("001"), QStringLiteral("2026-03-16")).front().bank,
              QStringLiteral("BANCA UNO"));

    // A line moved off '002' is no longer due.
    db().exec(QStringLiteral("UPDATE ANMOVIME SET AMO_TIPMOV = '005' WHERE AMO_TIPMOV = '002' AND AMO_RITE = 10"));
    // The update touched only the withholding line of the invoice with 10; its payment line is
    // still on B01, so payment alone does not make an invoice due.
    EXPECT_EQ(payersOf(select(PayerKind::Condominium, QStringLiteral("001"), QStringLiteral("2026-03-16"))),
              (QStringList{"001:20", "001:70"}));
}

// The check passes with a result that tests false and otherwise returns a message naming the
// payer. VERDI is taken through one, none and then two principal accounts, while ROSSI shows that
// payers without due lines are not looked at.
TEST_F(WithholdingsTest, RefusesAPayerWithDueLinesAndNotExactlyOnePrincipalAccount)
{
    invoice(QStringLiteral("002"), {}, QStringLiteral("2026-03-16"), 5, QStringLiteral("B01"));
    const WithholdingFilter all{PayerKind::Condominium, {}, QDate(2026, 3, 16)};
    EXPECT_FALSE(WithholdingSelection(db(), all).checkAccounts());

    // ROSSI now has two principal accounts, B01 and 004, which would be refused if it had anything
    // due.
    db().exec(QStringLiteral("UPDATE ANTIPCON SET ATC_PRINCIP = 1 WHERE ATC_CODCON = '001'"));  // no due line: unchecked
    EXPECT_FALSE(WithholdingSelection(db(), all).checkAccounts());

    db().exec(QStringLiteral("UPDATE ANTIPCON SET ATC_PRINCIP = 0 WHERE ATC_CODCON = '002'"));
    EXPECT_EQ(messageOf(WithholdingSelection(db(), all).checkAccounts()),
              QStringLiteral("Il condominio VERDI non ha un conto principale!"));

    // The link to 004 stays but is no longer principal, so these two rows bring VERDI's count from
    // zero to two.
    estate().row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "002"}, {"ATC_TIPMOV", "B01"}, {"ATC_PRINCIP", 1}});
    estate().row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "002"}, {"ATC_TIPMOV", "A01"}, {"ATC_PRINCIP", 1}});
    EXPECT_EQ(messageOf(WithholdingSelection(db(), all).checkAccounts()),
              QStringLiteral("Il condominio VERDI ha più di un conto principale!"));
}

// The minimum is compared with the payer's sum, not with single lines, and must be exceeded. ROSSI
// has 150 + 50 = 200 and is dropped at a minimum of 200; VERDI is one cent over and stays.
// Counting the interest would make 230 and wrongly keep ROSSI.
TEST_F(WithholdingsTest, MinimumKeepsPayersAboveItInCentsWithoutInterest)
{
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 150, QStringLiteral("B01"));
    invoice(QStringLiteral("001"), {}, QStringLiteral("2026-03-16"), 50, QStringLiteral("B01"), QStringLiteral("00001"),
            30);  // 200,00 of withholding, interest apart
    invoice(QStringLiteral("002"), {}, QStringLiteral("2026-03-16"), 200.01, QStringLiteral("004"));
    const auto lines = select(PayerKind::Condominium, {}, QStringLiteral("2026-03-16"));
    EXPECT_EQ(payersOf(WithholdingSelection::aboveMinimum(lines, 200)), (QStringList{"002:200.01"}));
    // A minimum of 0 drops nobody here and leaves the order of the lines as it was.
    EXPECT_EQ(payersOf(WithholdingSelection::aboveMinimum(lines, 0)), payersOf(lines));
}

}  // namespace
