/*
 * Drives the instalment-merging form as a user would: mark a receiving row, mark a giving row,
 * press the merge, then read the message boxes and the ANRICH table. The tests start from the six
 * requests laid down in SetUp, so the expected amounts can be followed from there. Marks act on
 * the grid's current row, which makes the listing order part of each expectation. Boxes pile up
 * until a test clears them, so one comparison may cover several presses.
 */
#include "support/apptest.h"

#include "closing_budget/frmACCRAT.h"
#include "closing_budget/merging.h"

#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

// ROSSI's 2026 instalments "rata 001" (receiving) and "rata 002" (giving), listed in that order, with
// requests of the four units' principal owners.
class AccratTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .cause("000011", "0001", "001", 1, "2026-03-31")
            .cause("000012", "0001", "002", 1, "2026-06-30");
        request("0001", "00001", "000011", 30);
        request("0001", "00001", "000012", 40);
        request("0001", "00009", "000012", 15);  // a former owner's: not his unit's owner now
        request("0002", "00002", "000011", 50);
        request("0002", "00002", "000012", 40);
        request("0003", "00003", "000012", 25);  // giving, with nothing to receive it
        // The form lists ROSSI's instalments on opening, without a choice made by the test, so the
        // global has to be set before a frmACCRAT is built.
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    void request(const QString &unit, const QString &owner, const QString &cause, double amount,
                 const QString &codges = "0001")
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", codges},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2026-03-31"}});
    }
    // Joining in SQL turns the real amount into text, so 70 reads as "70.0" here, while a plain
    // select of ARI_IMPORTO gives "3" further down.
    QStringList amounts()
    {
        return rows("select ARI_CODINT || ' ' || ARI_CODPER || ' ' || ARI_CODCAU || ' ' || ARI_IMPORTO from ANRICH"
                    " order by ARI_CODINT, ARI_CODPER, ARI_CODCAU");
    }
    static void markRow(frmACCRAT &w, int row, const QString &sel)
    {
        w.grid()->setCurrentCell(row, 0);
        w.markCurrent(sel);
    }
    static void markBoth(frmACCRAT &w)
    {
        markRow(w, 0, Merging::kReceiving);
        markRow(w, 1, Merging::kGiving);
    }
};

TEST_F(AccratTest, MergesEachUnitWithinTheMaximumAndLosesNoAmount)
{
    frmACCRAT w(db());
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), "2026");
    EXPECT_EQ(w.grid()->item(1, 1)->text(), "rata 002");
    EXPECT_EQ(w.txtFields()->text(), "9.999.999.999,99");
    markRow(w, 0, Merging::kReceiving);
    EXPECT_EQ(w.grid()->currentRow(), 1);
    EXPECT_EQ(w.grid()->item(0, 3)->text(), "1");
    EXPECT_FALSE(w.findChild<QPushButton *>("Cmd_1sel")->isEnabled());
    // Just the receiving row is marked so far, which earns the first of the two boxes expected
    // below. The mark survives, and the current row already stands on row 1 for the giving mark.
    w.accorpa();
    w.markCurrent(Merging::kGiving);
    w.txtFields()->setText("70");  // a sum equal to the maximum is merged
    w.accorpa();

    // With 70 as the maximum, unit 0001 merges (30 + 40 = 70), 0002 does not (50 + 40 = 90) and
    // 0003 has no row to receive its 25. The count of 2 must then include unit 0004, which has no
    // requests: it counts units, not amounts moved.
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare le rate!", "Accorpate 2 rata/e!"}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Information);
    // The giving row is kept with amount 0 rather than deleted. The 15 of former owner 00009 stays
    // put, because the merge takes the rows of the unit's present owner.
    EXPECT_EQ(amounts(), QStringList({"0001 00001 000011 70.0", "0001 00001 000012 0.0", "0001 00009 000012 15.0",
                                      "0002 00002 000011 50.0", "0002 00002 000012 40.0", "0003 00003 000012 25.0"}));
    // The marks are gone and the maximum is back.
    EXPECT_EQ(w.grid()->item(0, 3)->text(), "");
    EXPECT_TRUE(w.findChild<QPushButton *>("Cmd_2sel")->isEnabled());
    EXPECT_EQ(w.txtFields()->text(), "9.999.999.999,99");

    // The default maximum merges every unit that has something to receive the giving amount.
    boxes.clear();
    markBoth(w);
    w.accorpa();
    // Unit 0002 now passes with 90 and joins 0001 and 0004 in the count; 0001 merely adds the 0
    // left by the first merge.
    EXPECT_EQ(boxes.texts(), QStringList({"Accorpate 3 rata/e!"}));
    EXPECT_EQ(value("select ARI_IMPORTO from ANRICH where ARI_CODINT = '0002' and ARI_CODCAU = '000011'").toDouble(),
              90);
    EXPECT_EQ(value("select ARI_IMPORTO from ANRICH where ARI_CODINT = '0003'").toDouble(), 25);
}

