/*
 * Drives the window frmSALGRID against a test database and checks what it shows, what it saves and
 * which messages it raises. The grid tests open it in a mode, pick a year and then a cause, and
 * write text straight into the amount column, which makes the window parse, store and total it.
 * Results are read both from the widgets and from the tables, so a display that drifts from the
 * stored data is caught. The year comes before the cause because the cause list is filled from it.
 * The last test covers how the windows are registered.
 */
#include "support/apptest.h"
#include "support/ledger.h"

#include "closing_budget/frmSALGRID.h"
#include "closing_budget/instalmentgrid.h"

#include "platform/units.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

namespace {

// ROSSI's year 2026 with two instalments ("C1" due in March, "C2" in June) and its adjustment causal
// "CS" (the closed-year mode's only cause); requests of "C1" for units 0001, 0002 and 0004.
class SalgridTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .cause("000011", "0001", "001", 1, "2026-03-31")
            .cause("000012", "0001", "002", 1, "2026-06-30")
            .causeRow("000013", "0001", "998", 0, "2026-12-31", "C");
        // The requests go in out of unit order, 0004 first, so a grid that shows 100,00, 60,50 and
        // 40,00 has sorted them itself and not kept the order of insertion.
        request("001", "", "0001", "0004", "00004", "000011", 40);
        request("001", "", "0001", "0001", "00001", "000011", 100);
        request("001", "", "0001", "0002", "00002", "000011", 60.5);
        CondominioCorrente = QStringLiteral("ROSSI");
        TipoSaldi = QStringLiteral("P");
    }

    // The owner is a QVariant so that a test can store a Null person as well as an empty code; the
    // grid shows neither, yet both stay in ANRICH.
    void request(const QString &codcon, const QString &codsup, const QString &codges, const QString &unit,
                 const QVariant &owner, const QString &cause, double amount, const QString &due = "2026-03-31")
    {
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", codsup}, {"ARI_CODGES", codges},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    std::unique_ptr<frmSALGRID> open(const char *mode = "P")
    {
        // The mode has to be in the global before the constructor runs, because the window keeps
        // the mode it opened in.
        TipoSaldi = QLatin1String(mode);
        auto w = std::make_unique<frmSALGRID>(db());
        w->show();
        return w;
    }
    static QStringList column(const frmSALGRID &w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->item(r, c)->text();
        return out;
    }
    // Setting the item's text raises the table's change signal, so the window parses and saves at
    // once, with no editor involved. Qt raises nothing when the text is unchanged, so a test must
    // type something other than what the cell already holds.
    static void type(frmSALGRID &w, int row, const QString &text) { w.grid()->item(row, 5)->setText(text); }
    // findText gives -1 for a description that is not listed, so a misspelt year reaches the
    // window as no choice instead of failing here.
    void chooseYear(frmSALGRID &w, const QString &descr) { w.chooseYear(w.Combokey(1)->findText(descr)); }
    void chooseCause(frmSALGRID &w, const QString &descr) { w.chooseCause(w.Combokey(3)->findText(descr)); }
    // Reads the table and not the grid, so hidden requests appear too. SQLite keeps the decimal of
    // a real joined into text: 100 comes back as "100.0".
    QStringList amounts(const QString &cause)
    {
        return rows("select ARI_CODINT || ' ' || ARI_IMPORTO from ANRICH where ARI_CODCAU = ? order by ARI_CODINT",
                    {cause});
    }
};

