/*
 * Drives the bank slip window frmSTBB against a seeded database, mostly by pressing its two print
 * buttons as a user would. The fixture seeds one condominium with owners, instalments and
 * accounts, and makes it the current one before a window is built. Cmd_sta prints numbered slips
 * on the form of the account's bank and moves a counter on; Cmd_stagen fills TMPSTBAN and opens a
 * report on it. Both start from the same account, dates, owner range and minimum. The printer,
 * report and progress captures take the place of the real output, and are set up before the click
 * they observe.
 */
#include "support/apptest.h"
#include "support/loopwatch.h"
#include "support/stopatstage.h"

#include "slips_bank/frmSTBB.h"

#include "platform/database.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "shell/contatori.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

using platform::Icon;

namespace {

// ROSSI (001): BIANCHI ANNA owes one instalment of 12,50, Alberti Pia four of 50, CONTI UGO five of 10,
// NERI LUCA nothing. Its accounts: one coded NOV, a cash account without code.
class BankWindowTest : public AppTest {
protected:
    // The owners are renamed so that name order (Alberti, BIANCHI, CONTI, NERI) differs from code
    // order: a list or a print sorted by code would show up.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        const char *names[][2] = {{"00001", "BIANCHI ANNA"}, {"00002", "NERI LUCA"}, {"00003", "Alberti Pia"},
                                  {"00004", "CONTI UGO"}};
        for (const auto &n : names)
            db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = ?, APE_NAZIONE = 'ITALIA' WHERE APE_CODPER = ?"),
                      {QString::fromLatin1(n[1]), QString::fromLatin1(n[0])});
        for (int i = 1; i <= 5; ++i)
            estate().cause(QStringLiteral("R%1").arg(i), "0001", QStringLiteral("00%1").arg(i), 100);
        request("0001", "00001", "R1", 12.5, "2024-03-04");
        // Due on the 3rd, from February to May. The one of 3 April matters to the day-first check,
        // where a swapped 04/03 would find it.
        for (int i = 1; i <= 4; ++i)
            request("0003", "00003", QStringLiteral("R%1").arg(i), 50, QStringLiteral("2024-0%1-03").arg(i + 1));
        for (int i = 1; i <= 5; ++i)
            request("0004", "00004", QStringLiteral("R%1").arg(i), 10, QStringLiteral("2024-0%1-10").arg(i));
        account("100", "BANCA NOVARA", "NOV");
        account("101", "CASSA", QVariant());
        db().exec(QStringLiteral("UPDATE TBBANCHE SET TBA_DESCR = 'BANCA DI NOVARA' WHERE TBA_CODBAN = 'NOV'"));
        // Set before a window exists: frmSTBB starts from this condominium, which is why the tests
        // can choose an account without picking ROSSI first.
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    void request(const QString &unit, const QString &owner, const QString &cause, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", "01"}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    void account(const QString &code, const QString &descr, const QVariant &codban)
    {
        estate().row("ANTIPMOV", {{"ATI_TIPMOV", code}, {"ATI_DESCR", descr}, {"ATI_CODBAN", codban},
                                  {"ATI_CONTO", "12345678"}, {"ATI_DESCONT1", "CONDOMINIO ROSSI"}});
        estate().row("ANTIPCON", {{"ATC_TIPMOV", code}, {"ATC_CODCON", "001"}});
    }

    static void chooseAccount(frmSTBB &w, const QString &descr) { choose(&w, "Combokey(2)", w.accounts()->findText(descr)); }

    // Once the refusal that named a box has given it the focus back, after its handler.
    static QString focusName(QWidget *window)
    {
        QApplication::processEvents();
        return window->focusWidget() ? window->focusWidget()->objectName() : QString();
    }
};

}  // namespace

