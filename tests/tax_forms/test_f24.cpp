/*
 * Exercises the F24 functions on a test ledger: which withholdings are due, how paying them posts
 * movements, and how they are laid out on forms. The fixture's tests insert invoices as pairs of
 * ANMOVIME lines, call a fill function, then compare rows joined with '|' against expected text.
 * Order matters: fillPayment selects the lines that pay() then settles without a filter of its
 * own, while the list and forms need their fill and then setListQuery or setFormsQuery before a
 * template is rendered. A withholding is due while its line is on '002'; payment moves it to
 * '005'.
 */
#include "support/apptest.h"
#include "support/ledger.h"

#include "tax_forms/f24.h"

#include "platform/database.h"
#include "platform/report.h"

#include <gtest/gtest.h>

namespace f24 = tax_forms::f24;
using tax_forms::PayerKind;
using tax_forms::WithholdingFilter;

namespace {

// ROSSI (001) and GRANDE (01) pay from bank B01 (BANCA UNO), VERDI (002) from cash 004. Supplier 00001's
// cause has tax code 1020, 00002's 1040. ROSSI has years 0001 and 0002, GRANDE year 0003.
class F24Test : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up and standard() go first: the rows added below refer to payers and to
        // year 0001, which this fixture does not create itself.
        AppTest::SetUp();
        estate().standard();
        // Each payer gets one account marked as principal, and the fills rely on that: a second
        // one for the same payer makes them refuse. B01 carries agency, account number, ABI and
        // CAB so the forms have coordinates to print or to leave out, while 004 gets no bank data
        // here and leaves VERDI's bank fields blank.
        estate()
            .year(QStringLiteral("0002"), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2025"),
                  QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"))
            .year(QStringLiteral("0003"), {}, QStringLiteral("01"), QStringLiteral("2026 SUPER"),
                  QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"))
            .row(QStringLiteral("TBBANCHE"), {{"TBA_CODBAN", "B1"}, {"TBA_DESCR", "BANCA UNO"}})
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"},
                                              {"ATI_CODBAN", "B1"}, {"ATI_AGENZIA", "AG. 3"}, {"ATI_CONTO", "CC77"},
                                              {"ATI_ABI", "01234"}, {"ATI_CAB", "05678"}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "B01"}, {"ATC_PRINCIP", 1}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "002"}, {"ATC_TIPMOV", "004"}, {"ATC_PRINCIP", 1}})
            .row(QStringLiteral("ANTIPSUP"), {{"ATS_CODSUP", "01"}, {"ATS_TIPMOV", "B01"}, {"ATS_PRINCIP", 1}})
            .row(QStringLiteral("TBCAUSALI"), {{"TBC_CODICE", "CAUSA 1040"}, {"TBC_CODNUM", "1040"}})
            .supplier(QStringLiteral("00001"), QStringLiteral("BIANCHI"),
                      {{"AFO_CODICE", "W1 - Ritenute 4% codice trib. 1020"}})
            .supplier(QStringLiteral("00002"), QStringLiteral("NERI"), {{"AFO_CODICE", "CAUSA 1040"}});
        // Both lines of an invoice and the movements of a payment are booked on '$' / '00', so
        // each year used by the tests needs that account and its sub-account. chartTotals reads
        // the same pair to see whether a payment was posted.
        for (const char *year : {"0001", "0002", "0003"}) {
            estate().finalRow(QString::fromLatin1(year), QStringLiteral("$"), {}, QStringLiteral("Storni"),
                              QStringLiteral("A"));
            estate().finalRow(QString::fromLatin1(year), QStringLiteral("$"), QStringLiteral("00"), {},
                              QStringLiteral("A"));
        }
    }

    // Exactly one of codcon and codsup is filled by the tests, and that decides whether a
    // condominium or a supercondominium is the payer. An importo of 0 means "not given" and is
    // replaced by rite plus interest.
    struct Invoice {
        QString codcon, codsup, codges = QStringLiteral("0001");
        QString withheldOn = QStringLiteral("2026-03-16");  // the withholding line's date
        QString paidOn = QStringLiteral("2026-02-10");      // the payment line's date
        double rite = 0, importo = 0, interest = 0;
        QString supplier = QStringLiteral("00001");
    };

    // The invoice's withholding line on '002' and its payment line from bank B01; returns the
    // withholding line's number.
    QString invoice(const Invoice &in)
    {
        ++number_;
        const QString punt = QStringLiteral("%1").arg(number_ * 10, 7);
        // Both lines carry the same AMO_RITE and interest. The expected sums count each invoice
        // once, so a selection that also took the payment line would show doubled amounts.
        const auto line = [&](int n, const QString &causale, const QString &tipmov, const QString &date,
                              double importo) {
            estate().row(QStringLiteral("ANMOVIME"),
                         {{"AMO_CODMOV", QStringLiteral("%1").arg(number_ * 10 + n, 7)}, {"AMO_CODCON", in.codcon},
                          {"AMO_CODSUP", in.codsup}, {"AMO_CODGES", in.codges}, {"AMO_CODFOR", in.supplier},
                          {"AMO_TIPMOV", tipmov}, {"AMO_DTMOV", QDate::fromString(date, Qt::ISODate)},
                          {"AMO_DTVAL", QDate::fromString(date, Qt::ISODate)}, {"AMO_CONTO", "$"},
                          {"AMO_SOTTO", "00"}, {"AMO_CAUSALE", causale}, {"AMO_IMPORTO", importo},
                          {"AMO_DAAV", "D"}, {"AMO_PUNT", punt}, {"AMO_RITE", in.rite},
                          {"AMO_INTERESSI", in.interest}, {"AMO_IMPONIB", in.rite * 5}});
        };
        line(1, QStringLiteral("RIT LAVORI"), QStringLiteral("002"), in.withheldOn,
             in.importo != 0 ? in.importo : in.rite + in.interest);
        // The 400 is unrelated to the withholding on purpose of the sums: it must not appear in
        // any expected result. This line supplies the bank and the payment date, from which the
        // forms take month and year.
        line(2, QStringLiteral("PAG LAVORI"), QStringLiteral("B01"), in.paidOn, 400);
        return QStringLiteral("%1").arg(number_ * 10 + 1, 7);
    }

    // Everything not passed keeps the defaults of Invoice: year 0001, withheld on 16 March 2026,
    // paid on 10 February 2026, supplier 00001.
    Invoice condo(double rite, const QString &codcon = QStringLiteral("001"))
    {
        Invoice in;
        in.codcon = codcon;
        in.rite = rite;
        return in;
    }

    // The end date equals the default withheldOn, so these tests also hold the period to be
    // inclusive. The empty middle field leaves the selection open to more than one payer: ROSSI
    // and VERDI both come through it.
    static WithholdingFilter all(PayerKind kind = PayerKind::Condominium)
    {
        return WithholdingFilter{kind, {}, QDate(2026, 3, 16)};
    }

    // Counts the invoices of one test; invoice() raises it before use, so the first one is 1.
    int number_ = 0;
};

