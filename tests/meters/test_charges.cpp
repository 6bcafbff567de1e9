/*
 * Drives the progressive-price charging window and the tariff window through their widgets, then
 * compares the printed report, the message boxes and the database rows. Meter, year and
 * sub-account are chosen first; the preview button then computes the charge of each unit with a
 * reading, prints, and posts the charges with a pair of movements that raise the chart totals. The
 * fixture's data fix the expected amounts, so a change to a reading or price there moves the
 * figures in several tests.
 */
#include "support/apptest.h"
#include "support/ledger.h"
#include "support/refusalasked.h"
#include "support/windowfocus.h"

#include "closing_final/rebuild.h"
#include "meters/frmSTACQPP.h"
#include "meters/frmTARACQ.h"
#include "meters/waterbar.h"

#include "platform/report.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// ROSSI's meter "0002" ACQUA with 2026 readings for units 0001 (C 200), 0002 (C 70) and 0004 (C 0), each
// with base allowance 60 and reduced allowance 40; the tariff of the worked examples; the water
// sub-account 20/001 charged to units, beside sub-accounts the list must not offer.
class ChargesTest : public AppTest {
protected:
    // The data must be in place before a test builds its window, which opens on the condominium
    // named in CondominioCorrente and fills its lists from it.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .table("0002", "001", {}, "ACQUA", 0, {}, {{"ATB_CONTATORE", "S"}})
            .table("0003", {}, "01", "ACQUA GENERALE", 0, {}, {{"ATB_CONTATORE", "S"}})
            .year("0009", "", "01", "2026 super", "2026-01-01", "2026-12-31")
            .finalRow("0001", "20", "", "ACQUA", "D")
            .finalRow("0001", "20", "001", "ACQUA PERSONALE", "D")
            .finalRow("0001", "20", "002", "ACQUA A TABELLA", "D", "0001")
            .finalRow("0001", "ZZ", "001", "VERSAMENTI", "A");
        // A NULL table code, unlike the sub-account 002 above, which names table 0001: neither may
        // appear in the sub-account list.
        estate().finalRow("0001", "20", "003", "SENZA TABELLA", "D", {}, 0, 0, {{"ACN_CODTBM", QVariant()}});
        // Same prices as the band tests, so 200 consumed costs 560 and 70 costs 77.5.
        db().exec("UPDATE TBTARACQ SET TBT_USODOM = 0.5, TBT_MINIMP = 1, TBT_PRISUP = 2, TBT_SECSUP = 3,"
                  " TBT_ECCEDE = 4, TBT_CANCOM = 0.25");
        reading("0001", "001", "0001", 200);
        reading("0002", "001", "0002", 70);
        reading("0004", "002", "0001", 0);
        CondominioCorrente = "ROSSI";
    }

    // The consumption is stored beside two readings that agree with it: 200 gives 1000 and 1200,
    // the figures the report prints.
    void reading(const QString &unit, const QString &staircase, const QString &ord, double consumption)
    {
        estate().row("ANLETT", {{"ALE_CODGES", "0001"}, {"ALE_CODTBM", "0002"}, {"ALE_CODSCA", staircase},
                                {"ALE_CODINT", unit}, {"ALE_CODINTORD", ord}, {"ALE_INIZIALE", 1000},
                                {"ALE_FINALE", 1000 + consumption}, {"ALE_CONSUMO", consumption},
                                {"ALE_MINIMO", 60}, {"ALE_TARAGE", 40}});
    }

    // Texts of a combo box in list order; the name must be that of an existing box, since the
    // pointer is used unchecked.
    static QStringList entries(QWidget *window, const char *list)
    {
        const auto *box = window->findChild<QComboBox *>(list);
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Meter, year, then water sub-account. The last list is empty in a new window, so its entry 0
    // can be picked only after the other choices.
    static void chooseAll(frmSTACQPP &w)
    {
        choose(&w, "Combokey(2)", 0);
        choose(&w, "Combokey(3)", 0);
        choose(&w, "Combokey(4)", 0);
    }
};