// Presses both print buttons on the same wrong choices and expects the same single message from
// each. The cases follow the order of the checks: with an account chosen the complaint moves on to
// the dates, then to the owners, the minimum, and last the empty result. A fresh window per case
// keeps one choice from leaking into the next.
TEST_F(BankWindowTest, ChecksComeInOrderAndAChoiceEmptiesTheAccounts)
{
    const struct {
        const char *name;
        std::function<void(frmSTBB &)> set;
        QString message;
        QString focus;
    } cases[] = {
        {"nothing chosen", [](frmSTBB &w) { click(&w, "Cmd_annulla"); },
         "Selezionare un Condominio o un Supercondominio!", "Combokey(0)"},
        {"no account", [](frmSTBB &) {}, "Selezionare un conto corrente!", "Combokey(2)"},
        {"one date only",
         [](frmSTBB &w) {
             chooseAccount(w, "BANCA NOVARA");
             w.MaskEdFields(0)->setText("01/03/2024");
         },
         "Selezionare entrambe le date!", "MaskEdFields(0)"},
        {"owners the wrong way",
         [](frmSTBB &w) {
             // Row 2 is CONTI UGO and row 1 BIANCHI ANNA, so the lower bound sorts after the upper
             // one.
             chooseAccount(w, "BANCA NOVARA");
             w.selection().ComboP(0)->setCurrentIndex(2);
             w.selection().ComboP(1)->setCurrentIndex(1);
         },
         "Selezionare ordine alfabetico corretto!", "ComboP(0)"},
        {"a lone comma",
         [](frmSTBB &w) {
             chooseAccount(w, "BANCA NOVARA");
             w.selection().txtFields()->setText(",");
         },
         "Numero non corretto!", "txtFields(0)"},
        {"nothing due in the dates",
         [](frmSTBB &w) {
             // CASSA has no bank code, yet the message is the one about instalments: with Cmd_sta
             // the empty result is reported ahead of the missing form.
             chooseAccount(w, "CASSA");
             w.MaskEdFields(0)->setText("01/01/2020");
             w.MaskEdFields(1)->setText("31/12/2020");
         },
         "Nessuna rata selezionata!", ""},
    };
    for (const char *button : {"Cmd_sta", "Cmd_stagen"})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(button) + " " + c.name);
            platform::ReportCapture reports;
            platform::PrinterCapture printers;
            frmSTBB w(db());
            c.set(w);
            // Setting up a case may raise boxes of its own, which must not count as the print's.
            boxes.clear();
            click(&w, button);
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            ASSERT_FALSE(boxes.shown().empty());
            EXPECT_EQ(boxes.shown()[0].icon, Icon::Critical);
            if (!c.focus.isEmpty()) {
                EXPECT_EQ(focusName(&w), c.focus);
            }
            EXPECT_TRUE(reports.shown().empty());
            // Refused before a print is even begun: no recording may exist, not just one without
            // text.
            EXPECT_TRUE(printers.recordings().empty());
        }

    // A new choice of condominium or supercondominium empties the accounts and lists its own.
    frmSTBB w(db());
    chooseAccount(w, "BANCA NOVARA");
    // The name comes from TBBANCHE through the code NOV, not from the account's own description,
    // BANCA NOVARA.
    EXPECT_EQ(w.context().account.bankName, QStringLiteral("BANCA DI NOVARA"));
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(w.accounts()->count(), 0);
    EXPECT_EQ(w.accounts()->currentIndex(), -1);
    choose(&w, "Combokey(0)", w.selection().Combokey(0)->findText("ROSSI"));
    EXPECT_EQ(w.accounts()->count(), 2);
    EXPECT_EQ(w.accounts()->currentIndex(), -1);
}

