/*
 * Drives the frmTPB window as a user would, choosing a kind, an owner and a unit, filling the
 * boxes and calling salva, then checks the widgets, the messages and the stored rows. The kind
 * decides which boxes are enabled and what they propose, and the owner decides which units can be
 * chosen. On insertion salva checks the input, asks for confirmation and then stores; a
 * modification is stored without a question. Messages are collected in boxes, which takes its
 * answers in advance and has to be cleared when a test wants to see just the later ones.
 */
#include "devicefixture.h"

#include "registers/frmTPB.h"

#include "platform/settings.h"
#include "support/refusalasked.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using platform::Answer;

namespace {

// Helpers that read the window through its widgets. An empty date reads as its mask, __/__/____,
// because displayText includes the blanks of the mask. Units are compared by the code kept as item
// data, not by the text shown.
class DeviceRecordTest : public DeviceTest {
protected:
    static QString dates(frmTPB &w) { return w.dateBox(0)->displayText() + " " + w.dateBox(1)->displayText(); }
    static bool datesEnabled(frmTPB &w) { return w.dateBox(0)->isEnabled() && w.dateBox(1)->isEnabled(); }
    static QStringList unitTexts(frmTPB &w)
    {
        QStringList out;
        for (int i = 0; i < w.unitBox()->count(); ++i)
            out << w.unitBox()->itemData(i).toString();
        return out;
    }
    // findText returns the first match, so a name listed several times, such as ROSSI MARIO, is
    // chosen by its first entry.
    static void chooseOwner(frmTPB &w, const QString &name) { w.chooseOwner(w.ownerBox()->findText(name)); }
};

TEST_F(DeviceRecordTest, KindsEnableAndProposeAsTheyAreChosen)
{
    // The flag true with an empty code opens the window for an insertion; false with a code opens
    // it on that stored device.
    frmTPB w(db(), true, {});
    EXPECT_EQ(w.windowTitle(), "Creazione / modifica targhe - permessi - bus - telecomandi - badge - chiavi");
    EXPECT_EQ(w.kind(), 'T');
    EXPECT_TRUE(w.option('T')->isChecked());
    EXPECT_EQ(dates(w), "__/__/____ __/__/____");
    EXPECT_FALSE(datesEnabled(w));
    EXPECT_FALSE(w.supplierBox()->isEnabled());
    EXPECT_EQ(w.supplierBox()->currentIndex(), -1);
    EXPECT_EQ(w.topUpBox()->text(), "10");
    // These are the codes 001 and 0117 that the requests carry in ARI_CODCON and ARI_CODGES.
    EXPECT_EQ(w.txtKeyC + w.txtKeyG, "0010117");

    w.chooseKind('P');
    EXPECT_EQ(dates(w), "05/03/2026 31/12/2026");
    EXPECT_TRUE(datesEnabled(w));
    EXPECT_TRUE(w.supplierBox()->isEnabled());
    // Replaces the proposed dates and picks a supplier before the kind changes. Going from P to A
    // proposes the dates afresh, so the April period is lost, while the supplier stays chosen.
    w.dateBox(0)->setText("01/04/2026");
    w.dateBox(1)->setText("30/04/2026");
    w.supplierBox()->setCurrentIndex(0);
    w.chooseKind('A');
    EXPECT_EQ(dates(w), "05/03/2026 31/12/2026");
    EXPECT_EQ(w.supplierBox()->currentIndex(), 0);

    w.chooseKind('B');
    // A kind without a period blanks both dates and drops the supplier as well as disabling them,
    // so values entered for the earlier kind do not linger in boxes the user can no longer edit.
    EXPECT_EQ(dates(w), "__/__/____ __/__/____");
    EXPECT_FALSE(datesEnabled(w));
    EXPECT_EQ(w.supplierBox()->currentIndex(), -1);
    EXPECT_FALSE(w.supplierBox()->isEnabled());
    EXPECT_TRUE(w.topUpBox()->isEnabled());
}

TEST_F(DeviceRecordTest, ModificationFixesTheKindAndShowsTheStoredRow)
{
    {
        frmTPB bus(db(), false, "BUS1");
        // The kind cannot change in a modification. The option of a bus card stays enabled as well
        // as checked, while for the key below even its own option H is disabled.
        for (QChar kind : {'T', 'P', 'E', 'A', 'H'})
            EXPECT_FALSE(bus.option(kind)->isEnabled()) << kind.toLatin1();
        EXPECT_TRUE(bus.option('B')->isEnabled());
        EXPECT_TRUE(bus.option('B')->isChecked());
        EXPECT_FALSE(datesEnabled(bus));
        EXPECT_FALSE(bus.supplierBox()->isEnabled());
        // The usual top-up is proposed; the owner's only unit is shown chosen.
        EXPECT_EQ(bus.topUpBox()->text(), "10");
        EXPECT_TRUE(bus.topUpBox()->isEnabled());
        EXPECT_EQ(bus.ownerBox()->currentText(), "BIANCHI ANNA");
        EXPECT_EQ(bus.unitBox()->currentData().toString(), "0008");
        EXPECT_EQ(bus.txtKeyI, "0008");
    }
    {
        // Of an owner's two units, the one the plate was charged under.
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0117"},
                                {"ARI_CODINT", "0006"}, {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "003252"},
                                {"ARI_IMPORTO", 3.0}, {"ARI_DTSCAD", "2026-03-04"}});
        frmTPB plate(db(), false, "AB123");
        EXPECT_EQ(plate.unitBox()->currentData().toString(), "0006");
        // The usual 10 is proposed when the window opens on a bus card or for an insertion; a
        // stored plate opens with the box empty.
        EXPECT_EQ(plate.topUpBox()->text(), "");
        // Removes the seeded charge, so that the key opened below has no request from which a unit
        // could be taken.
        db().exec("DELETE FROM ANRICH");
    }
    frmTPB key(db(), false, "K9");
    for (QChar kind : {'T', 'P', 'B', 'E', 'A', 'H'})
        EXPECT_FALSE(key.option(kind)->isEnabled()) << kind.toLatin1();
    EXPECT_TRUE(key.option('H')->isChecked());
    EXPECT_EQ(dates(key), "01/02/2026 30/06/2026");
    EXPECT_TRUE(datesEnabled(key));
    EXPECT_EQ(key.supplierBox()->currentText(), "ZETA ");
    EXPECT_FALSE(key.topUpBox()->isEnabled());
    EXPECT_EQ(key.codeBox()->text(), "K9");
    // Two units and no charge to tell which: none is chosen.
    EXPECT_EQ(key.unitBox()->currentIndex(), -1);
}

