/*
 * Checks the payment receipt at three levels: the window that prints it, the counter of the
 * receipt book, and the list of lines that makes up the page. ReceiptTest fills a test database,
 * drives frmVERPROPST through its fields and buttons, then compares the recorded printer output
 * and the TBVERS row with what is expected. It also calls Receipts::takeNumber directly, on two
 * connections at once, to show that no two calls get the same number. ReceiptLayoutTest needs no
 * database: it hands a Receipt built in memory to receiptLines. Expected lines are spelled out
 * with blanks, since the columns rest on a fixed-width font.
 */
#include "support/apptest.h"
#include "support/testdb.h"

#include "payments/frmVERPROPST.h"
#include "payments/receipt.h"

#include "forms/printstep.h"

#include "platform/database.h"
#include "platform/printer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <set>
#include <thread>

namespace {

// On a fixed-width page five leading blanks put a text at column 6, and forty-two put it at column
// 43.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString at6(const QString &text) { return blanks(5) + text; }
QString at43(const QString &text) { return blanks(42) + text; }

// The printed lines of one recorded copy, line 1 first, rebuilt from the drawing positions; lines
// with nothing drawn are empty.
QStringList printedLines(const platform::PrintRecording &rec)
{
    // A throwaway printer gives the height of one line, which turns a drawing position into a line
    // number. Its font and size must be those the receipt prints in, or the division below would
    // give wrong lines.
    platform::Printer probe = platform::Printer::recording(std::make_shared<platform::PrintRecording>());
    probe.setFontName(QStringLiteral("Courier New"));
    probe.setFontSize(12);
    const double height = probe.textHeight();
    QStringList lines;
    for (const auto &t : rec.texts) {
        // Every text has to start at the left edge. Indentation is part of the string, so the
        // length of a line is also the column it ends in.
        EXPECT_EQ(t.x, 0.0);
        EXPECT_EQ(t.fontName, QStringLiteral("Courier New"));
        EXPECT_EQ(t.fontSize, 12.0);
        // Rounding absorbs small floating-point differences: a y of 10 heights gives index 10, the
        // eleventh line. The list grows to reach that index, and a second text at the same height
        // would replace the first.
        const int index = qRound(t.y / height);
        while (lines.size() <= index)
            lines << QString();
        lines[index] = t.text;
    }
    return lines;
}

// Owner 00001 BIANCHI holds unit 0001 of ROSSI; he pays also on unit 0005 of VERDI, which he no longer
// holds. The receipt book stands at 123.
class ReceiptTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The blanks around the title and after the city must not reach the page: the copies are
        // expected to show "SIG.RA" and "20100 MILANO".
        db().exec(QStringLiteral("UPDATE ANPERS SET APE_TITOLO = ' SIG.RA ', APE_INDIRIZB = 'PRESSO ROSSI',"
                                 " APE_INDIRIZA = 'VIA ROMA 1', APE_CAP = '20100', APE_CITTA = 'MILANO '"
                                 " WHERE APE_CODPER = '00001'"));
        db().exec(QStringLiteral("UPDATE TBVERS SET TBV_CTVER = '123', TBV_CITTA = 'MILANO', TBV_MEMO = NULL"));
        // Unit 0005 is entered before 0001, and the row without a due date before the dated one,
        // yet the copy lists both pairs the other way round, so the order on paper is not the
        // order of entry. The amounts 10 + 1234.5 + 5 make the 1.249,50 of input().
        confirmed("0005", "rata 1 VERDI", "2026-03-31", 10);
        confirmed("0001", "CONGUAGLIO RISCALDAMENTO ANNO 2025", {}, 1234.5);
        confirmed("0001", "rata 2", "2026-01-31", 5);
        confirmed("0001", "rata 3", "2026-05-31", 0);  // not confirmed: not listed
    }

    // Adds one row to TMPVERS. The cause code is the first six characters of the description, so
    // descriptions must differ there to be separate causes. An empty due date is stored as Null.
    // Condominium 001 is written for unit 0005 too, and the receipt still prints that unit under
    // VERDI, so the heading does not follow ACO_CODCON.
    void confirmed(const QString &unit, const QString &cause, const QString &due, double amount)
    {
        estate().row("TMPVERS", {{"ASU_CODSUP", ""}, {"ACO_CODCON", "001"}, {"AGE_CODGES", "0001"},
                                 {"ACA_CODCAU", cause.left(6)}, {"ACA_DESCR", cause},
                                 {"ARI_DTSCAD", due.isEmpty() ? QVariant() : QVariant(due)}, {"ARI_CODINT", unit},
                                 {"APE_CODPER", "00001"}, {"CONFERMATO", amount}});
    }

    static ReceiptInput input()
    {
        ReceiptInput in;
        in.owner = "00001";
        in.paymentDate = "15/03/2026";
        // The total is text, already formatted; the receipt prints it as given and does not add up
        // the rows.
        in.total = "1.249,50";
        return in;
    }

    // "counter|place|memo" of the receipt book, "~" for Null.
    QString book()
    {
        return rows("SELECT TBV_CTVER, IFNULL(TBV_CITTA, '~'), IFNULL(TBV_MEMO, '~') FROM TBVERS").join(";");
    }
};