// A missing date gives eight underscores, the same width as ddMMyyyy, which leaves room to fill it
// in by hand on the printed form.
TEST(F24PaymentDate, WrittenDayMonthYearOrUnderscores)
{
    EXPECT_EQ(f24::paymentDateText(QDate(2024, 5, 16)), QStringLiteral("16052024"));
    EXPECT_EQ(f24::paymentDateText(QDate()), QStringLiteral("________"));
}

// The first argument asks for three copies, the second leaves the totals out. A 't' after "stf24"
// marks totals and "mono" the single copy.
TEST(F24Templates, ThreeCopiesOrOneWithTotalsOrWithout)
{
    EXPECT_EQ(f24::formTemplate(true, false), QStringLiteral("stf24t"));
    EXPECT_EQ(f24::formTemplate(true, true), QStringLiteral("stf24"));
    EXPECT_EQ(f24::formTemplate(false, false), QStringLiteral("stf24tmono"));
    EXPECT_EQ(f24::formTemplate(false, true), QStringLiteral("stf24mono"));
}

// The minimum is compared with each payer's sum of withholdings, not with single lines. ROSSI has
// 120 + 80.01 = 200.01, above 200, so both lines stay although neither exceeds the minimum alone.
// VERDI has 150 + 50 = 200 and drops out, since its 500 of interest is not added.
TEST_F(F24Test, ListHasOneRowPerLineOfThePayersAboveTheMinimumWithTheWithholdingsYear)
{
    Invoice late = condo(120);
    late.paidOn = QStringLiteral("2025-12-30");  // the list shows the withholding's year, not the payment's
    invoice(late);
    invoice(condo(80.01));
    invoice(condo(150, QStringLiteral("002")));
    Invoice interest = condo(50, QStringLiteral("002"));
    interest.interest = 500;  // interest never counts toward the minimum
    invoice(interest);

    ASSERT_FALSE(f24::fillList(db(), all(), 200));
    EXPECT_EQ(rows(QStringLiteral("SELECT ACO_CODCON, ANNO, SommaDiAMO_RITE, TBC_CODNUM, DESBAN, CONTO, ACO_DESCRB,"
                                  " PRESSTA, DESCR1 FROM TMPF24 ORDER BY AMO_CODMOV")),
              (QStringList{"001|2026|120|1020|BANCA UNO|CC77|ROSSI|N|CONDOMINIO ROSSI",
                           "001|2026|80.01|1020|BANCA UNO|CC77|ROSSI|N|CONDOMINIO ROSSI"}));

    // The report reads through the query set here, so this call has to follow fillList and precede
    // render. The null date turns into the underscores checked in the group header.
    f24::setListQuery(db(), PayerKind::Condominium, QDate());
    const platform::RenderedReport list =
        platform::Report::render(db(), platform::templatePath(QStringLiteral("stf24Elenco")), f24::kTitle);
    ASSERT_EQ(list.linesOf(platform::ReportLine::Kind::Detail).size(), 2u);
    EXPECT_TRUE(list.linesOf(platform::ReportLine::Kind::GroupHeader).front().label.contains(
        QStringLiteral("Data pagamento ________")));

    // At exactly the minimum the payer goes, and with it every row.
    EXPECT_EQ(messageOf(f24::fillList(db(), all(), 200.01)), QStringLiteral("Nessun record selezionato."));
    // ROSSI's sum is exactly 200.01 and the comparison is strict. The work table ends up empty
    // here, unlike the case where the period itself holds no withholding and the earlier rows
    // survive.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPF24")), 0);
}