TEST_F(BankWindowTest, DatesAndMinimumAreReadAsTyped)
{
    frmSTBB w(db());
    const struct {
        const char *typed;
        const char *shown;
        bool refused;
    } dates[] = {{"01/02/29", "01/02/2029", false}, {"01/02/30", "01/02/1930", false}, {"31/04/2020", "31/04/2020", true}};
    // Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930. A day that does not exist,
    // such as 31 April, is refused but stays in the field as typed.
    for (int field : {0, 2, 3})
        for (const auto &d : dates) {
            SCOPED_TRACE(std::to_string(field) + " " + d.typed);
            boxes.clear();
            typeInto(w.MaskEdFields(field), QString::fromLatin1(d.typed));
            EXPECT_EQ(w.MaskEdFields(field)->text(), QString::fromLatin1(d.shown));
            EXPECT_EQ(boxes.texts(), d.refused ? QStringList{"Data non corretta !"} : QStringList{});
            // Emptied so that the checks further down start without dates; one left in field 0
            // would be a range with a single end, which is refused.
            w.MaskEdFields(field)->setText(QString());
        }

    chooseAccount(w, "BANCA NOVARA");
    const struct {
        const char *typed;
        double minimum;
    } minima[] = {{"1.234,567", 1234.57}, {"0,125", 0.12}, {"0,375", 0.38}, {"", 0}};
    // The dot groups thousands and the comma starts the decimals. Halves go to the even cent:
    // 0,125 is 12,5 cents and gives 12, 0,375 is 37,5 and gives 38. Both are exact in binary, so
    // the result depends on the rounding alone. An empty field means a minimum of 0.
    for (const auto &m : minima) {
        SCOPED_TRACE(m.typed);
        QLineEdit *minimum = w.selection().txtFields();
        minimum->setText(QString::fromLatin1(m.typed));
        const auto choice = w.selection().check();
        ASSERT_TRUE(choice);
        EXPECT_DOUBLE_EQ(choice->minimum, m.minimum);
    }
    // Typed keys: the dot is a comma; leaving the field formats it.
    QLineEdit *minimum = w.selection().txtFields();
    focusIn(minimum);
    minimum->clear();
    QTest::keyClicks(minimum, "12.5");
    EXPECT_EQ(minimum->text(), QStringLiteral("12,5"));
    focusOut(minimum);
    EXPECT_EQ(minimum->text(), QStringLiteral("12,50"));
    EXPECT_DOUBLE_EQ(w.selection().check()->minimum, 12.5);

    // The range is read day first.
    w.MaskEdFields(0)->setText("04/03/2024");
    w.MaskEdFields(1)->setText("04/03/2024");
    const auto choice = w.selection().check();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->from, QDate(2024, 3, 4));
    platform::ReportCapture reports;
    click(&w, "Cmd_stagen");
    EXPECT_EQ(rows("SELECT S_NOMSTA1 FROM TMPSTBAN"), QStringList{"BIANCHI ANNA"});
}

// The code picks the form by exact match: "cit" and "NOV " differ from listed codes by case and by
// a trailing blank, and are refused just as the unknown and the empty ones are.
TEST_F(BankWindowTest, EveryCodeReachesItsFormOrIsRefused)
{
    const QStringList forms = {"CRG", "NOV", "COM", "PAS", "PAO", "CIT", "DEU",
                               "SIE", "CHI", "CAR", "ROM", "AGR", "BRE", "CVA"};
    for (const QString &code : forms + QStringList{"PTI", "CRE", "", "cit", "NOV "}) {
        SCOPED_TRACE(code.toStdString());
        // Changed before the window is built, so that the window cannot have read the old code.
        db().exec(QStringLiteral("UPDATE ANTIPMOV SET ATI_CODBAN = ? WHERE ATI_TIPMOV = '100'"), {code});
        platform::PrinterCapture printers;
        frmSTBB w(db());
        chooseAccount(w, "BANCA NOVARA");
        boxes.clear();
        click(&w, "Cmd_sta");
        if (forms.contains(code)) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            ASSERT_EQ(printers.recordings().size(), 1u);
            // One page for each owner with something due; NERI LUCA owes nothing and gets none.
            EXPECT_EQ(printers.last()->pages, 3);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Modulo bancario non previsto!"});
            EXPECT_TRUE(printers.recordings().empty() || printers.last()->texts.empty());
        }
    }
}