TEST_F(ChargesTest, ChargesEveryUnitAndPostsABalancedPair)
{
    frmSTACQPP w(db());
    EXPECT_EQ(entries(&w, "Combokey(4)"), QStringList());
    chooseAll(w);
    EXPECT_EQ(entries(&w, "Combokey(4)"), (QStringList{"20 001 ACQUA PERSONALE"}));
    EXPECT_EQ(w.findChild<QLabel *>("LabelConto")->text(), "20 ACQUA");

    platform::ReportCapture capture;
    w.findChild<QPushButton *>("Cmd_sta")->click();
    EXPECT_EQ(boxes.texts(), QStringList());
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().title, "Stampa contatore acqua a prezzo progressivo");
    EXPECT_TRUE(capture.shown().front().templatePath.endsWith("stampe/stAcqpp.RPT"));
    const auto lines = capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(lines.size(), 3u);
    const QStringList first = lines.front().texts();
    EXPECT_EQ(first.mid(0, 5).join('|'), "INT 0001|BIANCHI ANNA|1.000,00|1.200,00|200,00");
    EXPECT_EQ(first.last(), "560,00");
    // The work table keeps the quantities after the allowances are cut to the consumption: unit
    // 0002 has 70, so 60 within the base, 40 of it reduced, and 10 in the first band. Zero
    // consumption gives a row of zeros.
    EXPECT_EQ(rows("SELECT DESCR1, DESCR2, DESCR3, DENOM, C03, C04, C05, C09, C11, C13, C17 FROM TMPSTACQPP ORDER BY rowid"),
              (QStringList{"ROSSI|ACQUA|2026|BIANCHI ANNA|200|60|40|30|30|80|560",
                           "ROSSI|ACQUA|2026|NERI LUCA|70|60|40|10|0|0|77.5",
                           "ROSSI|ACQUA|2026|CONTI UGO|0|0|0|0|0|0|0"}));
    // Unit 0004 used nothing and still gets its charge row, with amount 0.
    EXPECT_EQ(rows("SELECT ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, ASS_CODGES, ASS_CODCON, ASS_CODSUP, ASS_DAAV"
                   " FROM ANSPERS ORDER BY rowid"),
              (QStringList{"0001|20|001|560|0001|001||D", "0002|20|001|77.5|0001|001||D", "0004|20|001|0|0001|001||D"}));
    // The pair carries the sum of the charges, 560 + 77.5 + 0 = 637.5, once as D and once as A.
    // The first column shows that the charge rows hold the code of the D movement, not that of its
    // counterpart.
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV) = (SELECT TRIM(MIN(ASS_CODMOV)) FROM ANSPERS), AMO_CODCON, AMO_TIPMOV,"
                   " AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"1|001|001|Importo totale a tariffa progressiva|637.5|D|S",
                           "0|001|001|Importo totale a tariffa progressiva|637.5|A|Z"}));
    EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), "637.5|637.5|0");
    // The account row, with an empty sub-account, has to rise together with its sub-account.
    EXPECT_EQ(chartTotals(db(), "0001", "20", ""), "637.5|637.5|0");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
    // A unit in the list without a reading row is neither printed nor charged.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS WHERE ASS_CODINT = '0003'"), 0);
}

// Prices to six decimals give charges below the cent, posted as they are; a rebuild of the totals
// afterwards writes back what the posting left, and the totals still equal the movements.
TEST_F(ChargesTest, ARebuildAfterChargingLeavesTheTotalsAsPosted)
{
    db().exec("UPDATE TBTARACQ SET TBT_USODOM = 0.123457, TBT_MINIMP = 1.000001, TBT_PRISUP = 2.345678,"
              " TBT_SECSUP = 3.141593, TBT_ECCEDE = 4.000007, TBT_CANCOM = 0.250003");
    frmSTACQPP w(db());
    chooseAll(w);
    platform::ReportCapture capture;
    w.findChild<QPushButton *>("Cmd_sta")->click();
    const double charged = value("SELECT AMO_IMPORTO FROM ANMOVIME WHERE AMO_DAAV = 'D'").toDouble();
    // Guards the test itself: an amount already whole in cents would come out the same with or
    // without rounding. These prices give 559.55759 + 65.89529 = 625.45288.
    ASSERT_NE(Arrotonda(charged, 2), charged);
    // Fifteen significant digits keep the decimals below the cent and drop the noise of binary
    // fractions.
    const QString posted = QString::number(charged, 'g', 15);
    EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), posted + "|" + posted + "|0");
    EXPECT_EQ(chartTotals(db(), "0001", "20", ""), posted + "|" + posted + "|0");

    RicalcolaTotaliConsuntivo(db(), "0001");
    EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), posted + "|" + posted + "|0");
    EXPECT_EQ(chartTotals(db(), "0001", "20", ""), posted + "|" + posted + "|0");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(ChargesTest, ASecondPressAsksBeforeChargingAgain)
{
    frmSTACQPP w(db());
    chooseAll(w);
    platform::ReportCapture capture;
    auto *preview = w.findChild<QPushButton *>("Cmd_sta");
    preview->click();
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    boxes.answer(platform::Answer::No);
    preview->click();
    // One question after two presses: the first press found no earlier charges and asked nothing.
    EXPECT_EQ(boxes.texts(), (QStringList{"Addebiti già registrati per gestione e sottoconto: registrare di nuovo?"}));
    EXPECT_EQ(capture.shown().size(), 2u);  // previewed without posting
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 2);
    // Still three rows after two previews, so the work table is refilled each time, not added to.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTACQPP"), 3);
    boxes.answer(platform::Answer::Yes);
    preview->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 4);
    // Yes posts a second full pair on top of the first: 2 * 637.5 = 1275.
    EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), "1275|1275|0");
}