TEST_F(ReceiptTest, CopiesBearOneNumberTakenOnceAndListEveryConfirmedUnit)
{
    // The capture has to exist before the click, so that each print ends up in it as a recording.
    platform::PrinterCapture capture;
    frmVERPROPST window(db(), input());
    auto *memo = window.findChild<QPlainTextEdit *>("txtFields(0)");
    auto *place = window.findChild<QLineEdit *>("Text1");
    ASSERT_TRUE(memo && place);
    EXPECT_EQ(place->text(), "MILANO");
    // Memo and place both hold an apostrophe, which must survive the write to the database. The
    // line break of the memo is stored as CR LF.
    memo->setPlainText("Grazie\nL'amministratore");
    place->setText(" Sant'Angelo ");
    click(&window, "Cmd_sta");
    // The book keeps the place with its outer blanks, while the printed copy below shows it
    // trimmed.
    EXPECT_EQ(book(), "124| Sant'Angelo |Grazie\r\nL'amministratore");
    EXPECT_EQ(window.findChild<QPushButton *>("Cmd_esci")->text(), "&Esci");
    // The second press reuses the number already taken but reads the place field again, so the
    // book ends at 124 with LODI.
    place->setText("LODI");
    click(&window, "Cmd_sta");
    click(&window, "Cmd_esci");

    ASSERT_EQ(capture.recordings().size(), 2u);
    // A row is 5 blanks, the cause padded to 30, one blank, a date of 10 and the amount
    // right-aligned in 15: 5 + 30 + 1 + 10 + 15 = 61 characters.
    const QString row2 = at6("rata 2" + blanks(24) + " 31/01/2026" + blanks(11) + "5,00");
    const QStringList first = printedLines(*capture.recordings()[0]);
    const QStringList expected = {
        "", "", "", "", "", "", "", "", "", "",
        at43("SIG.RA"), at43("BIANCHI ANNA"), at43("PRESSO ROSSI"), at43("VIA ROMA 1"), at43("20100 MILANO"),
        "", at6("Sant'Angelo, 15/03/2026"), "", at6("Ricevuta N. 124"), "", "",
        at6("Ricevo la somma di Euro 1.249,50"), "", at6("per le seguenti unità immobiliari:"),
        "", "", at6("ROSSI A APPARTAMENTO 0001"),
        row2,
        at6("CONGUAGLIO RISCALDAMENTO ANNO ") + " " + blanks(7) + "1.234,50",  // no due date: ends in 51
        "", at6("VERDI UNICA APPARTAMENTO 0005"),
        at6("rata 1 VERDI" + blanks(18) + " 31/03/2026" + blanks(10) + "10,00"),
        "", at6("Totale versato" + blanks(22) + "Euro " + blanks(7) + "1.249,50"), "",
        at6("Esente bollo ai sensi della legge 29/12/1990 n. 405 art. 7"), "",
        at6("Grazie"), at6("L'amministratore")};
    EXPECT_EQ(first, expected);
    // Dated rows and the total line end in the same column, 61. The long cause is cut to 30
    // characters, and its missing date is not replaced by blanks, so the amount on that row moves
    // 10 columns to the left.
    EXPECT_EQ(first[27].size(), 61);
    EXPECT_EQ(first[28].size(), 51);
    EXPECT_EQ(first[33].size(), 61);
    EXPECT_EQ(capture.recordings()[0]->documents, 1);

    // The second copy: same number, the place typed since.
    const QStringList second = printedLines(*capture.recordings()[1]);
    ASSERT_GT(second.size(), 18);
    EXPECT_EQ(second[16], at6("LODI, 15/03/2026"));
    EXPECT_EQ(second[18], at6("Ricevuta N. 124"));
    EXPECT_EQ(book(), "124|LODI|Grazie\r\nL'amministratore");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ReceiptTest, ClosingWithoutPrintingTakesNoNumberAndKeepsOnlyTheMemo)
{
    platform::PrinterCapture capture;
    // Both ways out, the exit button and the title bar, store the memo and drop the place typed.
    // The second pass also finds the counter still at 123.
    for (bool titleBar : {false, true}) {
        frmVERPROPST window(db(), input());
        window.show();
        window.findChild<QPlainTextEdit *>("txtFields(0)")->setPlainText(titleBar ? "chiuso" : "no");
        window.findChild<QLineEdit *>("Text1")->setText("PAVIA");
        if (titleBar)
            window.close();
        else
            click(&window, "Cmd_esci");
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(book(), titleBar ? "123|MILANO|chiuso" : "123|MILANO|no");
    }
    EXPECT_TRUE(capture.recordings().empty());
}

