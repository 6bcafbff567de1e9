/*
 * Exercises the three control prints, for suppliers, withholdings and turnover, first through the
 * functions of ControlPrints and then through their windows. The fill functions take a struct of
 * filters, put the matching movements into TMPCONT in place of what was there, and return how many
 * rows they found. The windows turn their fields into those filters, refuse bad periods with a
 * message and hand the table to a report template. The fixture has one supplier for each class, so
 * a supplier code in a result tells which class let it through.
 */
#include "support/apptest.h"

#include "invoices.h"

#include "tax_forms/controlprints.h"
#include "tax_forms/frmSTCONTFOR.h"
#include "tax_forms/frmSTCONTFORFAT.h"
#include "tax_forms/frmSTCONTRIT.h"

#include "platform/clock.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using ControlPrints::SupplierClass;

namespace {

// ROSSI (001), VERDI (002) and the supercondominium GRANDE (01, year 0002) with suppliers of every class:
// 00001 professional subject to withholding, 00002 company (W1), 00003 partnership (W2), 00004 in the
// "Quadro AC" list, 00005 neither.
class ControlPrintsTest : public AppTest {
protected:
    // Year 0003 names both VERDI and the supercondominium, while 0002 names the supercondominium
    // alone. That difference decides which years count as the supercondominium's own.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}})
            .year(QStringLiteral("0002"), {}, QStringLiteral("01"), QStringLiteral("2026 GRANDE"),
                  QStringLiteral("2026-01-01"))
            .year(QStringLiteral("0003"), QStringLiteral("002"), QStringLiteral("01"), QStringLiteral("2026 VERDI"),
                  QStringLiteral("2026-01-01"));
        // The three flags and the cause are what sets the suppliers apart. The common first name X
        // shows up in the description, as in "ALTRO X".
        const auto supplier = [&](const char *code, const char *name, const char *tipfat, const char *elencof,
                                  const char *prof, const char *cause) {
            estate().supplier(QLatin1String(code), QLatin1String(name),
                              {{"AFO_NOME", "X"}, {"AFO_TIPFAT", tipfat}, {"AFO_ELENCOF", elencof},
                               {"AFO_PROF", prof}, {"AFO_CODICE", cause}});
        };
        // With AFO_TIPFAT at SI, the professional flag or the cause decides: SI makes a
        // professional, W1 a company, W2 a partnership. AFO_ELENCOF at SI puts 00004 into Quadro
        // AC, and 00005, with all three flags at NO, is left for Others.
        supplier("00001", "PROFESSIONISTA", "SI", "NO", "SI", "-");
        supplier("00002", "SOCIETA", "SI", "NO", "NO", "W1 - Ritenute 4% codice trib. 1020");
        supplier("00003", "DITTA", "SI", "NO", "NO", "W2 - Ritenute 4% codice trib. 1019");
        supplier("00004", "ELENCO", "NO", "SI", "NO", "-");
        supplier("00005", "ALTRO", "NO", "NO", "NO", "-");
    }

    // A four-line invoice with withholding of SUPPLIER, or one movement without.
    QString invoice(const QString &supplier, const QDate &date, bool withholding, double total = 1000,
                    const QString &codcon = QStringLiteral("001"), const QString &paidFrom = QStringLiteral("B01"))
    {
        Invoice in;
        in.codcon = codcon;
        // An empty condominium code means that the invoice belongs to the supercondominium itself,
        // which then needs its own code here and its own year below.
        in.codsup = codcon.isEmpty() ? QStringLiteral("01") : QString();
        in.codges = codcon.isEmpty() ? QStringLiteral("0002") : codcon == QLatin1String("002") ? QStringLiteral("0003")
                                                                                               : QStringLiteral("0001");
        in.codfor = supplier;
        in.invoiceDate = date;
        // The withholding line falls one month after the invoice: an invoice of 10/02 has its
        // withholding on 10/03. Tests on withholdings therefore use March periods for February
        // invoices.
        in.withheldDate = date.addMonths(1);
        in.paidDate = date.addDays(5);
        in.paidFrom = paidFrom;
        in.withholding = withholding;
        in.total = total;
        // A fifth of the total, so 1234.5 gives 246.9; zero without withholding.
        in.rite = withholding ? total / 5 : 0;
        // The returned code is that of the invoice line. The other lines of a withholding invoice
        // hold it in AMO_PUNT, which is how a test can find them again.
        return postInvoice(estate(), number_, in);
    }