TEST_F(SalgridTest, ShowsTheCauseRequestsInStaircaseOrderAndSavesTypedAmounts)
{
    // A request that names no person is neither shown nor counted.
    request("001", "", "0001", "0003", QVariant(), "000011", 7);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Modifica importi rate");
    EXPECT_TRUE(w->Combokey(3)->isEnabled());
    EXPECT_EQ(w->Labeltot()->text(), "0,00");
    chooseYear(*w, "2026");
    // The adjustment causal is not offered in this mode.
    ASSERT_EQ(w->Combokey(3)->count(), 2);
    EXPECT_EQ(w->Combokey(3)->itemText(0), "rata 001");
    chooseCause(*w, "rata 001");
    EXPECT_EQ(column(*w, 3), QStringList({"BIANCHI", "NERI", "CONTI"}));
    EXPECT_EQ(column(*w, 5), QStringList({"100,00", "60,50", "40,00"}));
    EXPECT_EQ(w->Labeltot()->text(), "200,50");

    // Outer blanks are dropped and the comma is the decimal sign: 1234.5 is stored, the cell is
    // rewritten with two decimals, and the total becomes 100 + 1234,50 + 40 = 1374,50.
    type(*w, 1, " 1234,5 ");
    EXPECT_EQ(amounts("000011"), QStringList({"0001 100.0", "0002 1234.5", "0003 7.0", "0004 40.0"}));
    EXPECT_EQ(w->Labeltot()->text(), "1374,50");
    EXPECT_EQ(w->grid()->item(1, 5)->text(), "1234,50");
    // Negative amounts are accepted and lower the total: 100 + 1234,50 - 10 = 1324,50.
    type(*w, 2, "-10");
    EXPECT_EQ(w->Labeltot()->text(), "1324,50");
    EXPECT_TRUE(boxes.texts().isEmpty());

    // The surname order locks the lists and opens the search; the total stays.
    w->chooseOrder(1);
    EXPECT_EQ(column(*w, 3), QStringList({"BIANCHI", "CONTI", "NERI"}));
    EXPECT_FALSE(w->Combokey(0)->isEnabled());
    EXPECT_TRUE(w->Text1()->isEnabled());
    // Lower-case "ne" must find NERI, which is row 2 in surname order.
    w->Text1()->setText("ne");
    w->cerca();
    EXPECT_EQ(w->grid()->currentRow(), 2);
    // A search without a match goes back to the first row; it does not stay on the last hit.
    w->Text1()->setText("zz");
    w->cerca();
    EXPECT_EQ(w->grid()->currentRow(), 0);
    EXPECT_EQ(w->Labeltot()->text(), "1324,50");
    w->chooseOrder(0);
    EXPECT_TRUE(w->Combokey(3)->isEnabled());
    EXPECT_FALSE(w->Cmd_seek()->isEnabled());
}

TEST_F(SalgridTest, RefusesTypedTextThatIsNoNumber)
{
    // One comma at most, a minus only in front, and no point even as a thousands separator. 0 is a
    // valid amount, which is why a refusal is an empty optional and not a zero. The last case is
    // all digits and still refused, so the size is limited too.
    const struct {
        const char *text;
        bool accepted;
        double value;
    } cases[] = {{"12", true, 12},       {"12,5", true, 12.5},  {"-3,25", true, -3.25}, {"0", true, 0},
                 {"1-2", false, 0},      {"12-", false, 0},     {"--1", false, 0},      {"1,2,3", false, 0},
                 {"1.000", false, 0},    {"1 2", false, 0},     {"", false, 0},         {"-", false, 0},
                 {",", false, 0},        {"12a", false, 0},     {"99999999999", false, 0}};
    for (const auto &c : cases) {
        const std::optional<double> v = InstalmentGrid::parseAmount(QLatin1String(c.text));
        EXPECT_EQ(v.has_value(), c.accepted) << c.text;
        // The value is read only when there is one, so a wrong refusal shows up as a failed
        // expectation and not as a read of an empty optional.
        if (v && c.accepted) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }

    auto w = open();
    chooseYear(*w, "2026");
    chooseCause(*w, "rata 001");
    // Refused text must leave no trace: the cell goes back to 100,00, and the stored amounts and
    // the total stay as they were.
    type(*w, 0, "1-2");
    EXPECT_EQ(boxes.texts(), QStringList({"Valore non valido!"}));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    EXPECT_EQ(amounts("000011"), QStringList({"0001 100.0", "0002 60.5", "0004 40.0"}));
    EXPECT_EQ(w->grid()->item(0, 5)->text(), "100,00");
    EXPECT_EQ(w->Labeltot()->text(), "200,50");
}

