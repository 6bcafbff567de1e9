/*
 * Drives the accounting register window through its controls and checks the period it proposes,
 * the register it prints and what the update writes. The steps depend on each other: a choice
 * fills the panel, "Cmd_vis" prints and enables "Cmd_aggiorna", and the update stores the printed
 * numbers in ANMOVIME and the new last number and date in ANCONDO, then disables itself. A change
 * of choice in between takes the update away again. Most tests capture the report; the queue test
 * goes through the real preview to a CUPS server.
 */
#include "register/frmREGCON.h"
#include "registerestate.h"

#include "support/cupsserver.h"
#include "support/datecases.h"

#include "platform/report.h"
#include "platform/reportpreview.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using platform::Answer;

class RegisterWindowTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // ROSSI as the upgrade left it; VERDI added after it, without a last register.
        db().exec("UPDATE ANCONDO SET ACO_UNRC = 40, ACO_UGRC = '2012-12-31' WHERE ACO_CODCON = '001'");
        db().exec("UPDATE ANSUPER SET ASU_UNRC = 3, ASU_UGRC = '2026-06-30'");
        // Two movements of the same day, the higher code inserted first: the register must number
        // 9 before 17, by code within the date and not by insertion.
        movement(17, "0001", "2013-01-05", "101", "D", 10);
        movement(9, "0001", "2013-01-05", "110", "A", 20);
        window = std::make_unique<frmREGCON>(db());
    }
    void TearDown() override
    {
        window.reset();
        RegisterTest::TearDown();
    }

    QLineEdit *field(const QString &name) { return window->findChild<QLineEdit *>(name); }
    QString text(const QString &name) { return field(name)->displayText(); }
    // In order: last register's date, start and end of the proposed period, last number.
    // displayText keeps the mask, so an empty date reads "__/__/____" and not "".
    QStringList panel()
    {
        return {text("MaskEdFields(2)"), text("MaskEdFields(0)"), text("MaskEdFields(1)"), text("Text1")};
    }
    bool updateEnabled() { return window->findChild<QPushButton *>("Cmd_aggiorna")->isEnabled(); }
    bool option(int n) { return window->findChild<QRadioButton *>(QStringLiteral("Option%1").arg(n))->isChecked(); }
    // The index is -1 when nothing is chosen in that list.
    int chosen(int list) { return window->findChild<QComboBox *>(QStringLiteral("Combokey(%1)").arg(list))->currentIndex(); }

    std::unique_ptr<frmREGCON> window;
};

TEST_F(RegisterWindowTest, AChoiceProposesThePeriodAfterTheLastRegister)
{
    EXPECT_FALSE(updateEnabled());
    EXPECT_EQ(panel(), (QStringList{"__/__/____", "__/__/____", "__/__/____", ""}));

    choose(window.get(), "Combokey(0)", 0);  // ROSSI
    // The period starts the day after the last register and ends 29 days later, thirty days
    // counting both ends: 31/12/2012 gives 01/01/2013 to 30/01/2013.
    EXPECT_EQ(panel(), (QStringList{"31/12/2012", "01/01/2013", "30/01/2013", "40"}));

    choose(window.get(), "Combokey(1)", 0);  // GRANDE: its option, its own register, the condominium let go
    EXPECT_TRUE(option(2));
    EXPECT_EQ(chosen(1), 0);
    EXPECT_EQ(chosen(0), -1);
    EXPECT_EQ(panel(), (QStringList{"30/06/2026", "01/07/2026", "30/07/2026", "3"}));

    choose(window.get(), "Combokey(0)", 1);  // VERDI has no last register yet: empty dates, no message
    EXPECT_TRUE(option(1));
    EXPECT_EQ(chosen(1), -1);
    EXPECT_EQ(panel(), (QStringList{"__/__/____", "__/__/____", "__/__/____", "0"}));
    EXPECT_TRUE(boxes.texts().isEmpty());

    click(window.get(), "Option2");  // the reset empties the panel and the lists
    EXPECT_EQ(chosen(0), -1);
    EXPECT_EQ(panel(), (QStringList{"__/__/____", "__/__/____", "__/__/____", ""}));
}