TEST_F(DeviceRecordTest, TheOwnerChoosesTheUnitsOfTheOlmetoCondominium)
{
    frmTPB w(db(), true, {});
    // Principal owners only, once per unit they own so.
    QStringList owners;
    for (int i = 0; i < w.ownerBox()->count(); ++i)
        owners << w.ownerBox()->itemText(i);
    // ROSSI MARIO appears three times, yet choosing him offers just 0005 and 0006: the list of
    // owners reaches further than the units that can be charged here.
    EXPECT_EQ(owners, (QStringList{"BIANCHI ANNA", "D'ANGELO LUCA", "ROSSI MARIO", "ROSSI MARIO", "ROSSI MARIO"}));

    chooseOwner(w, "ROSSI MARIO");
    EXPECT_EQ(unitTexts(w), (QStringList{"0005", "0006"}));
    EXPECT_EQ(w.unitBox()->currentIndex(), -1);
    w.chooseUnit(1);
    EXPECT_EQ(w.txtKeyI, "0006");
    chooseOwner(w, "D'ANGELO LUCA");
    EXPECT_EQ(unitTexts(w), QStringList{"0007"});
    // On insertion even a single unit is left for the user to choose, unlike a modification, which
    // shows the owner's only unit as chosen.
    EXPECT_EQ(w.unitBox()->currentIndex(), -1);

    // The unit chosen for the first owner does not carry over to the second.
    w.codeBox()->setText("NEW1");
    w.salva();
    // The refusal is the sole message: the checks run before the question, so an incomplete input
    // is never put to the user for confirmation.
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire unità immobiliare!"});
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(DeviceRecordTest, FieldRulesOfCodeTopUpAndDates)
{
    frmTPB w(db(), true, {});
    QTest::keyClicks(w.codeBox(), "ab12");
    EXPECT_EQ(w.codeBox()->text(), "AB12");

    struct Case { QString typed; QString shown; };
    // The amount is rewritten with grouping and two decimals: "1234,5" becomes "1.234,50", and
    // "10.5", having no comma, is read as ten and a half. Text that is no amount stays as typed,
    // and an empty box stays empty instead of turning into 0,00.
    const Case amounts[] = {{"10", "10,00"}, {"1234,5", "1.234,50"}, {"12345678", "12.345.678,00"},
                            {"10.5", "10,50"}, {"abc", "abc"},       {"", ""}};
    for (const Case &c : amounts) {
        typeInto(w.topUpBox(), c.typed);
        EXPECT_EQ(w.topUpBox()->text(), c.shown) << c.typed.toStdString();
    }
    // Typed, a dot is the decimal comma.
    w.topUpBox()->clear();
    QTest::keyClicks(w.topUpBox(), "7.5");
    EXPECT_EQ(w.topUpBox()->text(), "7,5");

    // Kind E enables the date boxes, which are disabled for the T the window opens with.
    w.chooseKind('E');
    // A year of two digits is completed to four, here 25 to 2025. The second date has a valid
    // shape but names a day that February lacks, and so brings up the message.
    typeInto(w.dateBox(0), "01/02/25");
    EXPECT_EQ(w.dateBox(0)->displayText(), "01/02/2025");
    EXPECT_TRUE(boxes.texts().isEmpty());
    typeInto(w.dateBox(1), "31/02/2025");
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::None);
}