TEST_F(F24Test, NothingDueLeavesTheWorkTableAndABadPrincipalAccountIsRefusedFirst)
{
    // Withheld on 16 March, so the first fill finds it and the second, ending on 15 January, does
    // not. The one row still counted afterwards is that of the first fill.
    invoice(condo(300));
    ASSERT_FALSE(f24::fillList(db(), all(), 0));
    EXPECT_EQ(messageOf(f24::fillList(db(), WithholdingFilter{PayerKind::Condominium, {}, QDate(2026, 1, 15)}, 0)),
              QStringLiteral("Nessun record selezionato."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPF24")), 1);

    // Gives ROSSI a second principal account beside B01. The withholding of 300 is still due, so
    // the refusal can only come from the ambiguous account, and it must come from all three fills.
    estate().row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "004"}, {"ATC_PRINCIP", 1}});
    for (const auto &refusal : {f24::fillList(db(), all(), 0), f24::fillPayment(db(), all(), 0),
                                f24::fillForms(db(), all(), 0, {}, QDate())})
        EXPECT_EQ(messageOf(refusal), QStringLiteral("Il condominio ROSSI ha più di un conto principale!"));
}

// One group gives one pair of movements, 'D' on the bank and 'A' on '005', both for the sum of
// AMO_IMPORTO. That sum is 80 + 95 + 100 = 275, while the withholdings add up to 270; the second
// invoice differs in the two fields to tell them apart.
TEST_F(F24Test, PaymentMovesTheLinesToF24AndPostsTwoMovementsOfTheirSum)
{
    for (const auto &[rite, importo] : {std::pair{80.0, 80.0}, std::pair{90.0, 95.0}, std::pair{100.0, 100.0}}) {
        Invoice in = condo(rite);
        in.importo = importo;
        invoice(in);
    }
    const QString chartBefore = chartTotals(db(), QStringLiteral("0001"), QStringLiteral("$"), QStringLiteral("00"));
    // Read before paying, because the new movements take the next two numbers, counter + 1 and
    // counter + 2.
    const qint64 counter = value(QStringLiteral("SELECT TBM_CTMOV FROM TBMOV")).toLongLong();

    ASSERT_FALSE(f24::fillPayment(db(), all(), 200));
    const f24::PaymentOutcome outcome = f24::pay(db(), PayerKind::Condominium, QDate(2026, 4, 16));
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->message.toStdString();
    EXPECT_EQ(outcome.done->groups, 1);

    // Only the account and AMO_DTMOV change on a paid line; AMO_DTVAL keeps the date of the
    // withholding.
    EXPECT_EQ(rows(QStringLiteral("SELECT AMO_TIPMOV, AMO_DTMOV, AMO_DTVAL FROM ANMOVIME WHERE AMO_CAUSALE LIKE 'RIT%'")),
              QStringList(3, QStringLiteral("005|2026-04-16|2026-03-16")));
    EXPECT_EQ(rows(QStringLiteral("SELECT AMO_CODMOV, AMO_CODCON, AMO_CODSUP, AMO_CODGES, AMO_TIPMOV, AMO_DTMOV,"
                                  " AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_PUNT"
                                  " FROM ANMOVIME WHERE AMO_CAUSALE = 'F24' ORDER BY AMO_CODMOV")),
              (QStringList{QStringLiteral("%1|001||0001|B01|2026-04-16|2026-04-16|$|00|275|D|Z|").arg(counter + 1, 7),
                           QStringLiteral("%1|001||0001|005|2026-04-16|2026-04-16|$|00|275|A|Z|").arg(counter + 2, 7)}));
    // Posted like every movement: the running totals move on both sides and the balance stays.
    const QStringList before = chartBefore.split(QLatin1Char('|')), after =
        chartTotals(db(), QStringLiteral("0001"), QStringLiteral("$"), QStringLiteral("00")).split(QLatin1Char('|'));
    // The first two parts of chartTotals are the running totals of the two sides and the third is
    // the balance. Equal postings of 275 raise both totals and cancel out in the balance.
    EXPECT_DOUBLE_EQ(after[0].toDouble() - before[0].toDouble(), 275);
    EXPECT_DOUBLE_EQ(after[1].toDouble() - before[1].toDouble(), 275);
    EXPECT_EQ(after[2], before[2]);

    // Paid lines are never offered again.
    EXPECT_EQ(messageOf(f24::fillPayment(db(), all(), 200)), QStringLiteral("Nessun record selezionato."));
    // Even with a minimum of 0 the forms find nothing, so they have to be filled before the
    // payment is made.
    EXPECT_EQ(messageOf(f24::fillForms(db(), all(), 0, {}, QDate())), QStringLiteral("Nessun record selezionato."));
}