// A shared queue tells the register's job from the movement prints' by its own title.
TEST_F(RegisterWindowTest, TheRegisterReachesTheQueueUnderItsOwnTitle)
{
    CupsServer server;
    CupsServer::requireRunning(server);
    choose(window.get(), "Combokey(0)", 0);
    click(window.get(), "Cmd_vis");
    auto *preview = window->findChild<platform::ReportPreview *>();
    // The preview is looked up as a child of the window. If the print was refused there is none,
    // and the message boxes shown are the quickest explanation.
    ASSERT_NE(preview, nullptr) << boxes.texts().join('\n').toStdString();
    // Set before the click: the print dialog is modal, so the click wouldn't return until
    // something accepts it.
    onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    preview->findChild<QPushButton *>(QStringLiteral("Cmd_stampa"))->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    const std::vector<CupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Registro contabilità");
    EXPECT_EQ(jobs[0].pages(), 1);
}

TEST_F(RegisterWindowTest, PrintsThenUpdatesWhatThePrintNumbered)
{
    platform::ReportCapture capture;
    click(window.get(), "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare Supercondominio o Condominio!"});

    choose(window.get(), "Combokey(0)", 0);
    // The emptied number becomes 0 when printing, so the numbering starts at 1 instead of
    // following the proposed 40.
    field("Text1")->setText("");
    boxes.clear();
    click(window.get(), "Cmd_vis");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(text("Text1"), "0");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stRegconBE.RPT"));
    // The title of the report and the name of its print job are separate values; only the second
    // is the register's own.
    EXPECT_EQ(capture.shown()[0].title, "Stampa movimenti");
    EXPECT_EQ(capture.shown()[0].jobName, "Registro contabilità");
    QStringList printed;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        printed << QStringList{line.texts()[0].trimmed(), line.texts()[1].trimmed(), line.texts()[2].trimmed()}.join('|');
    EXPECT_EQ(printed, (QStringList{"1|05/01/2013|9", "2|05/01/2013|17"}));
    EXPECT_TRUE(updateEnabled());

    // No writes nothing and leaves the button enabled.
    boxes.answer(Answer::No);
    click(window.get(), "Cmd_aggiorna");
    EXPECT_TRUE(updateEnabled());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_NRC IS NOT NULL").toInt(), 0);

    // A last date that is no date is refused before anything is written.
    field("MaskEdFields(2)")->setText("31/02/2013");
    boxes.clear();
    click(window.get(), "Cmd_aggiorna");
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_NRC IS NOT NULL").toInt(), 0);

    // A day later than the proposed end, 30/01/2013, so the date stored in ANCONDO can only come
    // from this box.
    field("MaskEdFields(2)")->setText("31/01/2013");
    boxes.clear();
    boxes.answer(Answer::Yes);
    click(window.get(), "Cmd_aggiorna");
    EXPECT_EQ(boxes.texts(), (QStringList{"Vuoi aggiornare i movimenti con i numeri registro contabilità?",
                                          "Dati aggiornati!"}));
    // The first box is the question, the second the outcome.
    EXPECT_EQ(boxes.shown()[1].icon, platform::Icon::Information);
    EXPECT_FALSE(updateEnabled());
    // Codes are stored as text, padded with blanks to seven characters; the numbers are those of
    // the printed lines.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_NRC FROM ANMOVIME ORDER BY AMO_NRC"),
              (QStringList{"      9|1", "     17|2"}));
    // The last number goes from 40 to 2: it started from the 0 printed with and rose by two
    // movements.
    EXPECT_EQ(rows("SELECT ACO_UNRC, ACO_UGRC FROM ANCONDO WHERE ACO_CODCON = '001'"), QStringList{"2|2013-01-31"});
}