TEST_F(SalgridTest, ClosedYearBalancesCarryTheBalancingMovementAndTheTotals)
{
    const QString year = Years::insertClosedYear(db(), {true, "001"}, {"2025", QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}});
    const QString causal = value("select ACA_CODCAU from ANCAUS where ACA_CODGES = ?", {year}).toString();
    // The next movement takes its number from this counter: 1234 leads to 1235, which the year
    // keeps padded with blanks to seven places.
    db().exec("update TBMOV set TBM_CTMOV = 1234");
    auto w = open("C");
    EXPECT_EQ(w->windowTitle(), "Saldi gestione chiusa");
    EXPECT_FALSE(w->Combokey(3)->isEnabled());
    chooseYear(*w, "2025");
    // Choosing the year also selects its cause, since the user cannot do it in the disabled list.
    EXPECT_EQ(w->Combokey(3)->currentIndex(), 0);
    EXPECT_TRUE(w->rows().empty());
    // Creates a request of 0 for each of ROSSI's four units; until then the grid has no row to
    // type into.
    w->inizializza();
    ASSERT_EQ(column(*w, 5), QStringList({"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(count("select count(*) from ANMOVIME"), 0);  // initialising moves nothing

    type(*w, 0, "100");
    // The second balance updates the existing movement, 100 + 50,25 = 150,25, so ANMOVIME still
    // holds a single row.
    type(*w, 1, "50,25");
    // The first saved balance made the movement with the total of that moment: 100.
    EXPECT_EQ(value("select AGE_MOVSGC from ANGEST where AGE_CODGES = ?", {year}).toString(), "   1235");
    EXPECT_EQ(rows("select AMO_CODCON || '/' || AMO_CODSUP || ' ' || AMO_TIPMOV || ' ' || AMO_DTMOV || ' ' || AMO_CONTO"
                   " || '/' || AMO_SOTTO || ' ' || AMO_IMPORTO || ' ' || AMO_DAAV || AMO_RIP || ' ' || AMO_CAUSALE"
                   " from ANMOVIME"),
              QStringList({"001/ 003 2025-12-31 A/001 150.25 DZ Saldi gestione chiusa"}));
    EXPECT_EQ(chartTotals(db(), year, "A", "001"), "150.25|0|150.25");
    EXPECT_EQ(chartTotals(db(), year, "A", ""), "150.25|0|150.25");
    // Replacing 50,25 by -500 gives 100 - 500 = -400. The movement and the chart totals must
    // follow below zero as well.
    type(*w, 1, "-500");
    EXPECT_EQ(w->Labeltot()->text(), "-400,00");
    EXPECT_EQ(value("select AMO_IMPORTO from ANMOVIME").toDouble(), -400);
    EXPECT_EQ(chartTotals(db(), year, "A", ""), "-400|0|-400");
    EXPECT_TRUE(rowsOffTheirMovements(db(), year).isEmpty());
    // Typing updates the four requests in place and adds none.
    EXPECT_EQ(count("select count(*) from ANRICH where ARI_CODCAU = ?", {causal}), 4);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SalgridTest, ClosedModeOnAnOpenYearMovesNothing)
{
    // The request belongs to the adjustment causal, which this mode selects by itself with the
    // year, so the row appears without a call to chooseCause.
    request("001", "", "0001", "0001", "00001", "000013", 5, "2026-12-31");
    auto w = open("C");
    chooseYear(*w, "2026");
    ASSERT_EQ(w->rows().size(), 1u);
    // The mode alone is not enough for a movement: on a year that is still open the amount is
    // saved, but ANMOVIME and the year's movement number stay empty.
    type(*w, 0, "80");
    EXPECT_EQ(amounts("000013"), QStringList({"0001 80.0"}));
    EXPECT_EQ(count("select count(*) from ANMOVIME"), 0);
    EXPECT_EQ(value("select AGE_MOVSGC from ANGEST where AGE_CODGES = '0001'").toString(), "");
}

TEST_F(SalgridTest, TheModeStaysTheOneTheWindowOpenedIn)
{
    auto w = open("P");
    TipoSaldi = QStringLiteral("C");  // the other menu item chosen while the grid is open
    chooseYear(*w, "2026");
    // Two instalments listed and none selected is how mode "P" behaves; mode "C" would offer the
    // adjustment causal alone and select it.
    EXPECT_EQ(w->Combokey(3)->count(), 2);
    EXPECT_TRUE(w->rows().empty());
    EXPECT_EQ(w->windowTitle(), "Modifica importi rate");
}

TEST_F(SalgridTest, InitialiseChecksTheRequestsTableAndTheOwners)
{
    auto w = open();
    // Initialising needs a cause, so it gives the same message with nothing chosen and with only a
    // year chosen.
    w->inizializza();
    chooseYear(*w, "2026");
    w->inizializza();
    // A request the grid cannot show still counts as present.
    request("001", "", "0001", "0003", "", "000012", 0, "2026-06-30");
    chooseCause(*w, "rata 002");
    EXPECT_TRUE(w->rows().empty());
    w->inizializza();
    // With the request gone, the next run gets past the check for existing requests and reaches
    // the one on the owners.
    db().exec("delete from ANRICH where ARI_CODCAU = '000012'");
    // A second principal owner of a unit.
    estate().ownership("0002", "00005");
    w->inizializza();
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare una rata!", "Selezionare una rata!", "Richieste già presenti!",
                                          "Proprietari non definiti correttamente!"}));
    // The owners are checked before anything is written, so a refused run leaves no partial set of
    // requests.
    EXPECT_EQ(count("select count(*) from ANRICH where ARI_CODCAU = '000012'"), 0);

    db().exec("delete from ANPROP where APR_CODPER = '00005'");
    boxes.clear();
    w->inizializza();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Each new request takes its unit's owner, an amount of 0 and the due date of the cause, here
    // 2026-06-30.
    EXPECT_EQ(rows("select ARI_CODCON || '/' || ARI_CODSUP || ' ' || ARI_CODGES || ' ' || ARI_CODINT || ' ' || ARI_CODPER"
                   " || ' ' || ARI_IMPORTO || ' ' || ARI_DTSCAD from ANRICH where ARI_CODCAU = '000012' order by ARI_CODINT"),
              QStringList({"001/ 0001 0001 00001 0.0 2026-06-30", "001/ 0001 0002 00002 0.0 2026-06-30",
                           "001/ 0001 0003 00003 0.0 2026-06-30", "001/ 0001 0004 00004 0.0 2026-06-30"}));
    EXPECT_EQ(column(*w, 3), QStringList({"BIANCHI", "NERI", "ALBERTI", "CONTI"}));
    EXPECT_EQ(w->Labeltot()->text(), "0,00");
    // The requests just created block a second run, which would otherwise duplicate them.
    w->inizializza();
    EXPECT_EQ(boxes.texts(), QStringList({"Richieste già presenti!"}));
}