TEST_F(BankWindowTest, NumberedSlipsSkipTheOwnersBelowTheMinimum)
{
    // Alberti Pia owes 200, BIANCHI ANNA 12,50, CONTI UGO 50: a minimum of 50 leaves BIANCHI out.
    ScriviContatore(db(), QStringLiteral("NOV"), 41);
    platform::PrinterCapture printers;
    frmSTBB w(db());
    chooseAccount(w, "BANCA NOVARA");
    // The minimum is inclusive and is held against an owner's total, not the single instalment:
    // CONTI UGO owes five of 10, which make exactly 50, and stays in.
    w.selection().txtFields()->setText("50");
    click(&w, "Cmd_sta");
    ASSERT_EQ(printers.recordings().size(), 1u);
    const auto &r = *printers.last();
    ASSERT_EQ(r.pages, 2);
    EXPECT_EQ(r.textOf(1).first(), QStringLiteral("41"));
    EXPECT_TRUE(r.textOf(1).contains(QStringLiteral("Alberti Pia")));
    EXPECT_EQ(r.textOf(2).first(), QStringLiteral("42"));
    EXPECT_TRUE(r.textOf(2).contains(QStringLiteral("CONTI UGO")));
    EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 43);

    // Nobody reaches the minimum: nothing printed, the counter unchanged.
    w.selection().txtFields()->setText("1000");
    click(&w, "Cmd_sta");
    // last() is asked again, since this click started a recording of its own; the one held in r
    // still has the two slips.
    EXPECT_TRUE(printers.last()->texts.empty());
    EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 43);
}

// Checks the table behind the report column by column. BIANCHI with one instalment and Alberti
// with four get a detail line for each; CONTI UGO has five and gets the total alone.
TEST_F(BankWindowTest, GenericSlipsWriteOneRowPerOwner)
{
    // Spelled Italia, the country is printed; the ITALIA of the other owners leaves the column
    // blank, so the capitals count.
    db().exec(QStringLiteral("UPDATE ANPERS SET APE_NAZIONE = 'Italia' WHERE APE_CODPER = '00003'"));
    db().exec(QStringLiteral("UPDATE ANCAUS SET ACA_DESCR = 'Rata dell''anno con un nome lungo' WHERE ACA_CODCAU = 'R1'"));
    db().exec(QStringLiteral("UPDATE ANTIPMOV SET ATI_CIN = 'K', ATI_IBAN = 'IT60K' WHERE ATI_TIPMOV = '100'"));
    platform::ReportCapture reports;
    frmSTBB w(db());
    chooseAccount(w, "BANCA NOVARA");
    click(&w, "Cmd_stagen");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stBan.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa modulo bancario generico"));
    EXPECT_EQ(reports.shown()[0].report.pages.size(), 3u);

    // Descriptions fill 20 characters: the long one is cut there, after the "u" of "un", while the
    // 8 of "rata 002" get 12 blanks. Amounts are set to the right in 12.
    const QString longDescr = QStringLiteral("Rata dell'anno con u");
    const QString r = QStringLiteral("rata 00%1") + QString(12, QLatin1Char(' '));
    const QString fifty = QStringLiteral("       50,00");
    EXPECT_EQ(rows("SELECT S_TBADESCR, S_NOMSTA1, S_NAZIONE, S_DESCR1, S_DESCR2, S_DESCR3, S_DESCR4, S_DTSCA1,"
                   " S_DTSCA4, S_IMPOR1, S_IMPOR4, S_SOMMA, S_DESCONT1, S_CIN, S_CONTO, S_IBAN FROM TMPSTBAN ORDER BY rowid"),
              QStringList({"BANCA DI NOVARA|Alberti Pia|Italia|" + longDescr + "|" + r.arg(2) + "|" + r.arg(3) + "|"
                               + r.arg(4) + "|03/02/2024|03/05/2024|" + fifty + "|" + fifty
                               + "|200,00|CONDOMINIO ROSSI|K|12345678 |IT60K",
                           "BANCA DI NOVARA|BIANCHI ANNA||" + longDescr
                               + "||||04/03/2024||       12,50||12,50|CONDOMINIO ROSSI|K|12345678 |IT60K",
                           "BANCA DI NOVARA|CONTI UGO||||||||||50,00|CONDOMINIO ROSSI|K|12345678 |IT60K"}));

    // Owners all below the minimum: the template opens on an empty table.
    w.selection().txtFields()->setText("1000");
    // Unlike the numbered print, which draws nothing, this one still opens its report. The three
    // rows of the previous click must be gone.
    click(&w, "Cmd_stagen");
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_EQ(rows("SELECT S_NOMSTA1 FROM TMPSTBAN"), QStringList());
}

