/*
 * Drives the communication window as a user would, by clicking buttons, choosing rows and typing
 * into fields found by name, and then looks at the controls, the message boxes and the files. The
 * window reads the current condominium from a global when it is built and writes it back on exit.
 * The clock, the editor and the file dialog are replaced, so that the year is fixed and nothing
 * opens on the screen; clock and editor are global and are put back after each test.
 */
#include "support/apptest.h"

#include "tax_deductions/frmCOMAGEENT.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/archivio.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Condominium "002" VIA ROMA 12 (administrator ROSSI, e-mail in mixed case) with a deduction year and an
// ordinary one, one unit and one beneficiary; condominium "001" ALTRO without administrator.
class CommunicationWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The window proposes the year before the current one, so a clock in March 2013 gives the
        // 2012 that the tests expect.
        platform::setClock(QDateTime(QDate(2013, 3, 1), QTime(9, 0)));
        estate()
            .supplier("00001", "Rossi",
                      {{"AFO_NOME", "Mario"}, {"AFO_CODFISC", "RSSMRA60C05H501U"}, {"AFO_SESSO", "M"},
                       {"AFO_NATOIL", "1960-03-05"}, {"AFO_NATOA", "Roma"}, {"AFO_NATOPR", "RM"},
                       {"AFO_TEL7", "Studio@Rossi.it"}})
            .supplier("00002", "CAF", {{"AFO_NOME", "Nord"}, {"AFO_CODFISC", "BNCGVN70A01F205X"}, {"AFO_TEL7", "Caf@Nord.it"}})
            .condominium("001", "ALTRO")
            .condominium("002", "VIA ROMA 12", {},
                         {{"ACO_CODAMM", "00001"}, {"ACO_PFPG", "0"}, {"ACO_CODFISC", "80012345678"},
                          {"ACO_CODCOM", "H501"}, {"ACO_TU", "U"}})
            .staircase("001", "002", "A")
            .unit("0001", "002", "001", "0001", "Piano 1", {{"AIN_UFFICIO", "0"}})
            .person("00001", "Bianchi", "Anna", {{"APE_CODFISC", "BNCNNA70A41H501Z"}})
            .ownership("0001", "00001", "P", {}, {}, {}, {{"APR_DETRAZIONE", 100}})
            .year("0001", "002", "", "Ordinaria 2012", "2012-01-01", "2012-12-31")
            .year("0002", "002", "", "Consuntivo 2012", "2012-01-01", "2012-12-31", 0, {{"AGE_TIPINT", "E"}})
            .row("ANDETRAZ", {{"AID_CODGES", "0002"}, {"AID_CODINT", "0001"}, {"AID_ANNO", "2012"},
                              {"AID_TOTSPESA", 1200.0}, {"AID_ACCONTI", 0.0}});
        // Set before any window is built, because the window picks its first condominium from it.
        CondominioCorrente = "VIA ROMA 12";
        editor = frmCOMAGEENT::openInEditor;
        // Records the paths instead of starting an editor. The function is static and the lambda
        // holds this fixture, so it must be taken out before the fixture goes.
        frmCOMAGEENT::openInEditor = [this](const QString &path) { opened << path; };
    }

    void TearDown() override
    {
        frmCOMAGEENT::openInEditor = editor;
        platform::setClock({});
        AppTest::TearDown();
    }

    // Finds a control by object name and class, with a text field as the default. It gives null
    // when either does not match, and most callers use the result at once, so a renamed control
    // stops the test run.
    template <class T = QLineEdit>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    QStringList opened;
    std::function<void(const QString &)> editor;
};

}  // namespace

TEST_F(CommunicationWindowTest, LoadsTheCurrentCondominiumWithItsDeductionYears)
{
    frmCOMAGEENT w(db());
    EXPECT_EQ(child<QComboBox>(&w, "Combokey(0)")->currentText(), "VIA ROMA 12");
    auto *years = child<QComboBox>(&w, "Combokey(3)");
    // Two periods exist for this condominium, but only the one with a works kind is a deduction
    // year and is listed.
    ASSERT_EQ(years->count(), 1);
    EXPECT_EQ(years->itemText(0), "Consuntivo 2012");
    // The single year is not chosen by itself: the user has to pick it, and both buttons refuse
    // until then.
    EXPECT_EQ(years->currentIndex(), -1);
    EXPECT_EQ(child(&w, "Text1")->text(), "2012");
    EXPECT_EQ(child(&w, "TextSB")->text(), "0");
    EXPECT_EQ(child(&w, "TextSA")->text(), "0");
    // The administrator's address is stored in mixed case and shown in capitals.
    EXPECT_EQ(child(&w, "TextIT")->text(), "STUDIO@ROSSI.IT");
    EXPECT_FALSE(child(&w, "TextPT")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&w, "DBComboFor")->isEnabled());

    // The protocol opens for a replacement and keeps its text once closed again.
    child<QRadioButton>(&w, "OptionTI(1)")->click();
    EXPECT_TRUE(child(&w, "TextPT")->isEnabled());
    child(&w, "TextPT")->setText("ABC");
    child<QRadioButton>(&w, "OptionTI(0)")->click();
    EXPECT_FALSE(child(&w, "TextPT")->isEnabled());
    EXPECT_EQ(child(&w, "TextPT")->text(), "ABC");

    // A condominium without administrator leaves the e-mail empty.
    choose(&w, "Combokey(0)", 0);
    EXPECT_EQ(child(&w, "TextIT")->text(), "");
    // The years follow the condominium, and this one has none.
    EXPECT_EQ(child<QComboBox>(&w, "Combokey(3)")->count(), 0);
}