TEST_F(SalgridTest, SupercondominiumRequestsCarryItsCode)
{
    estate()
        .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
        .cause("000031", "0003", "001", 1, "2026-05-31");
    auto w = open();
    w->chooseSuper(w->Combokey(2)->findText("GRANDE"));
    // Choosing a supercondominium clears the condominium, and the requests then carry code 01 with
    // an empty condominium code.
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    chooseYear(*w, "2026 GRANDE");
    chooseCause(*w, "rata 001");
    w->inizializza();
    ASSERT_EQ(w->rows().size(), 5u);
    // The grid spans the units of all its condominiums, five here; row 4 is unit 0005.
    type(*w, 4, "12,34");
    EXPECT_EQ(rows("select ARI_CODCON || '/' || ARI_CODSUP || ' ' || ARI_CODINT || ' ' || ARI_IMPORTO from ANRICH"
                   " where ARI_CODCAU = '000031' order by ARI_CODINT"),
              QStringList({"/01 0001 0.0", "/01 0002 0.0", "/01 0003 0.0", "/01 0004 0.0", "/01 0005 12.34"}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SalgridTest, ColumnWidthsAreKeptAcrossOpenings)
{
    auto w = open();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w->grid()->columnWidth(c), platform::twipsToPixels(3200)) << c;
    w->grid()->setColumnWidth(2, 300);
    // The first window object is still alive when the second opens, so the widths must be stored
    // by esci and not left to the destructor.
    w->esci();
    EXPECT_EQ(CondominioCorrente, "ROSSI");
    auto again = open();
    EXPECT_EQ(again->grid()->columnWidth(2), 300);
    EXPECT_EQ(again->grid()->columnWidth(3), platform::twipsToPixels(3200));
}

// Passing through an owner list changes nothing; a choice in one lists the other again. An archive
// whose structure lacks the closed-year movement column is refused.
TEST_F(SalgridTest, AChoiceInAnOwnerListRefillsTheOtherAndAnOldStructureCloses)
{
    auto w = open();
    QCoreApplication::processEvents();
    const int condos = w->Combokey(0)->count();
    const int supers = w->Combokey(2)->count();
    // These rows are added behind the open window: a list that is read again grows by one, and an
    // untouched list keeps its old count.
    estate().supercondominium("09", "NUOVO").condominium("009", "NUOVA", "09");
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w->Combokey(2), &byMouse);
    EXPECT_EQ(w->Combokey(0)->count(), condos);
    EXPECT_EQ(w->Combokey(0)->currentText(), "ROSSI");
    // Choosing here reloads the condominiums and clears their selection, while the
    // supercondominium list itself stays as it was until a condominium is chosen.
    choose(w.get(), "Combokey(2)", 0);
    EXPECT_EQ(w->Combokey(0)->count(), condos + 1);
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w->Combokey(2)->count(), supers);
    choose(w.get(), "Combokey(0)", 0);
    EXPECT_EQ(w->Combokey(2)->count(), supers + 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty());

    // An archive from before the column: the years' table without it.
    QStringList kept;
    // Column 1 of SQLite's table_info is the column's name. Copying the remaining columns into a
    // new table drops AGE_MOVSGC and keeps the years' data.
    for (const QVariantList &c : db().rows("pragma table_info(ANGEST)", {}))
        if (c.value(1).toString() != "AGE_MOVSGC")
            kept << c.value(1).toString();
    db().exec("create table ANGEST_OLD as select " + kept.join(", ") + " from ANGEST");
    db().exec("drop table ANGEST");
    db().exec("alter table ANGEST_OLD rename to ANGEST");
    auto old = open();
    // Pending events run first, so a close queued during opening has taken effect before the
    // visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList("Prima di usare questa funzione effettuare aggiornamento struttura dati!"));
}

}  // namespace

#include "closing_budget/registration.h"
#include "shell/windows.h"

TEST(BudgetClosingRegistration, GridExtraAndMergeWindowsOpenByTheirRules)
{
    registerBudgetClosingWindows();
    EXPECT_EQ(windowRule("frmSALGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmRATSUP"), OpenRule::Modal);
    EXPECT_EQ(windowRule("frmACCRAT"), OpenRule::Exclusive);
    // The names are taken out again so that later tests in the same process do not find these
    // windows registered.
    for (const char *name : {"frmSALGRID", "frmRATSUP", "frmACCRAT"})
        unregisterWindow(QLatin1String(name));
}