TEST_F(DeviceRecordTest, InsertionConfirmedChargesAndStoresRefusedWritesNothing)
{
    {
        frmTPB w(db(), true, {});
        w.codeBox()->setText("NEW1");
        chooseOwner(w, "ROSSI MARIO");
        w.chooseUnit(0);
        // The answer is queued before the call because the question is asked and answered inside
        // salva.
        boxes.answer(Answer::No);
        w.salva();
        EXPECT_EQ(boxes.texts(), QStringList{"Confermi inserimento?"});
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(w.lastSavedCode().isEmpty());
    }
    // After a No neither the request nor the device may exist, which is why both tables are
    // checked.
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTPB WHERE ATP_COD = 'NEW1'"), 0);

    frmTPB w(db(), true, {});
    w.codeBox()->setText("NEW1");
    w.chooseKind('B');
    chooseOwner(w, "ROSSI MARIO");
    w.chooseUnit(1);
    typeInto(w.topUpBox(), "25");
    // Drops the question of the first window, so the list compared below holds the second one
    // alone.
    boxes.clear();
    boxes.answer(Answer::Yes);
    w.salva();
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi inserimento?"});
    EXPECT_EQ(w.lastSavedCode(), "NEW1");
    // Both requests go under 0006, the unit at index 1: 10.00 for the new card and the typed 25.00
    // as its top-up. The stored row has no supplier and no start date, since a bus card has
    // neither.
    EXPECT_EQ(requests(), (QStringList{"003253|0006|00001|10.00|2026-03-05", "003254|0006|00001|25.00|2026-03-06"}));
    EXPECT_EQ(rows("SELECT ATP_FLAG, ATP_CODPER, ATP_CODFOR, ATP_DTIN FROM ANTPB WHERE ATP_COD = 'NEW1'"),
              QStringList{"B|00001||"});
}