// The minimum looks at the payer as a whole, the posting at payer, year and account. ROSSI's 150
// in year 0001 and 60 in 0002 make 210, above 200, so both are paid, but as two groups with their
// own movements.
TEST_F(F24Test, PaymentGroupsByPayerYearAndAccountAndLeavesPayersAtTheMinimum)
{
    invoice(condo(150));
    Invoice earlier = condo(60);
    earlier.codges = QStringLiteral("0002");
    earlier.withheldOn = QStringLiteral("2026-01-16");
    invoice(earlier);
    invoice(condo(200, QStringLiteral("002")));  // exactly the minimum: not paid
    Invoice super;
    super.codsup = QStringLiteral("01");
    super.codges = QStringLiteral("0003");
    super.rite = 0.1;
    super.importo = 0.1;
    invoice(super);

    ASSERT_FALSE(f24::fillPayment(db(), all(), 200));
    ASSERT_EQ(f24::pay(db(), PayerKind::Condominium, QDate(2026, 4, 16)).done->groups, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT AMO_CODGES, AMO_TIPMOV, AMO_IMPORTO, AMO_DAAV FROM ANMOVIME"
                                  " WHERE AMO_CAUSALE = 'F24' ORDER BY AMO_CODMOV")),
              (QStringList{"0001|B01|150|D", "0001|005|150|A", "0002|B01|60|D", "0002|005|60|A"}));
    // The two lines left on '002' are VERDI's, stopped by the minimum, and GRANDE's, which a
    // condominium run does not touch.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_TIPMOV = '002'")), 2);

    // The supercondominium's movements carry its code and no condominium.
    ASSERT_FALSE(f24::fillPayment(db(), all(PayerKind::Supercondominium), 0));
    ASSERT_TRUE(f24::pay(db(), PayerKind::Supercondominium, QDate(2026, 4, 16)).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT AMO_CODCON, AMO_CODSUP, AMO_CODGES, AMO_IMPORTO FROM ANMOVIME"
                                  " WHERE AMO_CAUSALE = 'F24' AND AMO_CODGES = '0003'")),
              (QStringList{"|01|0003|0.1", "|01|0003|0.1"}));
}

