/*
 * Checks the purchases schedule from the choice of suppliers to the printed page.
 * Purchases::select reads the agent's data and sums the invoices per supplier, scheduleRows lays
 * that selection out five suppliers to a row, and the window stores the rows in TMP770AC and
 * prints them. The database tests share an estate prepared in SetUp, while the layout and rounding
 * tests build their input by hand and need no database. Amounts stay exact until the layout, where
 * they become whole euro text.
 */
#include "support/apptest.h"

#include "tax_returns/frm770SW.h"
#include "tax_returns/amounttext.h"
#include "tax_returns/purchases.h"

#include "movements/entry.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>

using Purchases::Selection;
using Purchases::Supplier;

namespace {

// ROSSI (001, in supercondominium GRANDE 01) is administered by 00009 and has cadastral data; VERDI
// (002) and GRANDE have no administrator.
class PurchasesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().supplier(QStringLiteral("00009"), QStringLiteral("AMMINISTRATORE"),
                          {{"AFO_CODFISC", "MMMNDR60C05L219K"}});
        db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_CODAMM = '00009', ACO_CODFISC = '97000000001', "
                                 "ACO_DESCR2 = 'VIA PO 1', ACO_PROV = 'TO', ACO_CODCOM = 'L219', ACO_TU = 'U', "
                                 "ACO_FOGLIO = '0012', ACO_PARTIC1 = '00345', ACO_SUBALT = '7' "
                                 "WHERE ACO_CODCON = '001'"));
    }

    // The clock is shared by the whole program, so a date fixed by one test has to be cleared or
    // the next test would inherit it.
    void TearDown() override
    {
        platform::setClock({});
        AppTest::TearDown();
    }

    // A supplier of a class: "L" listed (Quadro AC), "W" subject to withholding, "P" a listed
    // professional, "X" none of them.
    void supplier(const QString &code, const QString &cfisc, const QString &nfisc, char kind,
                  const Estate::Fields &more = {})
    {
        // In order the flags are listed, professional and subject to withholding: "P" gives SI,
        // SI, NO, "W" gives NO, NO, SI and "X" gives NO three times.
        const char *flags[] = {kind == 'L' || kind == 'P' ? "SI" : "NO", kind == 'P' ? "SI" : "NO",
                               kind == 'W' ? "SI" : "NO"};
        Estate::Fields fields{{"AFO_CFISC", cfisc}, {"AFO_NFISC", nfisc}, {"AFO_ELENCOF", flags[0]},
                              {"AFO_PROF", flags[1]}, {"AFO_TIPFAT", flags[2]}};
        // The extra fields go in last, so a test can replace one of the defaults above as well as
        // add a column.
        for (auto it = more.begin(); it != more.end(); ++it)
            fields.insert(it.key(), it.value());
        estate().supplier(code, cfisc, fields);
    }

    // A supplier's invoice as a single movement on a cost account (or on "$").
    void invoice(const QString &codfor, const QString &date, double total, const QString &codcon = QStringLiteral("001"),
                 const QString &codsup = {}, const QString &conto = QStringLiteral("10"))
    {
        // The counter is raised before use and padded to seven characters with leading blanks,
        // which gives every movement of a test its own code. Movement date and invoice date are
        // the same here, so these invoices cannot show which of the two decides the year.
        estate().row(QStringLiteral("ANMOVIME"),
                     {{"AMO_CODMOV", QStringLiteral("%1").arg(++number_, 7)}, {"AMO_CODCON", codcon},
                      {"AMO_CODSUP", codsup}, {"AMO_CODGES", "0001"}, {"AMO_CODFOR", codfor},
                      {"AMO_TIPMOV", "100"}, {"AMO_DTMOV", QDate::fromString(date, Qt::ISODate)},
                      {"AMO_DDFATT", QDate::fromString(date, Qt::ISODate)}, {"AMO_CONTO", conto},
                      {"AMO_SOTTO", "001"}, {"AMO_CAUSALE", "FATTURA"}, {"AMO_IMPORTO", total},
                      {"AMO_DAAV", "D"}, {"AMO_PUNT", ""}, {"AMO_TOTFAT", total}});
    }

    // The blank between the two names stays when the second is empty, hence expected texts such as
    // "ZETA :300.00".
    static QStringList namesAndTotals(const Selection &s)
    {
        QStringList out;
        for (const Supplier &x : s.suppliers)
            out << QStringLiteral("%1 %2:%3").arg(x.cfisc, x.nfisc).arg(x.total, 0, 'f', 2);
        return out;
    }

    int number_ = 0;
};