// 70 instalments open in the chosen dates, spread over the listed owners and a former owner of unit 0002
// whom the lists no longer show and whose name sorts after the last of them. Bounds left at the ends of
// the lists leave nobody out, and no list at all (the condominium's ownership rows gone) neither: the
// preview shows a sheet per owner. A selection that leaves everybody out shows one blank sheet.
TEST_F(BankWindowTest, GenericSlipsOfSeventyInstalmentsLeaveNoOwnerOut)
{
    estate().person("00009", "ZANI ELIO", {}, {{"APE_NOMSTA1", "ZANI ELIO"}});
    const char *owners[][2] = {{"0001", "00001"}, {"0003", "00003"}, {"0004", "00004"}, {"0002", "00009"}};
    // One instalment a day from 1 June to 9 August 2024, dealt out in turn. 70 over four owners
    // gives 18 to the first two and 17 to the others, hence the totals of 180 and 170.
    for (int i = 0; i < 70; ++i) {
        const QString cause = QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
        estate().causeRow(cause, "0001", QStringLiteral("1%1").arg(i, 2, 10, QLatin1Char('0')), 100);
        request(owners[i % 4][0], owners[i % 4][1], cause, 10, QDate(2024, 6, 1).addDays(i).toString(Qt::ISODate));
    }
    const auto painted = [](QWidget *window) {
        window->show();
        QApplication::processEvents();
        return qobject_cast<platform::ReportPreview *>(window)->pageCount();
    };
    // The order matters: the delete is not undone, so the listed case has to come first, and the
    // window at the end of the test works without ownership rows too.
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "no ownership rows");
        if (!listed)
            db().exec(QStringLiteral("DELETE FROM ANPROP WHERE APR_CODCON = '001'"));
        frmSTBB w(db());
        chooseAccount(w, "BANCA NOVARA");
        EXPECT_EQ(w.selection().ComboP(1)->count(), listed ? 4 : 0);
        // Leaves out the fixture's own instalments, the latest of which is due on 10 May.
        w.MaskEdFields(0)->setText("01/06/2024");
        w.MaskEdFields(1)->setText("31/12/2024");
        {
            platform::ReportCapture reports;
            click(&w, "Cmd_stagen");
            ASSERT_EQ(reports.shown().size(), 1u);
            EXPECT_EQ(rows("SELECT S_NOMSTA1, S_SOMMA FROM TMPSTBAN ORDER BY rowid"),
                      QStringList({"Alberti Pia|180,00", "BIANCHI ANNA|180,00", "CONTI UGO|170,00", "ZANI ELIO|170,00"}));
        }
        QWidget *preview = platform::Report::preview(db(), platform::templatePath("stBan"), "Slip");
        EXPECT_EQ(painted(preview), 4);
        preview->close();

        // The owners chosen by name keep their bounds: the former owner lies beyond them.
        if (listed) {
            w.selection().ComboP(1)->setCurrentIndex(2);  // CONTI UGO
            platform::ReportCapture reports;
            click(&w, "Cmd_stagen");
            EXPECT_EQ(rows("SELECT S_NOMSTA1 FROM TMPSTBAN ORDER BY rowid"),
                      QStringList({"Alberti Pia", "BIANCHI ANNA", "CONTI UGO"}));
        }
    }

    frmSTBB w(db());
    chooseAccount(w, "BANCA NOVARA");
    // No dates this time, so the fixture's instalments count too; Alberti Pia, the highest,
    // reaches 380, and 1000 still leaves everybody out.
    w.selection().txtFields()->setText("1000");
    platform::ReportCapture reports;
    click(&w, "Cmd_stagen");
    ASSERT_EQ(reports.shown().size(), 1u);
    platform::ReportPreview blank(reports.shown()[0].report);
    EXPECT_EQ(painted(&blank), 1);
}