TEST_F(AccratTest, RefusesBeforeAnyChange)
{
    const QStringList before = amounts();
    struct Case {
        const char *name;
        std::function<void()> arrange;
        const char *maximum;
        const char *message;
    };
    // The cases share one database and build on each other, so their order matters: the payment
    // must be deleted before the owner cases can be reached, and the last case gives the ownerless
    // unit 0008 an owner code absent from the registry.
    const Case cases[] = {
        {"maximum zero", [] {}, "0,00", "Digitare importo minimo!"},
        {"maximum negative", [] {}, "-5", "Digitare importo minimo!"},
        {"maximum no number", [] {}, "1,2,3", "Digitare importo minimo!"},
        {"payment on the giving cause",
         [this] {
             // The payment is by unit 0004, which has no request on either instalment; a single
             // payment on the giving cause stops the whole merge.
             estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", "0004"}, {"APA_CODPER", "00004"},
                                      {"APA_CODCAU", "000012"}, {"APA_IMPORTO", 1}});
         },
         "100", "Operazione non consentita: sono già stati registrati versamenti!"},
        {"unit without principal owner", [this] { db().exec("delete from ANPAGAM"); estate().unit("0008", "001", "002", "0002"); },
         "100", "Nessun proprietario principale definito per l'interno!"},
        {"owner not in the registry", [this] { estate().ownership("0008", "00077"); }, "100", "Non trovato proprietario!"},
    };
    for (const Case &c : cases) {
        c.arrange();
        frmACCRAT w(db());
        markBoth(w);
        w.txtFields()->setText(QLatin1String(c.maximum));
        boxes.clear();
        w.accorpa();
        EXPECT_EQ(boxes.texts(), QStringList({QString::fromUtf8(c.message)})) << c.name;
        EXPECT_EQ(amounts(), before) << c.name;
        EXPECT_EQ(w.grid()->item(0, 3)->text(), "1") << c.name;  // the marks stay
    }
}

TEST_F(AccratTest, AnotherYearGivesOnlyThroughItsAdjustmentCausal)
{
    const QString year = Years::insertClosedYear(db(), {true, "001"}, {"2025", QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}});
    // Read before cause 000021 is added: until then the closed year has its adjustment causal
    // alone, so the query needs no further condition.
    const QString causal = value("select ACA_CODCAU from ANCAUS where ACA_CODGES = ?", {year}).toString();
    estate().cause("000021", year, "001", 1, "2025-02-28");
    request("0004", "00004", causal, 12.5, year);
    frmACCRAT w(db());
    // By due date: 2025-02-28 rata 001, 2025-12-31 the causal, then 2026's two.
    ASSERT_EQ(w.grid()->rowCount(), 4);
    markRow(w, 2, Merging::kReceiving);
    markRow(w, 0, Merging::kGiving);
    w.accorpa();
    w.annulla();
    markRow(w, 2, Merging::kReceiving);
    markRow(w, 1, Merging::kGiving);
    w.accorpa();
    // The count of 3 stands for units 0001 to 0003, which have nothing to give from that year;
    // 0004 is left out because its 12.5 finds no receiving row.
    EXPECT_EQ(boxes.texts(), QStringList({"La rata di scarico non è una rata di saldo!", "Accorpate 3 rata/e!"}));
    // Unit 0004 had nothing to receive it: its balance stays where it was.
    EXPECT_EQ(value("select ARI_IMPORTO from ANRICH where ARI_CODCAU = ?", {causal}).toDouble(), 12.5);
    // Once a receiving row of 10 exists, the same merge moves the balance: 10 + 12.5 = 22.5.
    request("0004", "00004", "000011", 10);
    w.annulla();
    markRow(w, 2, Merging::kReceiving);
    markRow(w, 1, Merging::kGiving);
    w.accorpa();
    EXPECT_EQ(value("select ARI_IMPORTO from ANRICH where ARI_CODCAU = ?", {causal}).toDouble(), 0);
    EXPECT_EQ(value("select ARI_IMPORTO from ANRICH where ARI_CODCAU = '000011' and ARI_CODINT = '0004'").toDouble(),
              22.5);
}

TEST_F(AccratTest, SupercondominiumListsItsOwnCausesAndMergesAllItsUnits)
{
    estate()
        .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
        .cause("000031", "0003", "001", 1, "2026-04-30")
        .cause("000032", "0003", "002", 1, "2026-05-31");
    request("0005", "00005", "000031", 1, "0003");
    request("0005", "00005", "000032", 2, "0003");
    frmACCRAT w(db());
    w.chooseSuper(w.Combokey(1)->findText("GRANDE"));
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    ASSERT_EQ(w.grid()->rowCount(), 2);
    markBoth(w);
    w.txtFields()->setText("1.000,00");
    w.accorpa();
    // Unit 0005 alone has requests in this year, yet the box says 5, one for each unit of the
    // supercondominium.
    EXPECT_EQ(boxes.texts(), QStringList({"Accorpate 5 rata/e!"}));
    EXPECT_EQ(rows("select ARI_IMPORTO from ANRICH where ARI_CODGES = '0003' order by ARI_CODCAU"),
              QStringList({"3", "0"}));
    w.esci();
    EXPECT_EQ(CondominioCorrente, "");
}

}  // namespace
