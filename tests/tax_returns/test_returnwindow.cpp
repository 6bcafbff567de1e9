/*
 * Tests the behaviour that return windows share, through a small subclass that records the calls
 * it gets. On printing, the base window checks the printer, the chosen agent and the year, then
 * calls gather, asks for confirmation if something was found, and only then calls prepare and
 * opens the template. The tests steer that path with the number gather returns and with the queued
 * answers of the message boxes. The current condominium and the clock are global state that must
 * be set before a window is built.
 */
#include "support/apptest.h"

#include "forms/returnwindow.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// A return window printing whatever the test says it found.
class ProbeReturnWindow : public ReturnWindow {
public:
    // One flag fills two of the window's options. The tests pass true and then find both the year
    // field and the tick box.
    ProbeReturnWindow(platform::Database &db, bool yearBox)
        : ReturnWindow(db, Years::ownerLists(),
                       {QStringLiteral("frmPROBE"), QStringLiteral("Prova"), yearBox, yearBox, false}, nullptr)
    {
    }
    // What gather reports: zero makes the window stop with its message, any of the positive
    // numbers used here leads on to the question.
    int found = 1;
    // Keeps every agent passed to gather, in order, so a test can see both whether the checks let
    // a print through and what was chosen.
    std::vector<ReturnAgent> gathered;
    int prepared = 0;

protected:
    int gather(const ReturnAgent &agent) override
    {
        gathered.push_back(agent);
        return found;
    }
    // Counts its calls because it may run only after a Yes. The query it stores is a plain list of
    // suppliers.
    void prepare(const ReturnAgent &) override
    {
        ++prepared;
        db_.setNamedQuery(QStringLiteral("QSTFORN"), QStringLiteral("SELECT * FROM ANFORN"));
    }
    QString templateName(const ReturnAgent &agent) const override
    {
        return truncatedOrNot(QStringLiteral("stFornitori"), agent.truncated);
    }
    QString printTitle() const override { return QStringLiteral("Prova"); }
};

class ReturnWindowTest : public AppTest {
protected:
    // The extra condominium and supercondominium have names the tests can look up. On the first
    // day of 2025 the proposed year must be 2024.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().condominium(QStringLiteral("012"), QStringLiteral("BIANCHI"), QString());
        estate().supercondominium(QStringLiteral("03"), QStringLiteral("PICCOLO"));
        platform::setClock(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    }
    void TearDown() override
    {
        platform::setClock({});
        AppTest::TearDown();
    }
};

// Gives -1 when the list has no such text, which as an index means no choice.
int entryNamed(QComboBox *box, const QString &text) { return box->findText(text); }

}  // namespace

TEST_F(ReturnWindowTest, LoadsTheListsChoosesTheCurrentCondominiumAndProposesLastYear)
{
    CondominioCorrente = QStringLiteral("BIANCHI");
    ProbeReturnWindow w(db(), true);
    EXPECT_EQ(w.Combokey(0)->currentText(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(w.chosenCode(), QStringLiteral("012"));
    // Only one of the two lists may hold a choice, so the supercondominiums start with none.
    EXPECT_EQ(w.Combokey(1)->currentIndex(), -1);
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("2024"));
    EXPECT_TRUE(w.Check1()->isChecked());

    // A choice in the other list empties this one and sets the chosen code.
    w.chooseSupercondominium(entryNamed(w.Combokey(1), QStringLiteral("PICCOLO")));
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w.chosenCode(), QStringLiteral("03"));
    EXPECT_TRUE(w.super());

    // Leaving with a supercondominium chosen leaves no current condominium.
    w.esci();
    EXPECT_EQ(CondominioCorrente, QString());
}