// Builds a supplier without the database. The tax code comes from the first three characters of
// the name, so "UNO" gets "UNOCF".
Supplier named(const QString &cfisc, double total, const QString &natoil = {})
{
    Supplier s;
    s.cfisc = cfisc;
    s.codfisc = cfisc.left(3) + QStringLiteral("CF");
    s.natoil = natoil;
    s.total = total;
    return s;
}

}  // namespace

// The classes matter by year: ALFA ANNA, subject to withholding, counts for 2006 but no longer for
// 2007, while the professional and the unlisted supplier appear in neither. The order is by
// surname and then name, so ANNA precedes BRUNO although her code is higher.
TEST_F(PurchasesTest, SelectsTheAgentsListedSuppliersOfTheInvoiceYearInTaxNameOrder)
{
    supplier("00001", "ZETA", "", 'L');
    supplier("00002", "ALFA", "BRUNO", 'L');
    supplier("00003", "ALFA", "ANNA", 'W');
    supplier("00004", "STUDIO", "", 'P');
    supplier("00005", "NESSUNO", "", 'X');
    // Two records identical in the ten selected fields make one supplier.
    supplier("00006", "ZETA", "", 'L');
    // The two dates are the last day of one year and the first of the next, with different
    // amounts, so an invoice counted in the wrong year changes a total.
    for (const char *code : {"00001", "00002", "00003", "00004", "00005"}) {
        invoice(code, "2006-12-31", 300);
        invoice(code, "2007-01-01", 400);
    }
    // Joins the 400 of supplier 00001 in 2007, since both records read ZETA, and gives the
    // expected 450.
    invoice("00006", "2007-06-01", 50);
    invoice("00001", "2007-02-01", 1000, "001", "", "$");    // on "$": not a purchase
    invoice("00001", "2007-02-01", 2000, "002");             // another condominium
    invoice("00002", "2007-02-01", 3000, "", "01");           // the supercondominium's own

    const Selection y2006 = Purchases::select(db(), false, "001", 2006);
    EXPECT_EQ(namesAndTotals(y2006), (QStringList{"ALFA ANNA:300.00", "ALFA BRUNO:300.00", "ZETA :300.00"}));
    EXPECT_EQ(namesAndTotals(Purchases::select(db(), false, "001", 2007)),
              (QStringList{"ALFA BRUNO:400.00", "ZETA :450.00"}));
    // Only the 3000 posted on the supercondominium itself counts, not the invoices of condominium
    // 001, although that belongs to it.
    EXPECT_EQ(namesAndTotals(Purchases::select(db(), true, "01", 2007)), QStringList{"ALFA BRUNO:3000.00"});
    // The year is taken literally: 7 is not read as 2007 and finds nothing.
    EXPECT_TRUE(Purchases::select(db(), false, "001", 7).suppliers.empty());

    // The agent's part: the administrator's tax code and the condominium's data as stored.
    EXPECT_EQ(y2006.agent.values,
              (QStringList{"MMMNDR60C05L219K", "97000000001", "CONDOMINIO ROSSI", "VIA PO 1", "TORINO", "TO", "L219",
                           "U", "", "", "0012", "00345", "", "7"}));
    // Without administrator the administrator's code is empty.
    EXPECT_EQ(Purchases::select(db(), true, "01", 2007).agent.values.value(0), QString());
}