    QStringList listed()
    {
        // Sorting by rowid shows the rows as fill inserted them, so these lists also check the
        // order of the print.
        return rows(QStringLiteral("SELECT ACO_DESCRB, AFO_CODFOR, AMO_DTMOV, AMO_TOTFAT, AMO_RITE, AMO_IMPORTO "
                                   "FROM TMPCONT ORDER BY rowid"));
    }
    QStringList suppliersOf(const QString &sql = QStringLiteral("SELECT AFO_CODFOR FROM TMPCONT ORDER BY rowid"))
    {
        return rows(sql);
    }

    int number_ = 0;
};

// Keeps the order of the choices, so that comparing the codes checks the sorting as well.
QStringList codesOf(const Choices &choices)
{
    QStringList out;
    for (const Choice &c : choices)
        out << c.code;
    return out;
}

}  // namespace

TEST_F(ControlPrintsTest, SupplierListsByClass)
{
    // Apart from All, the classes do not overlap: the five suppliers turn up in exactly one of
    // them.
    const struct {
        SupplierClass cls;
        QStringList codes;
    } cases[] = {
        {SupplierClass::All, {"00005", "00003", "00004", "00001", "00002"}},  // by name
        {SupplierClass::QuadroAC, {"00004"}},
        {SupplierClass::Others, {"00005"}},
        {SupplierClass::Professionals, {"00001"}},
        {SupplierClass::Companies, {"00002"}},
        {SupplierClass::Partnerships, {"00003"}},
    };
    // The class is streamed as a number because a scoped enum has no output operator of its own;
    // it names the failing case.
    for (const auto &c : cases)
        EXPECT_EQ(codesOf(ControlPrints::suppliers(db(), c.cls)), c.codes) << int(c.cls);
    // Professionals, companies and partnerships together, sorted by name: DITTA, PROFESSIONISTA,
    // SOCIETA.
    EXPECT_EQ(codesOf(ControlPrints::withholdingSuppliers(db())), (QStringList{"00003", "00001", "00002"}));
    EXPECT_EQ(ControlPrints::suppliers(db(), SupplierClass::All).front().descr, QStringLiteral("ALTRO X"));
}

TEST_F(ControlPrintsTest, PeriodChecks)
{
    // A false result means that there is no objection. The same day at both ends is accepted, as a
    // period of one day.
    EXPECT_FALSE(ControlPrints::checkOrder(QDate(2026, 3, 1), QDate(2026, 3, 1)));
    EXPECT_EQ(messageOf(ControlPrints::checkOrder(QDate(2026, 3, 2), QDate(2026, 3, 1))),
              QStringLiteral("La data finale deve essere maggiore di quella iniziale!"));
    const QString across = QStringLiteral("Selezionare date comprese tra 2006 e precedenti o tra 2007 e successive!");
    EXPECT_EQ(messageOf(ControlPrints::checkSameSideOf2007(QDate(2006, 7, 1), QDate(2007, 6, 30))), across);
    // The last day of 2006 still belongs to the older side, and the first day of 2007, in the next
    // check, to the newer one.
    EXPECT_FALSE(ControlPrints::checkSameSideOf2007(QDate(2005, 1, 1), QDate(2006, 12, 31)));
    EXPECT_FALSE(ControlPrints::checkSameSideOf2007(QDate(2007, 1, 1), QDate(2007, 12, 31)));
    EXPECT_EQ(ControlPrints::periodLabel(QDate(2007, 1, 16), QDate(2007, 2, 16)),
              QStringLiteral("MOVIMENTI DAL 16/01/2007 AL 16/02/2007"));
}

