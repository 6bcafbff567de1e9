/*
 * Drives frmINTA, which inserts a whole series of units at once, through its widgets, and checks
 * both the message boxes and the rows left in ANINTER and ANPROP. SetUp stores one condominium
 * with two staircases and makes it current before a window is built, since the tests choose only
 * the staircase. A test then fills the series fields and presses Cmd_ins; the answer to a question
 * has to be queued in boxes before the action that raises it.
 */
#include "unitsfixture.h"

#include "units/frmINTA.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class AutomaticTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        addCondo("001", "ROSSI");
        addStair("001", "001", "A", "F1");
        addStair("001", "002", "B", "F2");
        CondominioCorrente = "ROSSI";
    }
    QLineEdit *field(frmINTA &w, const char *name) { return w.findChild<QLineEdit *>(name); }
    // Queues the Yes before the click, because the confirmation is asked while the click is still
    // being handled. Start and step stay as the window or the caller left them.
    void run(frmINTA &w, const QString &count)
    {
        field(w, "txtNumero")->setText(count);
        boxes.answer(platform::Answer::Yes);
        click(&w, "Cmd_ins");
    }
    std::vector<QVariantList> units()
    {
        return db().rows("SELECT AIN_CODINT, AIN_CODINTORD, AIN_DESCB, AIN_DESCR, AIN_FOGLIO FROM ANINTER ORDER BY AIN_CODINT");
    }
};

TEST_F(AutomaticTest, NumberedSeriesWithDefaults)
{
    frmINTA w(db());
    EXPECT_FALSE(w.findChild<QPushButton *>("Cmd_ins")->isEnabled());
    choose(&w, "Combokey(1)", 0);
    EXPECT_TRUE(w.findChild<QPushButton *>("Cmd_ins")->isEnabled());
    // Only the count is given, so start and step come from the window: 3 yields 1, 2, 3, and F1 is
    // the value stored with staircase A.
    run(w, "3");
    EXPECT_EQ(boxes.texts(), QStringList({"Confermi inserimento interni ?", "Interni inseriti !"}));
    EXPECT_EQ(units(), (std::vector<QVariantList>{{"0001", "0001", "1", "interno 1", "F1"},
                                                  {"0002", "0002", "2", "interno 2", "F1"},
                                                  {"0003", "0003", "3", "interno 3", "F1"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_PRISEC = 'P' AND APR_RESID = 'S'"), 3);
    // The condominium has no supercondominium (its code Null): the units carry the empty code.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER WHERE AIN_CODSUP = ''"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODSUP = ''"), 3);
}

TEST_F(AutomaticTest, LettersPastZAreRefusedAndNothingIsWritten)
{
    frmINTA w(db());
    choose(&w, "Combokey(1)", 0);
    w.findChild<QRadioButton *>("Option2")->click();
    EXPECT_EQ(field(w, "txtInizio")->text(), "");
    QTest::keyClicks(field(w, "txtInizio"), "7a");  // a digit is refused, a letter turns upper case
    EXPECT_EQ(field(w, "txtInizio")->text(), "A");
    // From A with the step untouched, the 26th unit would be Z and a 27th has no letter, so the
    // whole series is refused before its first row.
    field(w, "txtNumero")->setText("27");
    click(&w, "Cmd_ins");
    EXPECT_EQ(boxes.texts().last(), "Parametri non validi !");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER"), 0);
    boxes.clear();
    // The start field still holds A: a step of 2 and a count of 3 give A, C, E.
    field(w, "txtPasso")->setText("2");
    run(w, "3");
    EXPECT_EQ(db().rows("SELECT AIN_DESCB FROM ANINTER ORDER BY AIN_CODINT"),
              (std::vector<QVariantList>{{"A"}, {"C"}, {"E"}}));
}

TEST_F(AutomaticTest, MissingParametersAndAZeroCountAreRefused)
{
    frmINTA w(db());
    choose(&w, "Combokey(1)", 0);
    click(&w, "Cmd_ins");
    field(w, "txtNumero")->setText("0");
    click(&w, "Cmd_ins");
    // The count now passes, so the third click reaches the check on the step.
    field(w, "txtNumero")->setText("2");
    field(w, "txtPasso")->setText("0");
    click(&w, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire Numero U.I !", "Inserire Numero U.I !", "Inserire passo !"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER"), 0);
}

TEST_F(AutomaticTest, StaircaseWithUnitsProposesItsLastDescription)
{
    for (int i = 1; i <= 12; ++i)
        addUnit(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "001", "002",
                QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("interno %1").arg(i));
    frmINTA w(db());
    // Choosing the staircase raises the question by itself, so the answer must already be waiting.
    boxes.answer(platform::Answer::Yes);
    choose(&w, "Combokey(1)", 1);
    EXPECT_EQ(boxes.texts(), QStringList("Presenti N. 12, confermi ulteriori inserimenti ?"));
    EXPECT_EQ(boxes.shown().front().helpContext, 111);
    EXPECT_EQ(field(w, "txtInizio")->text(), "");
    EXPECT_EQ(field(w, "txtPrefisso")->text(), "interno 12");
    field(w, "txtInizio")->setText("13");
    field(w, "txtPrefisso")->setText("interno");
    // Staircase B ends at 0012, so the one unit added gets order number 0013.
    run(w, "1");
    EXPECT_EQ(value("SELECT AIN_CODINTORD FROM ANINTER WHERE AIN_CODINT = '0013'").toString(), "0013");
}