TEST_F(ReceiptTest, WithoutAPlaceTheDateStandsAlone)
{
    platform::PrinterCapture capture;
    frmVERPROPST window(db(), input());
    window.findChild<QLineEdit *>("Text1")->setText("  ");
    // A place made of blanks counts as empty: the comma goes with it and the date keeps its line.
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.recordings().size(), 1u);
    EXPECT_EQ(printedLines(*capture.last()).value(16), at6("15/03/2026"));
}

TEST_F(ReceiptTest, TabLeavesTheMemoForThePlace)
{
    frmVERPROPST window(db(), input());
    window.show();
    // Focus belongs to the active window, so without this call focusWidget() might not report the
    // field that Tab reached.
    QApplication::setActiveWindow(&window);
    auto *memo = window.findChild<QPlainTextEdit *>("txtFields(0)");
    memo->setFocus();
    QTest::keyClicks(memo, "Grazie");
    QTest::keyClick(memo, Qt::Key_Tab);
    // A QPlainTextEdit takes Tab as a character by default, so the unchanged text matters as much
    // as the new focus.
    EXPECT_EQ(memo->toPlainText(), "Grazie");
    EXPECT_EQ(QApplication::focusWidget(), window.findChild<QLineEdit *>("Text1"));
}

TEST_F(ReceiptTest, TitleBarCloseAfterPrintingKeepsTheNumberTakenAndTheMemo)
{
    platform::PrinterCapture capture;
    frmVERPROPST window(db(), input());
    window.show();
    window.findChild<QLineEdit *>("Text1")->setText("PAVIA");
    click(&window, "Cmd_sta");
    // These are edits made after printing. Closing writes the new memo, but the place stays the
    // one printed, PAVIA and not COMO.
    window.findChild<QPlainTextEdit *>("txtFields(0)")->setPlainText("dopo");
    window.findChild<QLineEdit *>("Text1")->setText("COMO");
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(book(), "124|PAVIA|dopo");

    // The next receipt takes the next number.
    frmVERPROPST next(db(), input());
    click(&next, "Cmd_sta");
    ASSERT_EQ(capture.recordings().size(), 2u);
    EXPECT_EQ(printedLines(*capture.last()).value(18), at6("Ricevuta N. 125"));
}