// Each press gets one choice further than the press before it, so the four messages also show the
// order of the checks.
TEST_F(ChargesTest, RefusesInOrderAndWritesNothing)
{
    frmSTACQPP w(db());
    auto *preview = w.findChild<QPushButton *>("Cmd_sta");
    preview->click();
    choose(&w, "Combokey(2)", 0);
    preview->click();
    choose(&w, "Combokey(3)", 0);
    preview->click();
    choose(&w, "Combokey(4)", 0);
    // Removed after the choices are made, so that the missing readings are the one thing left to
    // refuse.
    db().exec("DELETE FROM ANLETT");
    preview->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare contatore!", "Selezionare gestione!", "Selezionare C/s acqua!",
                                          "Le letture della gestione non sono ancora inserite!"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME") + count("SELECT COUNT(*) FROM ANSPERS"), 0);
}

TEST_F(ChargesTest, AMissingChartRowLeavesNothingWritten)
{
    frmSTACQPP w(db());
    chooseAll(w);
    // Takes away the account row and leaves its sub-account, so the posting cannot complete. The
    // zeros checked below show that movements, charges and totals are written together or not at
    // all.
    db().exec("DELETE FROM ANCONS WHERE ACN_CONTO = '20' AND ACN_SOTTO = ''");
    platform::ReportCapture capture;
    w.findChild<QPushButton *>("Cmd_sta")->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME") + count("SELECT COUNT(*) FROM ANSPERS"), 0);
    EXPECT_EQ(chartTotals(db(), "0001", "20", "001"), "0|0|0");
    EXPECT_TRUE(capture.shown().empty());
}