// A value refused comes back selected, "&Salva" asked by Alt+S from inside its box or by a click: Z typed over a
// code someone owns is Z, not AB123Z; a missing code takes the one typed; a top-up that is no amount gives way to 5.
TEST_F(DeviceRecordTest, ARefusedValueComesBackSelectedForTheNextOneTyped)
{
    // The code goes into the window first, then value goes into the box under test. In the top-up
    // case the code NEW2 is free, so the checks on the code pass and the amount is what gets
    // refused.
    const struct {
        bool topUp;
        const char *code;
        const char *value;
        const char *message;
        const char *next;
    } cases[] = {
        {false, "AB123", "AB123", "Targa / numero esistente!", "Z"},
        {false, "", "", "Inserire la targa / numero!", "Q"},
        {true, "NEW2", "1,2,3", "Valore non valido!", "5"},
    };
    for (const auto &c : cases)
        for (const Asked asked : {Asked::ByKey, Asked::ByClick}) {
            SCOPED_TRACE(testing::Message() << c.message << ' ' << askedName(asked));
            boxes.clear();
            frmTPB w(db(), true, {});
            // The window has to be visible and active before keys and focus can be tested, hence
            // the wait ahead of any input.
            focusOnceShown(&w);
            w.chooseKind(c.topUp ? 'B' : 'T');
            chooseOwner(w, "ROSSI MARIO");
            w.chooseUnit(0);
            w.codeBox()->setText(QString::fromLatin1(c.code));
            QLineEdit *box = c.topUp ? w.topUpBox() : w.codeBox();
            ASSERT_TRUE(refusedThenTyped(boxes, box, QString::fromLatin1(c.value), w.findChild<QPushButton *>("Cmd_salva"),
                                         asked, QString::fromLatin1(c.message), QString::fromLatin1(c.next)))
                << boxes.texts().join('|').toStdString();
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.next));
        }
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(DeviceRecordTest, ABusCardTopUpInModificationFindsItsUnit)
{
    // An earlier top-up of 25.00 under 0008 with an old due date. The 15 typed below brings it to
    // 40.00 and replaces January's date with the 2026-03-06 of the cause.
    estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0117"},
                            {"ARI_CODINT", "0008"}, {"ARI_CODPER", "00003"}, {"ARI_CODCAU", "003254"},
                            {"ARI_IMPORTO", 25.0}, {"ARI_DTSCAD", "2026-01-01"}});
    frmTPB w(db(), false, "BUS1");
    typeInto(w.topUpBox(), "15");
    w.salva();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(w.lastSavedCode(), "BUS1");
    EXPECT_EQ(requests(), QStringList{"003254|0008|00003|40.00|2026-03-06"});

    // Without an earlier top-up the owner's only unit takes it.
    db().exec("DELETE FROM ANRICH");
    {
        frmTPB again(db(), false, "BUS1");
        typeInto(again.topUpBox(), "5");
        again.salva();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
        EXPECT_EQ(requests(), QStringList{"003254|0008|00003|5.00|2026-03-06"});
    }

    // An owner of two units without an earlier top-up must choose one; the focus goes to its list.
    db().exec("DELETE FROM ANRICH");
    device("BUS2", 'B', "00001");
    frmTPB two(db(), false, "BUS2");
    // Shown, unlike the windows before it, because the focus is checked after the refusal.
    two.show();
    typeInto(two.topUpBox(), "5");
    two.salva();
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire unità immobiliare!"});
    QApplication::processEvents();  // the refused list takes the focus back once the save is over
    EXPECT_EQ(two.focusWidget(), two.unitBox());
    // The same window is saved again after the refusal, so it has kept the typed 5; index 1 is
    // unit 0006 of the two.
    two.chooseUnit(1);
    boxes.clear();
    two.salva();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(requests(), QStringList{"003254|0006|00001|5.00|2026-03-06"});
}

TEST_F(DeviceRecordTest, ModifiedDatesAreStoredAndThePositionIsKept)
{
    frmTPB w(db(), false, "K9");
    w.show();
    w.move(120, 80);
    // Changes the end date alone. The start date and the supplier must come back from the stored
    // row unaltered, and dates typed day first are stored year first.
    typeInto(w.dateBox(1), "31/07/2026");
    w.salva();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(rows("SELECT ATP_DTIN, ATP_DTFI, ATP_CODFOR FROM ANTPB WHERE ATP_COD = 'K9'"),
              QStringList{"2026-02-01|2026-07-31|00008"});
    EXPECT_TRUE(requests().isEmpty());
    // Checks that a position was recorded under both keys, not which values it holds.
    EXPECT_TRUE(platform::Settings::contains(platform::Settings::kMain, "TpbLeft"));
    EXPECT_TRUE(platform::Settings::contains(platform::Settings::kMain, "TpbTop"));
}

}  // namespace