TEST_F(CommunicationWindowTest, IntermediaryEmailShowsAsStoredUntilTheCondominiumIsChosenAgain)
{
    frmCOMAGEENT w(db());
    child<QRadioButton>(&w, "OptionIT(1)")->click();
    auto *list = child<QComboBox>(&w, "DBComboFor");
    EXPECT_TRUE(list->isEnabled());
    // A click before any row is current empties the e-mail.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press is sent straight to the list, because opening it is enough to empty the e-mail,
    // before any row is chosen. It also opens the popup, which is closed again on the next line.
    QApplication::sendEvent(list, &press);
    list->hidePopup();
    EXPECT_EQ(child(&w, "TextIT")->text(), "");
    choose(&w, "DBComboFor", list->findText("CAF Nord"));
    // Unlike the administrator's address, this one keeps the case it is stored in.
    EXPECT_EQ(child(&w, "TextIT")->text(), "Caf@Nord.it");
    child<QRadioButton>(&w, "OptionIT(0)")->click();
    EXPECT_FALSE(list->isEnabled());
    // Going back to the administrator closes the list but does not bring the administrator's
    // e-mail back.
    EXPECT_EQ(child(&w, "TextIT")->text(), "Caf@Nord.it");
    // This row is the current one already. Choosing it again must still reload the e-mail.
    choose(&w, "Combokey(0)", 1);
    EXPECT_EQ(child(&w, "TextIT")->text(), "STUDIO@ROSSI.IT");
}

TEST_F(CommunicationWindowTest, PrintOpensTheControlListAndFileWritesTheCommunication)
{
    frmCOMAGEENT w(db());
    click(&w, "Cmd_sta");
    click(&w, "Cmd_File");
    // One message for each button: both stop at the missing period, and no file dialog is needed
    // yet.
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare gestione!", "Selezionare gestione!"}));
    EXPECT_TRUE(opened.isEmpty());

    choose(&w, "Combokey(3)", 0);
    click(&w, "Cmd_sta");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("2012VIAROMA12Consuntivo2012STAMPAFISCALE.txt"));
    EXPECT_TRUE(QFile::exists(opened[0]));

    QTemporaryDir dir;
    platform::DialogScript dialogs;
    // One answer for one dialog. The blank in the name is removed before writing, so the file is
    // looked for as ViaRoma.amc.
    dialogs.answer(dir.filePath("Via Roma.amc"));
    boxes.clear();
    click(&w, "Cmd_File");
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire spese!"}));
    // 1200 is the whole registered expense of the unit, with the other amount left at 0.
    typeInto(child(&w, "TextSB"), "1200");
    click(&w, "Cmd_File");
    // Still the one earlier message: a successful write shows no box.
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire spese!"}));
    // The button was pressed twice since the answer was set but the dialog opened once, so the
    // amounts are checked before a name is asked for.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Seleziona");
    EXPECT_EQ(dialogs.requests()[0].proposedName, "2012VIAROMA12CONSUNTIVO201.amc");
    EXPECT_EQ(dialogs.requests()[0].folder, defaultDataFolder());
    QFile file(dir.filePath("ViaRoma.amc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Header, one beneficiary and trailer, each of 1798 characters and a two-byte line end. The
    // second record therefore starts at byte 1800, and its E is the works kind of the chosen year.
    EXPECT_EQ(bytes.size(), 3 * (1798 + 2));
    EXPECT_EQ(bytes.mid(1800, 6), "1001E1");
}

TEST_F(CommunicationWindowTest, CancelKeepsTypedValuesAndExitSetsTheCurrentCondominium)
{
    frmCOMAGEENT w(db());
    choose(&w, "Combokey(3)", 0);
    typeInto(child(&w, "TextSB"), "700");
    typeInto(child(&w, "TextSA"), "500");
    child(&w, "Text1")->setText("2011");
    click(&w, "Cmd_annulla");
    // Cancelling clears the condominium and its years and puts the year back to 2012, while
    // amounts and e-mail stay as they were.
    EXPECT_EQ(child<QComboBox>(&w, "Combokey(0)")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(&w, "Combokey(3)")->count(), 0);
    EXPECT_EQ(child(&w, "Text1")->text(), "2012");
    EXPECT_EQ(child(&w, "TextSB")->text(), "700");
    EXPECT_EQ(child(&w, "TextSA")->text(), "500");
    EXPECT_EQ(child(&w, "TextIT")->text(), "STUDIO@ROSSI.IT");
    click(&w, "Cmd_sta");
    // The year is filled again, so the period is the first thing missing.
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare gestione!"}));
    click(&w, "Cmd_esci");
    // No condominium is chosen at this point, and leaving the window passes that on as an empty
    // name.
    EXPECT_EQ(CondominioCorrente, "");
}