TEST_F(ControlPrintsTest, SupplierControlListsInvoicesOnceWithTheirTotalSigned)
{
    // All four movements of this invoice have AMO_TOTFAT at 0, so the 1234.5 in the list cannot
    // come from that column. Listing one line of the four keeps the invoice from being counted
    // more than once.
    invoice(QStringLiteral("00002"), QDate(2026, 3, 1), true, 1234.5);  // the cost line only, total mended
    invoice(QStringLiteral("00005"), QDate(2026, 3, 2), false, 300);
    invoice(QStringLiteral("00005"), QDate(2026, 4, 1), false, 400);           // after the period
    invoice(QStringLiteral("00004"), QDate(2026, 3, 3), false, 50, QStringLiteral("002"));
    invoice(QStringLiteral("00004"), QDate(2026, 3, 3), false, 70, QString());  // the supercondominium's
    // A credit note: side 'A', its amounts negated; a movement without invoice date never listed.
    estate().row(QStringLiteral("ANMOVIME"),
                 {{"AMO_CODMOV", "    900"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"}, {"AMO_CODFOR", "00005"},
                  {"AMO_TIPMOV", "B01"}, {"AMO_CONTO", "01"}, {"AMO_SOTTO", "001"}, {"AMO_CAUSALE", "NOTA"},
                  {"AMO_IMPORTO", 20.0}, {"AMO_DAAV", "A"}, {"AMO_DDFATT", QDate(2026, 3, 31)},
                  {"AMO_DTMOV", QDate(2026, 3, 31)}, {"AMO_TOTFAT", 20.0}, {"AMO_IMPONIB", 20.0}, {"AMO_RITE", 0.0}});
    // Its AMO_DTMOV lies inside the period, but AMO_DDFATT is not set. The period is matched on
    // the invoice date, so the row stays out.
    estate().row(QStringLiteral("ANMOVIME"),
                 {{"AMO_CODMOV", "    901"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"}, {"AMO_CODFOR", "00005"},
                  {"AMO_TIPMOV", "B01"}, {"AMO_CONTO", "01"}, {"AMO_SOTTO", "001"}, {"AMO_CAUSALE", "SENZA DATA"},
                  {"AMO_IMPORTO", 20.0}, {"AMO_DAAV", "D"}, {"AMO_DTMOV", QDate(2026, 3, 31)}});

    ControlPrints::SupplierControl control;
    // Both ends belong to the period: the invoice of 1 March and the credit note of 31 March are
    // listed.
    control.from = QDate(2026, 3, 1);
    control.to = QDate(2026, 3, 31);
    control.owner = {true, {}};  // every supercondominium's own movements
    EXPECT_EQ(ControlPrints::fillSupplierControl(db(), control), 1);
    EXPECT_EQ(listed(), QStringList{"GRANDE|00004|2026-03-03|70|0|70"});
    // The owner's flag true selects a supercondominium's movements and false a condominium's; an
    // empty code beside it takes them all.
    control.owner = {false, {}};
    EXPECT_EQ(ControlPrints::fillSupplierControl(db(), control), 4);
    // The rows stand by supplier code and then by date, whoever the owner is: VERDI's row falls
    // between two of ROSSI's. The credit note shows -20 both as total and as amount.
    EXPECT_EQ(listed(), (QStringList{"ROSSI|00002|2026-03-01|1234.5|246.9|1234.5", "VERDI|00004|2026-03-03|50|0|50",
                                     "ROSSI|00005|2026-03-02|300|0|300", "ROSSI|00005|2026-03-31|-20|0|-20"}));
    EXPECT_EQ(value(QStringLiteral("SELECT DISTINCT PERIODO FROM TMPCONT")).toString(),
              QStringLiteral("MOVIMENTI DAL 01/03/2026 AL 31/03/2026"));

    // With a code the list narrows to VERDI, which has one invoice in the period.
    control.owner = {false, QStringLiteral("002")};
    EXPECT_EQ(ControlPrints::fillSupplierControl(db(), control), 1);
    control.owner = {false, {}};
    // Two rows of 00005 remain, the invoice of 2 March and the credit note; its April invoice is
    // outside the period.
    control.cls = SupplierClass::Others;
    ControlPrints::fillSupplierControl(db(), control);
    EXPECT_EQ(suppliersOf(), (QStringList{"00005", "00005"}));
    // The class is still Others, to which 00002 does not belong, so a filter that applied both
    // would find nothing.
    control.codfor = QStringLiteral("00002");  // a supplier picked: the class no longer counts
    ControlPrints::fillSupplierControl(db(), control);
    EXPECT_EQ(suppliersOf(), QStringList{"00002"});

    // Nothing found empties the table.
    control.from = control.to = QDate(2020, 1, 1);
    EXPECT_EQ(ControlPrints::fillSupplierControl(db(), control), 0);
    // The row of the previous call must go even when nothing replaces it, or a later print would
    // show old data.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPCONT")), 0);
}

// For a period ending in 2006 the list takes withholding suppliers and listed ones alike. From
// 2007 it takes listed suppliers alone, and of their invoices those with a withholding of zero.
TEST_F(ControlPrintsTest, QuadroACRuleChangesWithThePeriodsEndIn2007)
{
    // The same three invoices are posted in both years, so the difference between the two results
    // comes from the rule and not from the data.
    for (const int year : {2006, 2007}) {
        invoice(QStringLiteral("00002"), QDate(year, 3, 1), true);   // withholding supplier
        invoice(QStringLiteral("00004"), QDate(year, 3, 2), false);  // listed, no withholding
        invoice(QStringLiteral("00005"), QDate(year, 3, 3), false);
    }
    // A listed supplier's invoice that carries a withholding, and one with no withholding value at all.
    invoice(QStringLiteral("00004"), QDate(2007, 3, 4), true);
    // In SQL a NULL compared with zero is not true, so an invoice without a withholding value does
    // not pass as one with a withholding of zero.
    estate().row(QStringLiteral("ANMOVIME"),
                 {{"AMO_CODMOV", "    900"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"}, {"AMO_CODFOR", "00004"},
                  {"AMO_TIPMOV", "B01"}, {"AMO_CONTO", "01"}, {"AMO_SOTTO", "001"}, {"AMO_CAUSALE", "SENZA RITENUTA"},
                  {"AMO_IMPORTO", 20.0}, {"AMO_DAAV", "D"}, {"AMO_DDFATT", QDate(2007, 3, 5)}});
    ControlPrints::SupplierControl control;
    control.owner = {false, {}};
    control.cls = SupplierClass::QuadroAC;
    control.from = QDate(2006, 1, 1);
    control.to = QDate(2006, 12, 31);
    ControlPrints::fillSupplierControl(db(), control);
    EXPECT_EQ(suppliersOf(), (QStringList{"00002", "00004"}));
    control.from = QDate(2007, 1, 1);
    control.to = QDate(2007, 12, 31);
    ControlPrints::fillSupplierControl(db(), control);
    // Of the 2007 invoices 00002 drops out as not listed, the one of 4 March for its withholding
    // of 200 and the one of 5 March for its missing value.
    EXPECT_EQ(rows(QStringLiteral("SELECT AFO_CODFOR, AMO_DTMOV FROM TMPCONT")), QStringList{"00004|2007-03-02"});
}

TEST_F(ControlPrintsTest, WithholdingControlListsWithholdingLinesDueOrPaidOver)
{
    const QString first = invoice(QStringLiteral("00001"), QDate(2026, 2, 10), true, 500);  // RIT on 10/03
    // The invoice itself is still on 003, yet its withholding line exists and falls due on 11/03,
    // so it is listed all the same.
    invoice(QStringLiteral("00002"), QDate(2026, 2, 11), true, 1000, QStringLiteral("001"),
            QStringLiteral("003"));  // unpaid invoice
    invoice(QStringLiteral("00003"), QDate(2026, 2, 12), true, 2000, QString());
    // Posted as a single movement with no withholding line, so this print has nothing to find for
    // it.
    invoice(QStringLiteral("00005"), QDate(2026, 2, 13), false, 100);
    // The first withholding was paid over with the F24: moved to '005' and re-dated.
    db().exec(QStringLiteral("UPDATE ANMOVIME SET AMO_TIPMOV = '005', AMO_DTMOV = '2026-03-16' "
                             "WHERE AMO_PUNT = ? AND substr(AMO_CAUSALE, 1, 4) = 'RIT '"),
              {first});

    ControlPrints::WithholdingControl control;
    control.owner = {false, {}};
    control.from = QDate(2026, 3, 1);
    control.to = QDate(2026, 3, 31);
    EXPECT_EQ(ControlPrints::fillWithholdingControl(db(), control), 2);
    // The invoice total is the invoice line's; the date is the withholding line's own.
    EXPECT_EQ(rows(QStringLiteral("SELECT AFO_CODFOR, AMO_DTMOV, ATI_DESCR, AMO_TOTFAT, AMO_RITE, AMO_IMPORTO, "
                                  "AMO_CONTO FROM TMPCONT ORDER BY rowid")),
              (QStringList{"00001|2026-03-16|F24|500|100|100|$", "00002|2026-03-11|RITENUTE DA VERSARE|1000|200|200|$"}));
    // Keeps the withholding that was moved to '005' and drops the one still due on '002'.
    control.paidOnly = true;
    ControlPrints::fillWithholdingControl(db(), control);
    EXPECT_EQ(suppliersOf(), QStringList{"00001"});

    control.paidOnly = false;
    // The partnership finds nothing, because its invoice belongs to the supercondominium. In the
    // last case the supplier picked is a company while the class asks for professionals: the
    // supplier wins.
    const struct {
        SupplierClass cls;
        QString codfor;
        QStringList listed;
    } cases[] = {
        {SupplierClass::Professionals, {}, {"00001"}},
        {SupplierClass::Companies, {}, {"00002"}},
        {SupplierClass::Partnerships, {}, {}},
        {SupplierClass::Professionals, QStringLiteral("00002"), {"00002"}},
    };
    for (const auto &c : cases) {
        control.cls = c.cls;
        control.codfor = c.codfor;
        ControlPrints::fillWithholdingControl(db(), control);
        EXPECT_EQ(suppliersOf(), c.listed) << int(c.cls);
    }
    // Assigning an empty struct also drops the class and the supplier left by the last case, so
    // owner and period have to be set again.
    control = {};
    control.owner = {true, QStringLiteral("01")};
    control.from = QDate(2026, 3, 1);
    control.to = QDate(2026, 3, 31);
    ControlPrints::fillWithholdingControl(db(), control);
    // Invoiced on 12/02 for 2000, so the withholding of 400 falls on 12/03. The total shown is the
    // invoice's, while the amount is the withholding line's.
    EXPECT_EQ(listed(), QStringList{"GRANDE|00003|2026-03-12|2000|400|400"});
}

TEST_F(ControlPrintsTest, TurnoverOfOneOwnerByYearAndMovementDate)
{
    // Invoiced in December, posted in January: found by January, shown with its invoice date.
    invoice(QStringLiteral("00005"), QDate(2025, 12, 20), false, 100);
    // There is no WHERE, so this has to run while the December invoice is the only one posted.
    // After the next calls it would re-date their movements as well.
    db().exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = '2026-01-05'"));
    invoice(QStringLiteral("00002"), QDate(2026, 2, 1), true, 1000);
    invoice(QStringLiteral("00004"), QDate(2026, 2, 1), false, 80, QStringLiteral("002"));

    ControlPrints::TurnoverControl control;
    control.owner = {false, QStringLiteral("001")};
    // The two invoices of ROSSI; the one of 00004 was posted for VERDI.
    EXPECT_EQ(ControlPrints::fillTurnover(db(), control), 2);
    // Without dates the heading reads "MOVIMENTI TUTTI" and nothing is cut by date. The
    // withholding invoice shows its full 1000, although its AMO_TOTFAT is 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT PERIODO, AFO_CODFOR, AMO_DTMOV, AMO_TOTFAT FROM TMPCONT ORDER BY rowid")),
              (QStringList{"MOVIMENTI TUTTI|00002|2026-02-01|1000", "MOVIMENTI TUTTI|00005|2025-12-20|100"}));
    // January matches the movement date of 5 January and not the invoice date of 20 December; the
    // supplier control matches the other way round.
    control.from = QDate(2026, 1, 1);
    control.to = QDate(2026, 1, 31);
    ControlPrints::fillTurnover(db(), control);
    EXPECT_EQ(rows(QStringLiteral("SELECT PERIODO, AFO_CODFOR FROM TMPCONT")),
              QStringList{"MOVIMENTI DAL 01/01/2026 AL 31/01/2026|00005"});
    // Clears the January period, which would otherwise still limit the checks on year and
    // supplier.
    control = {};
    control.owner = {false, QStringLiteral("001")};
    control.codges = QStringLiteral("0003");  // VERDI's year: none of ROSSI's movements
    EXPECT_EQ(ControlPrints::fillTurnover(db(), control), 0);
    // The year 0003 is kept from above, so owner, year and supplier now agree and all three
    // filters hold for one row.
    control.owner = {false, QStringLiteral("002")};
    control.codfor = QStringLiteral("00004");
    EXPECT_EQ(ControlPrints::fillTurnover(db(), control), 1);
}

// ---------------------------------------------------------------------------------------------- windows

TEST_F(ControlPrintsTest, SupplierControlWindow)
{
    invoice(QStringLiteral("00005"), QDate(2026, 3, 2), false, 300);
    invoice(QStringLiteral("00004"), QDate(2026, 3, 3), false, 70, QString());
    CondominioCorrente = QStringLiteral("ROSSI");
    frmSTCONTFOR w(db());
    // ROSSI is the current condominium, yet the lists open empty, and neither mode button is set
    // either.
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);  // no condominium proposed
    EXPECT_FALSE(w.OptionCS(0)->isChecked());
    EXPECT_FALSE(w.OptionCS(1)->isChecked());
    EXPECT_TRUE(w.OptionSEL(0)->isChecked());
    EXPECT_EQ(w.DBComboFor()->count(), 5);

    platform::ReportCapture reports;
    // Both dates are empty here. The previews that follow repair one fault at a time, so the four
    // messages also show the order of the checks.
    w.anteprima();
    w.MaskEdFields(0)->setText(QStringLiteral("01/03/2026"));
    w.anteprima();
    w.MaskEdFields(1)->setText(QStringLiteral("28/02/2026"));
    w.anteprima();
    w.MaskEdFields(0)->setText(QStringLiteral("01/07/2006"));
    // The two-digit year is completed to 2007 and written back into the box, which then puts the
    // two dates on either side of the 2006/2007 divide.
    w.MaskEdFields(1)->setText(QStringLiteral("30/06/07"));
    w.chooseClass(3);
    w.anteprima();
    EXPECT_EQ(w.MaskEdFields(1)->text(), QStringLiteral("30/06/2007"));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Selezionare una data iniziale!"),
                                          QStringLiteral("Selezionare una data finale!"),
                                          QStringLiteral("La data finale deve essere maggiore di quella iniziale!"),
                                          QStringLiteral("Selezionare date comprese tra 2006 e precedenti o tra 2007 e successive!")}));
    EXPECT_TRUE(reports.shown().empty());
    boxes.clear();

    // With no mode button set the supercondominiums are printed.
    w.chooseClass(0);
    w.MaskEdFields(0)->setText(QStringLiteral("01/03/2026"));
    w.MaskEdFields(1)->setText(QStringLiteral("31/03/2026"));
    // ROSSI has an invoice in this period as well, but the list holds 00004 alone, the one posted
    // for the supercondominium.
    w.anteprima();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stContfor.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa di controllo fornitori"));
    EXPECT_EQ(suppliersOf(), QStringList{"00004"});

    // A choice sets its mode and empties the other list.
    w.chooseSupercondominium(0);
    EXPECT_TRUE(w.OptionCS(1)->isChecked());
    // The list is searched by its text, so the test does not depend on the position of ROSSI in
    // it.
    w.chooseCondominium(w.Combokey(0)->findText(QStringLiteral("ROSSI")));
    EXPECT_TRUE(w.OptionCS(0)->isChecked());
    EXPECT_EQ(w.Combokey(1)->currentIndex(), -1);
    EXPECT_EQ(w.condominiumCode(), QStringLiteral("001"));
    // The supplier list keeps the code as item data, hence the search by data. ROSSI has no
    // invoice of 00004, so the preview finds nothing and no report opens.
    w.pickSupplier(w.DBComboFor()->findData(QStringLiteral("00004")));
    w.anteprima();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessun dato presente!")});
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    // Another class forgets the supplier and offers its own.
    w.chooseClass(4);
    EXPECT_EQ(w.DBComboFor()->currentIndex(), -1);
    EXPECT_EQ(w.DBComboFor()->count(), 1);
    w.anteprima();
    // Two and not three: the preview without data did not open a report.
    EXPECT_EQ(reports.shown().size(), 2u);
    EXPECT_EQ(suppliersOf(), QStringList{"00005"});

    w.chooseSupercondominium(0);
    w.esci();
    // Leaving the window empties the global, which held ROSSI from the start of this test or a
    // later choice.
    EXPECT_EQ(CondominioCorrente, QString());
}