TEST_F(ChargesTest, TheBarFollowsTheOwnerChosen)
{
    frmSTACQPP w(db());
    WaterBar &bar = w.bar();
    // The condominium comes from CondominioCorrente; nothing has been chosen in the window yet.
    EXPECT_EQ(bar.keyC(), "001");
    EXPECT_EQ(entries(&w, "Combokey(2)"), (QStringList{"ACQUA"}));
    // One row for each of the condominium's four units.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPASSMIN"), 4);
    choose(&w, "Combokey(2)", 0);
    EXPECT_EQ(bar.keyCN(), "0002");

    // Condominium and supercondominium exclude each other: choosing the second clears the first
    // and the meter chosen under it, then refills the meter and year lists.
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(w.findChild<QComboBox *>("Combokey(0)")->currentIndex(), -1);
    EXPECT_EQ(bar.keyC(), "");
    EXPECT_EQ(bar.keyS(), "01");
    EXPECT_EQ(bar.keyCN(), "");
    EXPECT_EQ(entries(&w, "Combokey(2)"), (QStringList{"ACQUA GENERALE"}));
    EXPECT_EQ(entries(&w, "Combokey(3)"), (QStringList{"2026 super"}));
    // The supercondominium takes in the units of both its condominiums, so VERDI's unit 0005 joins
    // ROSSI's four.
    EXPECT_EQ(rows("SELECT ACO_CODSUP, ASC_CODCON, ASC_DESCR, AIN_CODINT FROM TMPASSMIN ORDER BY AIN_CODINT"),
              (QStringList{"01|001|ROSSI|0001", "01|001|ROSSI|0002", "01|001|ROSSI|0003", "01|001|ROSSI|0004",
                           "01|002|VERDI|0005"}));

    w.findChild<QPushButton *>("Cmd_annulla")->click();
    EXPECT_EQ(bar.keyS(), "");
    EXPECT_EQ(entries(&w, "Combokey(2)"), QStringList());
    w.findChild<QPushButton *>("Cmd_esci")->click();
    // Leaving by this button also clears the shared current condominium, so a window opened later
    // does not start on it.
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(ChargesTest, TariffWindowStoresNetPricesAndTheirGrossOnes)
{
    frmTARACQ w(db());
    EXPECT_EQ(w.field(12)->text(), "0,0000000");
    // Fields 6, 7 and 8 are net prices; 12 is the surcharge added to each of them and 13 the VAT
    // percentage.
    w.field(6)->setText("1");
    w.field(12)->setText("0,5");
    w.field(13)->setText("10");
    w.field(7)->setText("");  // an empty price counts as 0
    w.field(8)->setText("abc");
    w.findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Valore non valido!"}));
    // Still the fixture's price: one invalid field stops the whole save, including the valid
    // fields before it.
    EXPECT_EQ(value("SELECT TBT_USODOM FROM TBTARACQ").toDouble(), 0.5);  // nothing written
    w.field(8)->setText("2");
    w.findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(rows("SELECT TBT_USODOMV, TBT_MINIMPV, TBT_PRISUPV, TBT_CCV, TBT_IVAV FROM TBTARACQ"),
              (QStringList{"1|0|2|0.5|10"}));
    const auto gross = db().rows("SELECT TBT_USODOM, TBT_MINIMP, TBT_PRISUP FROM TBTARACQ").front();
    EXPECT_DOUBLE_EQ(gross.at(0).toDouble(), 1.65);
    // The surcharge applies to a zero price too: (0 + 0.5) * 1.10 = 0.55.
    EXPECT_DOUBLE_EQ(gross.at(1).toDouble(), 0.55);
    EXPECT_DOUBLE_EQ(gross.at(2).toDouble(), 2.75);
}

// A price typed last and "&Salva" pressed by a click, by Alt+S or by Enter from its box ends alike: the box is left
// first, and what is stored is what was typed; a price that is none (pasted) is refused the same way, comes back
// selected, and the one typed over it is the one saved.
TEST_F(ChargesTest, TheTariffsSaveAlikeByAClickByTheAccessKeyAndByEnter)
{
    const struct {
        Asked asked;
        bool enter;
        const char *name;
    } ways[] = {{Asked::ByClick, false, "a click"}, {Asked::ByKey, false, "Alt+S"}, {Asked::ByKey, true, "Enter"}};
    // Goes up by one each round, storing 3, 4 and 5, so a value left by the round before cannot
    // pass for a new save.
    int price = 2;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // A new window for each way, since a successful save closes it.
        frmTARACQ w(db());
        ASSERT_NE(focusOnceShown(&w), nullptr);
        auto *save = w.findChild<QPushButton *>("Cmd_salva");
        // Enter is tested first because its entry is also marked ByKey. Both key ways send the key
        // to the price box, where the focus is; the click goes to the button.
        const auto press = [&](QLineEdit *box) {
            if (way.enter)
                QTest::keyClick(box, Qt::Key_Return);
            else if (way.asked == Asked::ByKey)
                QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
            else
                QTest::mouseClick(save, Qt::LeftButton);
        };
        boxes.clear();
        QLineEdit *box = w.field(8);
        // Arriving by Tab makes a line edit select its text, so the insert below replaces the old
        // price instead of adding to it.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && box->hasSelectedText(); }, 60000));
        box->insert("abc");  // pasted: the keys take digits only
        press(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts() == QStringList{"Valore non valido!"}; }, 60000))
            << boxes.texts().join('|').toStdString();
        // Wait until the refused text is selected again: keys sent earlier could miss the box or
        // be added to "abc".
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && box->selectedText() == "abc"; }, 60000));
        QTest::keyClicks(QApplication::focusWidget(), QString::number(++price));
        press(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 60000));
        // Still the one refusal from the first press; the corrected price raised no further
        // message.
        EXPECT_EQ(boxes.texts(), QStringList{"Valore non valido!"});
        EXPECT_EQ(value("SELECT TBT_PRISUPV FROM TBTARACQ").toDouble(), price);
    }
}

}  // namespace