TEST_F(PurchasesTest, AnInvoiceWithWithholdingCountsWithItsInvoiceTotal)
{
    // The real posting of a supplier invoice with withholding writes AMO_TOTFAT 0 on all four lines.
    estate()
        .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}})
        .finalRow("0001", "$", "", "Storni", "A")
        .finalRow("0001", "$", "00", "", "A")
        .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
        .finalRow("0001", "10", "001", "PULIZIE", "D");
    supplier("00001", "ROSSI", "MARIO", 'W');
    // The input holds texts as typed in the entry window, with Italian separators. The figures
    // must agree with each other: 20 per cent of 1.000,00 is 200,00, which leaves 800,00 net.
    MovementEntry::Input in;
    in.kind = MovementEntry::Kind::Invoice;
    in.codcon = "001";
    in.codges = "0001";
    in.codfor = "00001";
    in.withholdingBank = "002";
    in.paymentBank = "100";
    in.account = "10";
    in.subAccount = "001";
    in.flagRip = "Z";
    in.causale = "CONSULENZA";
    in.debit = true;
    in.invoiceDate = in.movementDate = in.paymentDate = "05/03/2006";
    in.withholdingDate = "16/04/2006";
    // This is the date field's empty mask, meaning that no value date was typed.
    in.valueDate = "__/__/____";
    in.invoiceTotal = in.amount = "0";
    in.taxable = "1.000,00";
    in.withholdingRate = "20";
    in.withholding = "200,00";
    in.net = "800,00";
    // The remaining amounts are set through pointers to the fields, so each of them holds a typed
    // zero rather than no text.
    for (QString *zero : {&in.cashRate, &in.cashFund, &in.vatRate, &in.vat, &in.exempt, &in.interest,
                          &in.withholdingCharges, &in.paymentCharges})
        *zero = "0";
    MovementEntry::save(db(), in);
    // Guards the premise of the test. Unless all four posted lines have a zero invoice total, the
    // next check would not prove that the amount is found in another way.
    ASSERT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_TOTFAT = 0"), 4);

    // The supplier counts with 1000, the taxable amount before withholding, and not with the 800
    // paid out or the stored zero.
    EXPECT_EQ(namesAndTotals(Purchases::select(db(), false, "001", 2006)), QStringList{"ROSSI MARIO:1000.00"});
}

// The threshold lies between 258.22, which gets no slot, and 258.23, which gets one further down.
// Suppliers under it are dropped before rows are counted, so five good ones and one small one make
// a single row.
TEST(PurchasesSchedule, FiveSuppliersToARowAndNoSlotUnderTheThreshold)
{
    Selection s;
    // Two recognisable values and twelve empty ones make fourteen, the same number that select
    // returns for an agent.
    s.agent.values = QStringList{"ADM", "CF"} + QStringList(12, QString());
    const struct {
        const char *name;
        std::vector<double> totals;
        std::vector<int> slotsPerRow;
    } cases[] = {
        {"none reaches the threshold", {258.22, 10}, {}},
        {"five, then one under", {300, 300, 300, 300, 300, 1}, {5}},
        {"six", {300, 300, 300, 300, 300, 300}, {5, 1}},
        {"one under between", {300, 258.22, 300}, {2}},
    };
    for (const auto &c : cases) {
        s.suppliers.clear();
        for (double total : c.totals)
            s.suppliers.push_back(named(QStringLiteral("S%1").arg(s.suppliers.size()), total));
        const std::vector<QStringList> rows = Purchases::scheduleRows(s);
        // Stops the test on a wrong number of rows, because the loop below uses the row number as
        // an index into slotsPerRow.
        ASSERT_EQ(rows.size(), c.slotsPerRow.size()) << c.name;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Each row must have one value for every column name, otherwise the lookups by name
            // below would read the wrong value or run past the end.
            ASSERT_EQ(rows[r].size(), Purchases::columnNames().size()) << c.name;
            int filled = 0;
            // A slot counts as filled when its surname column has text. For six suppliers this
            // gives 5 in the first row and 1 in the second.
            for (int slot = 1; slot <= 5; ++slot)
                filled += rows[r].at(Purchases::columnNames().indexOf(QStringLiteral("AFO_COGNOME%1").arg(slot))).isEmpty() ? 0 : 1;
            EXPECT_EQ(filled, c.slotsPerRow[r]) << c.name << " row " << r;
            // The agent's values are repeated on every row, not only on the first.
            EXPECT_EQ(rows[r].at(0), QStringLiteral("ADM")) << c.name;
        }
    }

    // The slot's values: the birth date day, month and year apart, the total in whole euro.
    s.suppliers = {named("UNO", 258.23, "1960-03-05"), named("DUE", 1234.99)};
    const std::vector<QStringList> rows = Purchases::scheduleRows(s);
    ASSERT_EQ(rows.size(), 1u);
    const QStringList names = Purchases::columnNames();
    // Finds a value by its column name, so the checks do not depend on the order of the columns.
    const auto at = [&](const char *column) { return rows[0].at(names.indexOf(QLatin1String(column))); };
    EXPECT_EQ(at("AFO_COGNOME1"), QStringLiteral("UNO"));
    EXPECT_EQ(at("AFO_NATOIL1"), QStringLiteral("05 03 1960"));
    EXPECT_EQ(at("SAMO_TOTFAT1"), QStringLiteral("258"));
    EXPECT_EQ(at("AFO_NATOIL2"), QString());
    EXPECT_EQ(at("SAMO_TOTFAT2"), QStringLiteral("1.234"));
    // Only two suppliers were given, so the third slot stays empty instead of showing a zero.
    EXPECT_EQ(at("SAMO_TOTFAT3"), QString());
}