TEST_F(ControlPrintsTest, WithholdingControlWindowOpensOnTheSixteenthInCondominiumMode)
{
    // On 20 March the window proposes the 16th of the same month for both dates, although that day
    // has passed.
    platform::setClock(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    invoice(QStringLiteral("00001"), QDate(2026, 2, 16), true, 500);  // withholding due on 16/03
    // Its withholding falls on the same 16 March, so only the mode can keep it out of the first
    // preview.
    invoice(QStringLiteral("00003"), QDate(2026, 2, 16), true, 900, QString());
    frmSTCONTRIT w(db());
    EXPECT_EQ(w.MaskEdFields(0)->text(), QStringLiteral("16/03/2026"));
    EXPECT_EQ(w.MaskEdFields(1)->text(), QStringLiteral("16/03/2026"));
    EXPECT_TRUE(w.OptionCS(0)->isChecked());
    EXPECT_TRUE(w.Combokey(0)->isEnabled());
    // The list of the other mode is disabled, so a condominium and a supercondominium cannot be
    // chosen together.
    EXPECT_FALSE(w.Combokey(1)->isEnabled());
    EXPECT_FALSE(w.Check1()->isChecked());
    EXPECT_EQ(w.DBComboFor()->count(), 3);  // the suppliers subject to withholding

    platform::ReportCapture reports;
    w.anteprima();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stContrit.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa di controllo ritenute"));
    EXPECT_EQ(suppliersOf(), QStringList{"00001"});
    const auto details = reports.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 1u);
    // The detail carries the invoice total, 500, with a decimal comma; the withholding itself is
    // 100.
    EXPECT_TRUE(details[0].texts().contains(QStringLiteral("500,00")));

    // No supercondominium is picked after the switch, so the mode alone is enough to bring up the
    // row of 00003.
    w.chooseMode(1);
    EXPECT_FALSE(w.Combokey(0)->isEnabled());
    w.anteprima();
    EXPECT_EQ(suppliersOf(), QStringList{"00003"});
    // The window opens on the three suppliers subject to withholding, and clicking "Tutti" widens
    // the list to all five.
    w.chooseClass(0);  // "Tutti" clicked: every supplier
    EXPECT_EQ(w.DBComboFor()->count(), 5);
    platform::setClock({});
}