TEST_F(ReceiptTest, AMissingRowOrEmptyCounterCountsFromZero)
{
    struct Case {
        const char *setUp;
        const char *taken;
    } cases[] = {
        {"DELETE FROM TBVERS", "1"},
        {"UPDATE TBVERS SET TBV_CTVER = NULL", "1"},
        {"UPDATE TBVERS SET TBV_CTVER = '0099'", "100"},
    };
    // The cases depend on their order: after the first deletes the row, takeNumber puts one back,
    // and the two updates need it. '0099' gives 100, so the counter is read as a number and
    // written without leading zeros.
    for (const auto &c : cases) {
        db().exec(QString::fromLatin1(c.setUp));
        EXPECT_EQ(Receipts::takeNumber(db()), c.taken) << c.setUp;
        EXPECT_EQ(rows("SELECT TBV_CTVER FROM TBVERS"), QStringList{c.taken}) << c.setUp;
    }
    db().exec("DELETE FROM TBVERS");
    // Storing into an empty table also creates the row, with counter 0, so no number counts as
    // taken.
    Receipts::storePlaceAndMemo(db(), "BRA", "x");
    EXPECT_EQ(book(), "0|BRA|x");
}

TEST_F(ReceiptTest, TwoConnectionsTakingReceiptsGetDistinctNumbers)
{
    constexpr int kEach = 40;
    const QString path = dataFolder() + "/stabiarc.mdb";
    std::vector<QString> taken[2];
    std::atomic<int> failures = 0;
    // Each thread has its own connection and its own vector, so the two meet only in the database
    // and the atomic count. An exception leaving a thread function would end the program, so it is
    // counted here and checked after the joins.
    auto takeMany = [&](std::vector<QString> &out) {
        try {
            platform::Database conn;
            conn.open(path, TestDb::kKey);
            conn.setBusyPrompt({});
            for (int i = 0; i < kEach; ++i)
                out.push_back(Receipts::takeNumber(conn));
        } catch (const std::exception &) {
            ++failures;
        }
    };
    std::thread a(takeMany, std::ref(taken[0]));
    std::thread b(takeMany, std::ref(taken[1]));
    a.join();
    b.join();

    EXPECT_EQ(failures, 0);
    std::set<QString> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    // Eighty distinct values rule out duplicates. The final counter, 123 + 80 = 203, shows that no
    // number was skipped either.
    EXPECT_EQ(all.size(), size_t(2 * kEach));
    EXPECT_EQ(value("SELECT TBV_CTVER FROM TBVERS").toString(), QString::number(123 + 2 * kEach));
}

// While one workstation's print holds the counter, another's waits for it and, past the wait, fails
// without a number; printed afterwards it gets the next one.
TEST_F(ReceiptTest, TwoWorkstationsPrintingAtOnceNeverShareANumber)
{
    platform::PrinterCapture capture;
    platform::Database other;
    other.open(dataFolder() + "/stabiarc.mdb", TestDb::kKey);
    // The second print runs inside the callback of the first, on the same thread, so the first
    // cannot go on until the second gives up. A short wait keeps that brief.
    other.setBusyTimeout(50);
    other.setBusyPrompt({});
    auto printOn = [](platform::Database &db, QString &number) {
        DirectPrint print;
        print.source = QStringLiteral("Cmd_sta_Click");
        print.db = &db;
        return printDirect(print, [&](platform::Printer &printer) -> std::optional<Refusal> {
            // The number is assigned once takeNumber has returned, so an attempt that fails there
            // leaves the string empty.
            number = Receipts::takeNumber(db);
            printer.printLine(number);
            return std::nullopt;
        });
    };
    QString first, meanwhile, after;
    // Starts as the outcome that is not expected, so the check below fails if the nested print
    // never runs.
    PrintOutcome waiting = PrintOutcome::Printed;
    DirectPrint print;
    print.db = &db();
    EXPECT_EQ(printDirect(print,
                          [&](platform::Printer &printer) -> std::optional<Refusal> {
                              first = Receipts::takeNumber(db());
                              waiting = printOn(other, meanwhile);
                              printer.printLine(first);
                              return std::nullopt;
                          }),
              PrintOutcome::Printed);
    EXPECT_EQ(first, "124");
    EXPECT_EQ(waiting, PrintOutcome::Failed);
    EXPECT_TRUE(meanwhile.isEmpty());
    // The outer print has returned and let go of the counter. The failed attempt used up nothing,
    // so this one gets 125.
    EXPECT_EQ(printOn(other, after), PrintOutcome::Printed);
    EXPECT_EQ(after, "125");
    EXPECT_EQ(value("SELECT TBV_CTVER FROM TBVERS").toString(), "125");
}