// Every date of the table as the last date, "Aggiorna" pressed from inside the box: a date that is none is
// refused before a movement is numbered; a date is written as the register's last date (the printed
// register is written once, by the first date of the table).
TEST_F(RegisterWindowTest, EveryDateOfTheTableMeetsTheUpdate)
{
    platform::ReportCapture capture;
    choose(window.get(), "Combokey(0)", 0);
    click(window.get(), "Cmd_vis");
    ASSERT_TRUE(updateEnabled());
    bool written = false;
    // The order matters: once a valid date is written the movements have their numbers, and the
    // check that none is numbered could no longer hold for a refused date.
    for (const DateCase &c : dateCasesRefusedFirst()) {
        // The successful update has disabled the button, so later valid dates would have nothing
        // to press.
        if (c.kind == DateCase::Valid && written)
            continue;
        SCOPED_TRACE(c.typed.toStdString());
        field("MaskEdFields(2)")->setText(c.typed);
        boxes.clear();
        // Only a valid date gets as far as the question. A refused one shows its single message
        // and stops, so no answer is prepared for it.
        if (c.kind == DateCase::Valid)
            boxes.answer(Answer::Yes);
        click(window.get(), "Cmd_aggiorna");
        if (c.kind == DateCase::Valid) {
            written = true;
            EXPECT_EQ(boxes.texts().last(), "Dati aggiornati!");
            EXPECT_EQ(value("SELECT ACO_UGRC FROM ANCONDO WHERE ACO_CODCON = '001'").toDate(), c.date);
        } else {
            // A date that doesn't exist gets the bad-date message; the remaining kind is asked for
            // a last date instead.
            EXPECT_EQ(boxes.texts(), QStringList{c.kind == DateCase::Bad ? kBadDate : QStringLiteral("Selezionare ultima data!")});
            EXPECT_EQ(value("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_NRC IS NOT NULL").toInt(), 0);
            EXPECT_EQ(value("SELECT ACO_UGRC FROM ANCONDO WHERE ACO_CODCON = '001'").toString(), "2012-12-31");
        }
    }
    // Guards the loop itself: without a valid date in the table the writing branch would never
    // have been tested.
    EXPECT_TRUE(written);
}

TEST_F(RegisterWindowTest, AnyChangeOfChoiceDisablesTheUpdate)
{
    platform::ReportCapture capture;
    // Each change must disable the update by itself, or the numbers of one print could be written
    // for another choice. Clicking "Option1" counts although choosing ROSSI has already checked
    // it.
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"another condominium", [&] { choose(window.get(), "Combokey(0)", 1); }},
        {"a supercondominium", [&] { choose(window.get(), "Combokey(1)", 0); }},
        {"an option", [&] { click(window.get(), "Option1"); }},
        {"Annulla", [&] { click(window.get(), "Cmd_annulla"); }},
    };
    for (const auto &[name, change] : changes) {
        // Every round chooses and prints again, because the change before it has left the update
        // disabled.
        choose(window.get(), "Combokey(0)", 0);
        click(window.get(), "Cmd_vis");
        ASSERT_TRUE(updateEnabled()) << name;
        change();
        EXPECT_FALSE(updateEnabled()) << name;
    }
    // "Annulla" is the last change of the list, so this is the option it leaves checked.
    EXPECT_TRUE(option(1));
}

TEST_F(RegisterWindowTest, LeavingADateCompletesOrRefusesIt)
{
    QLineEdit *from = field("MaskEdFields(0)");
    // A year of two digits is completed on leaving, 26 to 2026. 31/04 is refused because April has
    // 30 days.
    typeInto(from, "05/03/26");
    EXPECT_EQ(from->displayText(), "05/03/2026");
    typeInto(from, "31/04/2026");
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
    boxes.clear();
    typeInto(field("MaskEdFields(2)"), "31/04/2026");  // the last date is checked only when it is used
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