TEST_F(ControlPrintsTest, TurnoverWindowNeedsAnOwnerAndListsItsYears)
{
    invoice(QStringLiteral("00005"), QDate(2026, 2, 1), false, 100);
    frmSTCONTFORFAT w(db());
    platform::ReportCapture reports;
    // Unlike the other two windows, this one does not print for all owners: with none chosen it
    // stops before any report, with a message that has no icon.
    w.anteprima();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selezionare Supercondominio o Condominio")});
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::None);
    boxes.clear();

    w.chooseCondominium(w.Combokey(0)->findText(QStringLiteral("ROSSI")));
    EXPECT_EQ(w.years()->count(), 1);
    // The year is offered but not selected; until chooseYear is called no year has been picked.
    EXPECT_EQ(w.years()->currentIndex(), -1);
    w.chooseYear(0);
    EXPECT_EQ(w.yearCode(), QStringLiteral("0001"));
    // A single date is no period; a period across 2006/2007 is refused even here.
    w.MaskEdFields(0)->setText(QStringLiteral("01/12/2006"));
    // With one date missing the preview goes ahead over all movements, as the heading "MOVIMENTI
    // TUTTI" confirms.
    w.anteprima();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa di controllo fatturato fornitori"));
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stFornitorifatturato.RPT")));
    EXPECT_EQ(value(QStringLiteral("SELECT PERIODO FROM TMPCONT")).toString(), QStringLiteral("MOVIMENTI TUTTI"));
    // The second date makes a complete period, 01/12/2006 to 31/01/2007, and from then on the
    // check on the two sides of 2007 applies.
    w.MaskEdFields(1)->setText(QStringLiteral("31/01/2007"));
    w.anteprima();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Selezionare date comprese tra 2006 e precedenti o tra 2007 e successive!")});

    // The supercondominium's own years only.
    w.chooseSupercondominium(0);
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    // Year 0003 names the supercondominium too, but it belongs to VERDI, so 0002 is the one year
    // left to offer.
    ASSERT_EQ(w.years()->count(), 1);
    EXPECT_EQ(w.years()->itemText(0), QStringLiteral("2026 GRANDE"));
}