// pay() must notice that a selected line is no longer on '002' and undo everything, including what
// it had already done for the other line. Otherwise a withholding could be paid twice or the
// movement's sum would not match its lines.
TEST_F(F24Test, PaymentOfALineMovedMeanwhileIsUndoneWhole)
{
    invoice(condo(150));
    const QString taken = invoice(condo(160));
    ASSERT_FALSE(f24::fillPayment(db(), all(), 0));
    // Taken after fillPayment and before pay(), so any difference at the end would come from the
    // payment that was refused.
    const QString chartBefore = chartTotals(db(), QStringLiteral("0001"), QStringLiteral("$"), QStringLiteral("00"));
    // Another workstation pays one of the lines first.
    db().exec(QStringLiteral("UPDATE ANMOVIME SET AMO_TIPMOV = '005' WHERE AMO_CODMOV = ?"), {taken});

    const f24::PaymentOutcome outcome = f24::pay(db(), PayerKind::Condominium, QDate(2026, 4, 16));
    ASSERT_TRUE(outcome.refusal);
    EXPECT_TRUE(outcome.refusal->message.contains(taken.trimmed()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CAUSALE = 'F24'")), 0);
    // The line of 150 is back on '002', still due; the one of 160 stays where the other
    // workstation put it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_TIPMOV = '002'")), 1);
    EXPECT_EQ(chartTotals(db(), QStringLiteral("0001"), QStringLiteral("$"), QStringLiteral("00")), chartBefore);
}

TEST_F(F24Test, FormsHoldSixLinesOrderedByTaxCodeYearAndMonthNumber)
{
    // Thirteen F24 lines of ROSSI: the payment months of 2025 and January 2026; then one line of VERDI.
    for (int month = 1; month <= 12; ++month) {
        // The amounts run from 11 for January to 22 for December, so each value names its month in
        // the expected rows.
        Invoice in = condo(10 + month);
        in.paidOn = QDate(2025, month, 3).toString(Qt::ISODate);
        invoice(in);
    }
    Invoice january = condo(1);
    january.paidOn = QStringLiteral("2026-01-20");
    invoice(january);
    invoice(condo(500, QStringLiteral("002")));

    ASSERT_FALSE(f24::fillForms(db(), all(), 0, {}, QDate(2026, 4, 16)));
    // Twelve lines of 2025 fill two forms of six, and January 2026 starts a third because the year
    // sorts before the month. A change of payer also starts a new form. Unused slots hold year 0
    // and an empty month.
    EXPECT_EQ(rows(QStringLiteral("SELECT ACO_CODCON, ANNO, MESE, ANNO2, MESE2, MESE6, ANNO6, TBC_CODNUM1,"
                                  " SommaDiAMO_RITE1, DTPAGA, DESBAN, CONTO FROM TMPCF24 ORDER BY rowid")),
              (QStringList{"001|2025|0001|2025|0002|0006|2025|1020|11|16042026|BANCA UNO|CC77",
                           "001|2025|0007|2025|0008|0012|2025|1020|17|16042026|BANCA UNO|CC77",
                           "001|2026|0001|0|||0|1020|1|16042026|BANCA UNO|CC77",
                           "002|2026|0002|0|||0|1020|500|16042026||"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPF24")), 14);

    // The forms' query: an empty slot prints nothing; the totals add withholding and interest.
    f24::setFormsQuery(db());
    // TOTDEBITO sums the form's own slots: 11 + 12 + 13 + 14 + 15 + 16 = 81, then 17 up to 22 =
    // 117. The year 0 of an unused slot comes out blank.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANNORIF1, DEBITO1, ANNORIF2, DEBITO2, TOTDEBITO, SALDO FROM (%1)")
                       .arg(db().namedQuery(f24::kFormsQuery).sql)),
              (QStringList{"2025|11|2025|12|81|81", "2025|17|2025|18|117|117", "2026|1|||1|1", "2026|500|||500|500"}));
}

// Lines with the same tax code and payment month are merged: 30 + 40 = 70 with interest 2, while
// the 50 under code 1040 keeps its own slot.
TEST_F(F24Test, FormsGroupLinesOfOneCodeAndMonthUnlessAskedAndCanLeaveTheBankOut)
{
    Invoice a = condo(30);
    a.interest = 2;
    invoice(a);
    invoice(condo(40));  // same code, same payment month: one line with the sums
    Invoice other = condo(50);
    other.supplier = QStringLiteral("00002");
    invoice(other);

    ASSERT_FALSE(f24::fillForms(db(), all(), 0, {}, QDate()));
    EXPECT_EQ(rows(QStringLiteral("SELECT TBC_CODNUM1, SommaDiAMO_RITE1, SommaDiAMO_INTERESSI1, TBC_CODNUM2,"
                                  " SommaDiAMO_RITE2, TBC_CODNUM3, DTPAGA FROM TMPCF24")),
              (QStringList{"1020|70|2|1040|50||________"}));

    f24::FormOptions options;
    options.singleLines = true;
    // Only account number, ABI and CAB are blanked; agency and bank name are still written.
    options.noBankCoordinates = true;
    ASSERT_FALSE(f24::fillForms(db(), all(), 0, options, QDate()));
    EXPECT_EQ(rows(QStringLiteral("SELECT SommaDiAMO_RITE1, SommaDiAMO_RITE2, SommaDiAMO_RITE3, AGENZIA, DESBAN,"
                                  " CONTO, ABI, CAB FROM TMPCF24")),
              (QStringList{"30|40|50|AG. 3|BANCA UNO|||"}));
}

TEST_F(F24Test, FormTemplatesPrintEachFormInThreeCopiesOrOne)
{
    // The payment dates fall in February and May, so the two withholdings take two slots of one
    // form and its total is 30 + 40 = 70.
    invoice(condo(30));
    Invoice may = condo(40);
    may.paidOn = QStringLiteral("2026-05-03");
    invoice(may);
    ASSERT_FALSE(f24::fillForms(db(), all(), 0, {}, QDate(2026, 6, 16)));
    f24::setFormsQuery(db());

    const struct {
        const char *name;
        size_t pages;
        bool totals;
    } cases[] = {{"stf24t", 3, true}, {"stf24", 3, false}, {"stf24tmono", 1, true}, {"stf24mono", 1, false}};
    for (const auto &c : cases) {
        const platform::RenderedReport form =
            platform::Report::render(db(), platform::templatePath(QString::fromLatin1(c.name)), f24::kTitle);
        EXPECT_EQ(form.pages.size(), c.pages) << c.name;
        QStringList texts;
        for (const platform::ReportLine &line : form.pages.front().lines)
            texts << line.texts();
        // Month 0005 sits in the second slot, which shows that the template prints more than the
        // first one.
        EXPECT_TRUE(texts.contains(QStringLiteral("0005"))) << c.name;
        EXPECT_TRUE(texts.contains(QStringLiteral("16062026"))) << c.name;
        // 70,00 is no single line's amount, so it can appear only where the template prints
        // totals.
        EXPECT_EQ(texts.contains(QStringLiteral("70,00")), c.totals) << c.name;
    }
}

}  // namespace