TEST_F(BankWindowTest, TheTwoPrintsTellTheirPaperApartWithKeysOfTheirOwn)
{
    frmSTBB w(db());
    auto *form = w.findChild<QPushButton *>("Cmd_sta");
    auto *generic = w.findChild<QPushButton *>("Cmd_stagen");
    ASSERT_TRUE(form && generic);
    EXPECT_EQ(form->text(), "&Stampa modulo banca");
    EXPECT_EQ(generic->text(), "Stampa &generici");
    EXPECT_NE(form->toolTip(), generic->toolTip());
    EXPECT_NE(QKeySequence::mnemonic(form->text()), QKeySequence::mnemonic(generic->text()));
    // No other button of the window answers the same keys.
    for (QPushButton *other : w.findChildren<QPushButton *>())
        if (other != form && other != generic)
            for (QPushButton *print : {form, generic})
                EXPECT_NE(QKeySequence::mnemonic(other->text()), QKeySequence::mnemonic(print->text()))
                    << other->text().toStdString();
}

// The numbered slips of a large condominium are gathered and drawn owner by owner under the progress with
// "Annulla". A stop at a step, while the amounts are gathered or while the slips are drawn, prints nothing and
// takes no number; a print that runs to its end takes one number a slip.
TEST_F(BankWindowTest, NumberedSlipsOfALargeCondominiumTakeNoNumberWhenStopped)
{
    constexpr int kMany = 150;
    // The 150 added owners and the three of the fixture that owe something; NERI LUCA is not among
    // them.
    constexpr int kDue = kMany + 3;
    estate().manyOwners("0001", "001", "R1", kMany, "2024-03-04");
    ScriviContatore(db(), QStringLiteral("NOV"), 41);
    frmSTBB w(db());
    chooseAccount(w, "BANCA NOVARA");
    // Steps count from 0: with 153 owners the gathering is stopped at 76, and the last slip is
    // step 152.
    const StageStop stops[] = {
        {"gathering", "Preparazione della stampa in corso...", kDue / 2},
        {"first slip", "Stampa in corso...", 0},
        {"last slip", "Stampa in corso...", kDue - 1},
    };
    // The same window is pressed again after each stop, so a stop must also leave it fit for the
    // next print.
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.name);
        const platform::PrinterCapture printers;
        platform::ProgressCapture progress;
        pressStoppedAt(&w, "Cmd_sta", progress, stop);
        EXPECT_TRUE(printers.recordings().empty() || printers.last()->texts.empty());
        EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 41);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_FALSE(db().inTransaction());
    }

    const platform::PrinterCapture printers;
    platform::ProgressCapture progress;
    const LoopWatch watch;
    click(&w, "Cmd_sta");
    expectEveryStageTurned(progress, watch);
    ASSERT_EQ(printers.recordings().size(), 1u);
    EXPECT_EQ(printers.last()->pages, kDue);
    EXPECT_EQ(LeggiContatore(db(), QStringLiteral("NOV")), 41 + kDue);
}
