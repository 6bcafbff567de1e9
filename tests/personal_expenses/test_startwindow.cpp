/*
 * Tests the window where a movement number is typed and either allocated or previewed. The number
 * first passes through StartChecks, which returns a refusal or lets it go on; the window then
 * shows notes and questions, and opens the selection window or prints. Message boxes are answered
 * from a queue filled beforehand, and modal windows by a handler set before the click. Several
 * tests also count the rows of ANSPERS, since a refusal must leave earlier allocations untouched.
 */
#include "expensefixture.h"

#include "personal_expenses/expensedata.h"
#include "personal_expenses/frmRIPMOV01.h"

#include "platform/report.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class StartWindow : public ExpenseTest {};

TEST_F(StartWindow, ChecksTheMovementInOrder)
{
    // One year lacks its start and the other its end, so that each gives its own message.
    estate()
        .year("0002", "001", "", "SENZA INIZIO", {}, "2026-12-31")
        .year("0003", "001", "", "SENZA FINE", "2026-01-01");
    addMovement("2", 10, {{"AMO_RIP", "Z"}});
    addMovement("3", 10, {{"AMO_CONTO", "ZZ"}});
    addMovement("4", 10, {{"AMO_CODGES", "0002"}});
    addMovement("5", 10, {{"AMO_CODGES", "0003"}});
    // The four dates straddle the limits of the year 2026 widened by 365 days: 2025-01-01 and
    // 2027-12-31 pass, while the day before the first and the day after the second are refused.
    addMovement("6", 10, {{"AMO_DTMOV", "2024-12-31"}});
    addMovement("7", 10, {{"AMO_DTMOV", "2025-01-01"}});
    addMovement("8", 10, {{"AMO_DTMOV", "2027-12-31"}});
    addMovement("9", 10, {{"AMO_DTMOV", "2028-01-01"}});
    // No year 0099 is set up here. Such a movement is reported as if it did not exist.
    addMovement("10", 10, {{"AMO_CODGES", "0099"}});
    addMovement("0012", 10, {{"AMO_CONTO", "$"}});
    const QString outOfYear = "Data movimento fuori gestione di oltre un anno!\r\n"
                              "Modificare data movimento od ampliare il periodo di inizio e fine gestione.";
    // An empty refusal means the movement may be allocated. The odd texts probe the
    // seven-character key: "'or 1--" fills it exactly and "12345678" is too long, and both must
    // simply find nothing.
    struct Case {
        const char *typed;
        QString refusal;
    } cases[] = {
        {"", StartChecks::kNoNumber},
        {"  ", StartChecks::kNoNumber},
        {"99", StartChecks::kNoMovement},
        {"'or 1--", StartChecks::kNoMovement},
        {"12345678", StartChecks::kNoMovement},
        {"-1", StartChecks::kNoMovement},
        {"2", StartChecks::kNotSubject},
        {"3", StartChecks::kNotSubject},
        {"12", StartChecks::kNoMovement},  // "0012" is another number
        {"0012", StartChecks::kNotSubject},
        {"4", "Inserire data inizio gestione!"},
        {"5", "Inserire data fine gestione!"},
        {"6", outOfYear},
        {"7", {}},
        {"8", {}},
        {"9", outOfYear},
        {"10", StartChecks::kNoMovement},
        {"1", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf(StartChecks::forAllocation(db(), c.typed).refusal), c.refusal) << c.typed;
    // The preview does not look at the year.
    EXPECT_FALSE(StartChecks::forPreview(db(), "4").refusal);
    // The account is still checked for a preview: movement 3 has one that is not subject to
    // allocation.
    EXPECT_EQ(messageOf(StartChecks::forPreview(db(), "3").refusal), StartChecks::kNotSubject);
}

TEST_F(StartWindow, AClosedYearIsNotedAndTheSelectionOpens)
{
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1");
    frmRIPMOV01 window(db());
    window.number()->setText("1");
    bool opened = false;
    // Closes the selection as soon as it opens; without this the click would wait on the modal
    // window.
    onNextModal("frmRIPMOV03", [&](QWidget *selection) {
        opened = true;
        selection->close();
    });
    click(&window, "Cmd_rip");
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxes.texts(), QStringList{StartChecks::kClosed});
    // A closed year gives a note and not a refusal, hence the information icon and the selection
    // opening all the same.
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Information);
}