TEST(PurchasesSchedule, WholeEuroTextTruncatesTowardZero)
{
    const struct {
        double total;
        const char *text;
    } cases[] = {{258.23, "258"}, {1234.99, "1.234"}, {-12.7, "-12"}, {0.6, "0"},
                 {0.1 + 0.2 + 299.7, "300"}, {123456789.5, "123.456.789"}};
    for (const auto &c : cases)
        EXPECT_EQ(tax_returns::truncatedEuroText(c.total), QLatin1String(c.text)) << c.total;
}

// The window asks before it writes, so TMP770AC keeps its old content until a print is confirmed
// and there is something to print.
TEST_F(PurchasesTest, WindowFillsTheScheduleOnlyWhenThePrintIsConfirmed)
{
    // On the first day of 2007 the window must already propose 2006, the year in which the
    // invoices below are dated.
    platform::setClock(QDateTime(QDate(2007, 1, 1), QTime(9, 0)));
    CondominioCorrente = QStringLiteral("ROSSI");
    supplier("00001", "D'AMICO", "LUCA", 'L', {{"AFO_NATOIL", QDate(1960, 3, 5)}, {"AFO_NATOA", "L'AQUILA"}});
    supplier("00002", "GRANDI OPERE", "", 'L');
    invoice("00001", "2006-05-10", 258.23);
    invoice("00002", "2006-05-10", 123456789.99);

    frm770SW w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello UNICO Quadro AC"));
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("2006"));
    EXPECT_EQ(w.chosenCode(), QStringLiteral("001"));
    EXPECT_EQ(w.Check1(), nullptr);

    platform::PrinterCapture printer;
    platform::ReportCapture reports;
    // A marker row standing for an earlier print. It must outlast the two attempts that print
    // nothing and be gone after the confirmed one.
    db().exec(QStringLiteral("INSERT INTO TMP770AC (CODFISC) VALUES ('PRIMA')"));
    // Refused, or nothing found: the previous schedule stays.
    boxes.answer(platform::Answer::No);
    w.stampa();
    // No invoice is dated 2005, so this attempt ends with the message and never asks the question.
    // That is why only one question is among the expected texts.
    w.Text1()->setText(QStringLiteral("2005"));
    w.stampa();
    EXPECT_EQ(rows("SELECT CODFISC FROM TMP770AC"), QStringList{"PRIMA"});
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi lancio stampa?", "Nessun record selezionato."}));
    EXPECT_TRUE(reports.shown().empty());

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    w.Text1()->setText(QStringLiteral("2006"));
    w.stampa();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/st770ac.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa modello unico Quadro AC"));
    // Texts with an apostrophe once, the eleven-character total whole.
    EXPECT_EQ(rows("SELECT CODFISC, AFO_COGNOME1, AFO_NATOA1, AFO_NATOIL1, SAMO_TOTFAT1, AFO_COGNOME2, "
                   "SAMO_TOTFAT2, AFO_COGNOME3 FROM TMP770AC"),
              QStringList{"MMMNDR60C05L219K|D'AMICO|L'AQUILA|05 03 1960|258|GRANDI OPERE|123.456.789|"});
    // The table alone does not prove the print, so the texts of the rendered form fields are
    // collected too, to see that the long total is not cut on paper.
    QStringList printed;
    for (const platform::ReportLine &line : reports.shown()[0].report.linesOf(platform::ReportLine::Kind::FormField))
        printed << line.texts();
    EXPECT_TRUE(printed.contains(QStringLiteral("123.456.789"))) << printed.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reports.shown()[0].report.pages.size(), 1u);
}