// The layout alone, for the cases that change its shape.
class ReceiptLayoutTest : public ::testing::Test {
protected:
    // Builds a receipt with the same rows under each unit. The total stays 30,00 whatever the rows
    // add up to, so the layout must print the total it is given. The empty owner field is an
    // address line left blank.
    static Receipt receipt(int units, int rowsEach, const QString &memo, bool reduced)
    {
        Receipt r;
        r.input.owner = "00001";
        r.input.paymentDate = "15/03/2026";
        r.input.total = "30,00";
        r.input.reduced = reduced;
        r.owner = {"SIG.", "BIANCHI", "ANNA", "", "VIA ROMA 1", "20100", "MILANO"};
        for (int u = 0; u < units; ++u) {
            ReceiptUnit unit{QString::number(u), "ROSSI", "A", "INT " + QString::number(u), {}};
            for (int i = 0; i < rowsEach; ++i)
                unit.rows.push_back({"rata", QDate(2026, 3, 31), 10});
            r.units.push_back(unit);
        }
        r.number = "124";
        r.place = "MILANO";
        r.memo = memo;
        return r;
    }
};

TEST_F(ReceiptLayoutTest, ShortSecondCopyOnlyWhenListingAndMemoAreShort)
{
    // The short copy has number, place and date on one line. The full copy puts them on separate
    // lines, so this text is found only where a short copy begins.
    const QString shortCopy = at6("Ricevuta N. 124" + blanks(20) + "MILANO, 15/03/2026");
    struct Case {
        int units, rowsEach;
        QString memo;
        bool reduced;
        int startsOn;  // 0: no short copy
    } cases[] = {
        {2, 1, "Grazie", true, 46},
        {2, 1, "Grazie\r\n", true, 47},  // a memo ending with a line break has one more, empty, line
        {1, 2, "", true, 44},
        {2, 1, "Grazie", false, 0},
        {3, 1, "", true, 0},             // listing count 6
        {2, 1, "a\r\nb\r\nc", true, 0},  // three memo lines
    };
    for (const auto &c : cases) {
        const QStringList lines = receiptLines(receipt(c.units, c.rowsEach, c.memo, c.reduced));
        // indexOf gives -1 for a text not found, so adding 1 turns a miss into 0 and a hit into a
        // line number counted from 1.
        const qsizetype at = lines.indexOf(shortCopy);
        EXPECT_EQ(at + 1, c.startsOn) << c.units << "x" << c.rowsEach << " " << c.memo.toStdString();
    }

    // The short copy: the listing again, the total, the owner's block; no sum line, exemption or memo.
    const QStringList lines = receiptLines(receipt(2, 1, "Grazie", true));
    const QStringList tail = lines.mid(45);
    const QString row = at6("rata" + blanks(26) + " 31/03/2026" + blanks(10) + "10,00");
    EXPECT_EQ(tail, QStringList({shortCopy, "", "", at6("ROSSI A INT 0"), row, "", at6("ROSSI A INT 1"), row, "",
                                 at6("Totale versato" + blanks(22) + "Euro " + blanks(10) + "30,00"), "",
                                 at43("SIG."), at43("BIANCHI ANNA"), at43(""), at43("VIA ROMA 1"),
                                 at43("20100 MILANO")}));
}

TEST_F(ReceiptLayoutTest, LireWordingAndTotalsLongerThanTheColumn)
{
    Receipt r = receipt(1, 1, "", false);
    // Lire changes the wording and the number format but converts nothing here: 19363 comes out as
    // 19.363. The total has 17 characters and stands whole in the sentence, unlike in the total
    // line.
    r.input.lire = true;
    r.input.total = "1.123.456.789.012";
    r.units[0].rows[0].amount = 19363;
    const QStringList lines = receiptLines(r);
    EXPECT_EQ(lines[21], at6("Ricevo la somma di Lire 1.123.456.789.012"));
    EXPECT_EQ(lines[27], at6("rata" + blanks(26) + " 31/03/2026" + blanks(9) + "19.363"));
    // The total line keeps the rightmost 15 characters.
    EXPECT_EQ(lines[29], at6("Totale versato" + blanks(22) + "Lire " + "123.456.789.012"));
}

}  // namespace