TEST_F(StartWindow, AnEarlierAllocationGoesOnlyAfterTwoYes)
{
    db().exec("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('      1', '0001', 100)");
    // A row of another movement, there to show that the deletion touches movement 1 alone.
    db().exec("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('      2', '0001', 5)");
    frmRIPMOV01 window(db());
    using platform::Answer;
    // A No to either question must keep both rows. The window also empties the number, so it is
    // typed again in each round.
    for (const std::vector<Answer> &answers : {std::vector<Answer>{Answer::No}, {Answer::Yes, Answer::No}}) {
        for (Answer a : answers)
            boxes.answer(a);
        window.number()->setText("1");
        click(&window, "Cmd_rip");
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 2);
        EXPECT_TRUE(window.number()->text().isEmpty());
    }
    // Forgets the texts of the two refused rounds, so that the list checked below holds only the
    // last one.
    boxes.clear();
    boxes.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    window.number()->setText("1");
    bool opened = false;
    onNextModal("frmRIPMOV03", [&](QWidget *selection) {
        opened = true;
        selection->close();
    });
    click(&window, "Cmd_rip");
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxes.texts(), QStringList({StartChecks::kAgain, StartChecks::kCancelAgain}));
    // The earlier rows are gone even though the selection was closed without allocating anything:
    // they are deleted on the second Yes, not when a new allocation is made.
    EXPECT_EQ(rows("SELECT ASS_CODMOV FROM ANSPERS"), QStringList{"      2"});
}

TEST_F(StartWindow, PastedTextNeverReachesTheExpenses)
{
    db().exec("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('      1', '0001', 100)");
    frmRIPMOV01 window(db());
    // setText puts the text in without any key press, so the digit filter tested below does not
    // apply. The two queued Yes answers would agree to a deletion if the window asked, but only
    // the refusal appears.
    window.number()->setText("'or 1--");
    boxes.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    click(&window, "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList{StartChecks::kNoMovement});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 1);

    // Typed keys other than digits are dropped.
    window.number()->clear();
    // The focus is set before typing because entering the field empties it.
    window.number()->setFocus();
    QTest::keyClicks(window.number(), "1a 2,3");
    EXPECT_EQ(window.number()->text(), "123");
}

// The number is emptied as the user enters it, not as the focus comes back from a message box, a menu or another
// window: there it is as the user left it.
TEST_F(StartWindow, TheNumberIsEmptiedOnEntryOnly)
{
    frmRIPMOV01 window(db());
    const struct {
        Qt::FocusReason reason;
        const char *left;
    } cases[] = {
        {Qt::TabFocusReason, ""},          {Qt::BacktabFocusReason, ""},  {Qt::MouseFocusReason, ""},
        {Qt::ActiveWindowFocusReason, "5"}, {Qt::PopupFocusReason, "5"}, {Qt::MenuBarFocusReason, "5"},
    };
    for (const auto &c : cases) {
        window.number()->setText("5");
        // The event is sent straight to the field, which allows each focus reason to be tried
        // without moving the real focus. sendEvent returns only after the field has handled it.
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(window.number(), &in);
        EXPECT_EQ(window.number()->text(), QLatin1String(c.left)) << c.reason;
    }
}

TEST_F(StartWindow, PreviewNeedsRowsAndShowsTheSameRowsInEitherCurrency)
{
    frmRIPMOV01 window(db());
    window.number()->setText("1");
    // With no expense rows the preview is refused, and unlike a declined allocation it leaves the
    // number in place.
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{StartChecks::kNotYet});
    EXPECT_EQ(window.number()->text(), "1");

    // Unit 0002 is inserted before 0001, so the expected lines also show that the print sorts by
    // unit.
    db().exec("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, "
              "ASS_DAAV, ASS_CODPER) VALUES ('001', '0001', '      1', '0002', '10', '001', 60, 'D', '00002'), "
              "('001', '0001', '      1', '0001', '10', '001', 40, 'D', '00001')");
    platform::ReportCapture capture;
    // The first button selects the E template and the second the L one, in the order the captured
    // prints are checked.
    for (const char *currency : {"OptionEL(0)", "OptionEL(1)"}) {
        window.findChild<QRadioButton *>(currency)->setChecked(true);
        window.number()->setText("1");
        click(&window, "Cmd_sta");
    }
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stRipmov04E.RPT"));
    EXPECT_TRUE(capture.shown()[1].templatePath.endsWith("/stampe/stRipmov04L.RPT"));
    EXPECT_EQ(capture.shown()[0].title, "Stampa ripartizione movimento");
    QStringList lines[2];
    for (int i = 0; i < 2; ++i)
        for (const auto &line : capture.shown()[i].report.linesOf(platform::ReportLine::Kind::Detail))
            lines[i] << line.texts().mid(0, 4).join('|');
    EXPECT_EQ(lines[0], QStringList({"A|INT 0001|BIANCHI|ANNA", "A|INT 0002|NERI|LUCA"}));
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