TEST_F(ReturnWindowTest, TabbingThroughAnEmptyListKeepsTheOtherListsChoice)
{
    // Empties the second list: the condominiums lose their link first, then the supercondominiums
    // are deleted.
    db().exec("UPDATE ANCONDO SET ACO_CODSUP = ''");
    db().exec("DELETE FROM ANSUPER");
    CondominioCorrente = QStringLiteral("BIANCHI");
    ProbeReturnWindow w(db(), true);
    ASSERT_EQ(w.Combokey(1)->count(), 0);
    // Focus enters and leaves without a choice. A list with nothing to choose must not clear the
    // other one as a real choice would.
    focusIn(w.Combokey(1));
    focusOut(w.Combokey(1));
    EXPECT_EQ(w.Combokey(0)->currentText(), QStringLiteral("BIANCHI"));

    platform::PrinterCapture printers;
    // With nothing found, stampa ends right after gather, which is enough to see that code 012 is
    // still the chosen one.
    w.found = 0;
    w.stampa();
    ASSERT_EQ(w.gathered.size(), 1u);
    EXPECT_EQ(w.gathered[0].code, QStringLiteral("012"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessun record selezionato.")});
}

TEST_F(ReturnWindowTest, PrintChecksInOrderThenAsksAndPreviews)
{
    CondominioCorrente = QString();
    ProbeReturnWindow w(db(), true);
    {
        // A system without printers, kept in its own block so that it is gone before the capture
        // with a printer takes over. It gives the first of the expected messages.
        platform::PrinterCapture none(0);
        w.stampa();
    }
    platform::PrinterCapture printers;
    w.stampa();
    w.chooseCondominium(entryNamed(w.Combokey(0), QStringLiteral("BIANCHI")));
    // The year box takes digits and the minus sign only, four of them.
    w.Text1()->clear();
    for (const QChar key : QStringLiteral("2a0-23")) {
        // The key code is 0, so only the text of the event can decide. Of "2a0-23" the letter is
        // refused and the last 3 is a fifth character, which leaves "20-2".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QCoreApplication::sendEvent(w.Text1(), &press);
    }
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("20-2"));
    w.stampa();
    // Together with "20-2" above, the empty text and the lone minus sign make three refused years,
    // hence the same message three times.
    for (const QString &typed : {QString(), QStringLiteral("-")})
    {
        w.Text1()->setText(typed);
        w.stampa();
    }
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Nessuna stampante definita nel sistema!"),
                                          QStringLiteral("Selezionare condominio e supercondominio!"),
                                          QStringLiteral("Selezionare anno!"), QStringLiteral("Selezionare anno!"),
                                          QStringLiteral("Selezionare anno!")}));
    // None of the failed checks may reach gather, so no data is read for an incomplete choice.
    EXPECT_TRUE(w.gathered.empty());
    boxes.clear();

    // 23 is the year 23; nothing found ends the action before the question.
    w.Text1()->setText(QStringLiteral("23"));
    w.found = 0;
    w.stampa();
    ASSERT_EQ(w.gathered.size(), 1u);
    EXPECT_EQ(w.gathered[0].year, 23);
    EXPECT_EQ(w.gathered[0].code, QStringLiteral("012"));
    EXPECT_FALSE(w.gathered[0].super);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessun record selezionato.")});
    boxes.clear();

    w.found = 3;
    platform::ReportCapture reports;
    // The answers are used in the order they were queued: the first print is refused and leaves
    // prepared at 0, the second is confirmed and raises it to 1.
    boxes.answer(platform::Answer::No).answer(platform::Answer::Yes);
    w.stampa();
    EXPECT_EQ(w.prepared, 0);
    w.stampa();
    EXPECT_EQ(w.prepared, 1);
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("Confermi lancio stampa?"), QStringLiteral("Confermi lancio stampa?")}));
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stFornitori.RPT")));
    EXPECT_TRUE(w.gathered.back().truncated);
    w.Check1()->setChecked(false);
    // Nothing found ends this print before the question, yet gather has already received the agent
    // with the new state of the tick box.
    w.found = 0;
    w.stampa();
    EXPECT_FALSE(w.gathered.back().truncated);
}
