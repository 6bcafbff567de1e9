/*
 * Drives the list of devices, frmTPBGRID: its three orders, the search, the three edits and the
 * printed letters. The order decides both how the rows are sorted and which field the search looks
 * in, and the search moves the current row, on which the buttons then act. Insertion and
 * modification open frmTPB as a modal window, so a test installs its handler before calling them.
 * Letters are caught by a ReportCapture, which has to exist before the button is clicked, and the
 * stored query QTPB is checked for the code it was left with.
 */
#include "devicefixture.h"

#include "registers/frmTPB.h"
#include "registers/frmTPBGRID.h"
#include "registers/registration.h"

#include "forms/windowstate.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using platform::Answer;

namespace {

class DeviceListTest : public DeviceTest {
protected:
    // Reads the rows in the order the list has them, so one comparison covers both the content and
    // the sorting.
    static QStringList codesOf(frmTPBGRID &list)
    {
        QStringList out;
        platform::Recordset &rs = list.MyRS();
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, rs.fieldIndex("ATP_COD")).toString();
        return out;
    }

    static int widthOf(frmTPBGRID &list, const char *field)
    {
        return list.grid()->columnWidth(list.MyRS().fieldIndex(QLatin1String(field)));
    }
};

TEST_F(DeviceListTest, EveryKindInThreeOrdersWithoutDevicesOfMissingOwners)
{
    frmTPBGRID list(db());
    EXPECT_EQ(list.windowTitle(), "Targhe - permessi - bus - telecomandi - badge - chiavi");
    // The table also holds ORF, whose owner is missing, and the list leaves it out. Counts taken
    // directly from ANTPB are therefore one higher than the rows listed.
    EXPECT_EQ(codesOf(list), (QStringList{"AB123", "BUS1", "K9", "P1"}));
    EXPECT_EQ(list.currentValues().value("DENOMF"), " ");
    list.setOrder(Devices::ByOwner);
    // Sorted by owner name: BIANCHI ANNA, D'ANGELO LUCA, then the two devices of ROSSI MARIO,
    // AB123 ahead of K9.
    EXPECT_EQ(codesOf(list), (QStringList{"BUS1", "P1", "AB123", "K9"}));
    // No supplier sorts first: its name is a single blank.
    list.setOrder(Devices::BySupplier);
    EXPECT_EQ(codesOf(list), (QStringList{"AB123", "BUS1", "P1", "K9"}));
    EXPECT_EQ(list.currentCode(), "AB123");

    list.setOrder(Devices::ByCode);
    // A small k finds K9, so letter case does not matter. The values read from the row show dates
    // day first, although the table stores them year first.
    list.searchBox()->setText("k");
    list.cerca();
    const QVariantMap key = list.currentValues();
    EXPECT_EQ(key.value("ATP_FLAG"), "H");
    EXPECT_EQ(key.value("DENOMP"), "ROSSI MARIO");
    EXPECT_EQ(key.value("DENOMF"), "ZETA ");
    EXPECT_EQ(key.value("ATP_DTIN"), "01/02/2026");
    EXPECT_EQ(key.value("ATP_DTFI"), "30/06/2026");
}

TEST_F(DeviceListTest, SearchFindsAPrefixInTheFieldOfTheOrder)
{
    device("X%1", 'T', "00002");
    frmTPBGRID list(db());
    struct Case { Devices::Order order; QString text; QString found; };
    // The blank after "bu" is ignored. Empty text and text without a match both lead to the first
    // row of the order, as with "ZZ" or "%", with which no code begins. "rossi" stops at the first
    // of that owner's two devices, and "d'angelo" shows that an apostrophe does not break the
    // search.
    const Case cases[] = {
        {Devices::ByCode, "bu ", "BUS1"},       {Devices::ByCode, "", "AB123"},
        {Devices::ByCode, "ZZ", "AB123"},       {Devices::ByCode, "x%", "X%1"},
        {Devices::ByCode, "%", "AB123"},        {Devices::ByOwner, "d'angelo", "P1"},
        {Devices::ByOwner, "rossi", "AB123"},   {Devices::BySupplier, "zet", "K9"},
    };
    for (const Case &c : cases) {
        list.setOrder(c.order);
        list.searchBox()->setText(c.text);
        list.cerca();
        EXPECT_EQ(list.currentCode(), c.found) << c.text.toStdString();
    }

    // Another order, or a click in the grid, empties the search text.
    list.setOrder(Devices::ByCode);
    list.searchBox()->setText("BUS");
    list.setOrder(Devices::ByOwner);
    EXPECT_TRUE(list.searchBox()->text().isEmpty());
    list.searchBox()->setText("BUS");
    QTest::mouseClick(list.grid()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(list.searchBox()->text().isEmpty());
}

TEST_F(DeviceListTest, InsertionSwitchesToCodeOrderAndShowsTheNewDevice)
{
    frmTPBGRID list(db());
    list.setOrder(Devices::ByOwner);
    list.searchBox()->setText("ZZ");
    // The handler is installed first because inserimento does not return until the modal window is
    // closed. It works on the window from inside, and its queued Yes answers the confirmation that
    // salva asks.
    onNextModal(QStringLiteral("frmTPB"), [this](QWidget *w) {
        auto *record = static_cast<frmTPB *>(w);
        EXPECT_TRUE(record->isInsert());
        record->codeBox()->setText("XY123");
        record->chooseOwner(record->ownerBox()->findText("ROSSI MARIO"));
        record->chooseUnit(0);
        boxes.answer(Answer::Yes);
        record->salva();
    });
    list.inserimento();
    // The list was in owner order with a search text. Both are reset so the list can stop on the
    // new code, which sCodice hands over from the record window.
    EXPECT_EQ(list.order(), Devices::ByCode);
    EXPECT_TRUE(list.findChild<QRadioButton *>("OptionTBP(0)")->isChecked());
    EXPECT_TRUE(list.searchBox()->text().isEmpty());
    EXPECT_EQ(list.sCodice, "XY123");
    EXPECT_EQ(list.currentCode(), "XY123");
    EXPECT_EQ(requests(), QStringList{"003252|0005|00001|3.00|2026-03-04"});

    // A cancelled insertion leaves the list on its first row.
    list.cerca();
    onNextModal(QStringLiteral("frmTPB"), [](QWidget *w) { static_cast<frmTPB *>(w)->annulla(); });
    list.inserimento();
    EXPECT_EQ(list.sCodice, "");
    EXPECT_EQ(list.currentCode(), "AB123");
}

TEST_F(DeviceListTest, ModificationLeavesTheListOnTheModifiedRow)
{
    frmTPBGRID list(db());
    list.searchBox()->setText("K9");
    list.cerca();
    onNextModal(QStringLiteral("frmTPB"), [](QWidget *w) {
        auto *record = static_cast<frmTPB *>(w);
        EXPECT_EQ(record->codeBox()->text(), "K9");
        // Changes the code itself, so the list has to look for the code as saved: K9 no longer
        // exists. A0 sorts ahead of AB123, which makes the row move from third to first.
        record->codeBox()->setText("A0");
        record->salva();
    });
    list.modifica();
    EXPECT_EQ(list.currentCode(), "A0");
    EXPECT_EQ(codesOf(list), (QStringList{"A0", "AB123", "BUS1", "P1"}));
}

TEST_F(DeviceListTest, DeletionRemovesOnlyTheDeviceRow)
{
    // A request for the same owner. It must outlive the deletion of the key, as must the owner's
    // row in ANPERS: money already asked for does not vanish with the device.
    estate().row("ANRICH", {{"ARI_CODGES", "0117"}, {"ARI_CODINT", "0005"}, {"ARI_CODPER", "00001"},
                            {"ARI_CODCAU", "003250"}, {"ARI_IMPORTO", 17.0}});
    frmTPBGRID list(db());
    list.searchBox()->setText("K9");
    list.cerca();
    boxes.answer(Answer::No);
    list.elimina();
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione ?"});
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::None);
    // Five rows are the four listed and ORF. After a No the current row stays on K9, so the second
    // attempt needs no new search.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTPB"), 5);
    EXPECT_EQ(list.currentCode(), "K9");

    boxes.answer(Answer::Yes);
    list.elimina();
    // The row after the deleted one becomes current: P1 follows K9 in code order.
    EXPECT_EQ(list.currentCode(), "P1");
    EXPECT_EQ(rows("SELECT ATP_COD FROM ANTPB ORDER BY ATP_COD"), (QStringList{"AB123", "BUS1", "ORF", "P1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS WHERE APE_CODPER = '00001'"), 1);

    // The last row deleted leaves no current row.
    boxes.answer(Answer::Yes);
    list.elimina();
    // P1 was at the end, so no row follows it. The list then has no current row even though AB123
    // and BUS1 remain in it.
    EXPECT_FALSE(list.hasCurrentRow());
}

TEST_F(DeviceListTest, AnEmptyListRefusesEveryButtonOnARow)
{
    db().exec("DELETE FROM ANTPB");
    frmTPBGRID list(db());
    platform::ReportCapture capture;
    // The four buttons that need a row give the same message. The messages are cleared on every
    // pass because the whole list is compared, and no report may have been captured at the end.
    for (const char *button : {"Cmd_mod", "Cmd_del", "Cmd_let", "Cmd_ric"}) {
        boxes.clear();
        click(&list, QLatin1String(button));
        ASSERT_EQ(boxes.texts(), QStringList{"Selezionare una targa / permesso / bus !"}) << button;
        EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    }
    EXPECT_TRUE(capture.shown().empty());
}

TEST_F(DeviceListTest, EachKindPrintsItsLetterOverTheStoredQueryOfTheDevice)
{
    device("E1", 'E', "00002");
    // The apostrophe tests that the code reaches the stored query as a parameter; pasted into the
    // SQL text it would end the string early.
    device("A'1", 'A', "00002");
    frmTPBGRID list(db());
    platform::ReportCapture capture;
    struct Case { QString code; QString file; QString title; };
    const Case cases[] = {{"AB123", "stLetOlmT", "Stampa targa"},     {"P1", "stLetOlmP", "Stampa permesso"},
                          {"BUS1", "stLetOlmB", "Stampa bus"},        {"E1", "stLetOlmE", "Stampa telecomando"},
                          {"A'1", "stLetOlmA", "Stampa badge"},       {"K9", "stLetOlmH", "Stampa chiave"}};
    for (const Case &c : cases) {
        list.searchBox()->setText(c.code);
        list.cerca();
        ASSERT_EQ(list.currentCode(), c.code);
        click(&list, "Cmd_let");
        ASSERT_FALSE(capture.shown().empty()) << c.code.toStdString();
        // Captured reports pile up over the loop, so the latest is the one just printed. The file
        // and the title depend on the kind, while the device's code must appear on the first page
        // whatever the kind.
        const auto &shown = capture.shown().back();
        EXPECT_EQ(shown.templatePath, platform::templatePath(c.file));
        EXPECT_EQ(shown.title, c.title);
        const auto texts = [&] {
            QStringList out;
            for (const auto &line : shown.report.pages.at(0).lines)
                out << line.texts();
            return out.join('\n');
        }();
        EXPECT_TRUE(texts.contains(c.code)) << texts.toStdString();
        const auto query = db().namedQuery("QTPB");
        EXPECT_EQ(query.params, platform::Params{c.code});
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();

    // The permit's letter carries its owner, its supplier and its period.
    const auto &permit = capture.shown().at(1).report;
    QStringList permitTexts;
    for (const auto &line : permit.pages.at(0).lines)
        permitTexts << line.texts();
    for (const char *text : {"D'ANGELO LUCA", "Fornitore: ACME ", "dal 01/01/2026 al 31/12/2026"})
        EXPECT_TRUE(permitTexts.join('\n').contains(QLatin1String(text))) << text;
}

TEST_F(DeviceListTest, TopUpLetterOnlyForABusCard)
{
    frmTPBGRID list(db());
    platform::ReportCapture capture;
    list.searchBox()->setText("BUS1");
    list.cerca();
    click(&list, "Cmd_ric");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().templatePath, platform::templatePath("stLetOlmB1"));
    EXPECT_EQ(capture.shown().front().title, "Stampa ricarica");

    // A key: refused, but the stored query now selects the key.
    list.searchBox()->setText("K9");
    list.cerca();
    click(&list, "Cmd_ric");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare tessera bus (tipo B)!"});
    // Still the one report from BUS1: the refusal comes before anything is printed.
    EXPECT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(db().namedQuery("QTPB").params, platform::Params{"K9"});

    // A device deleted elsewhere since the list was read.
    db().exec("DELETE FROM ANTPB WHERE ATP_COD = 'K9'");
    boxes.clear();
    click(&list, "Cmd_let");
    click(&list, "Cmd_ric");
    EXPECT_EQ(boxes.texts(), (QStringList{"Targa / permesso inesistente !", "Tessera bus inesistente!"}));
    EXPECT_EQ(capture.shown().size(), 1u);
}

TEST_F(DeviceListTest, ColumnWidthsAreKeptAcrossOpenings)
{
    {
        frmTPBGRID list(db());
        for (const char *field : {"ATP_COD", "ATP_FLAG", "DENOMP", "DENOMF", "ATP_DTIN", "ATP_DTFI"})
            EXPECT_EQ(widthOf(list, field), platform::twipsToPixels(3200)) << field;
        // A width other than the default of 3200 twips, so the last check can tell a restored
        // width from a fresh one. The window is closed before the settings are read, and a second
        // window must then open with 321.
        list.grid()->setColumnWidth(list.MyRS().fieldIndex("DENOMP"), 321);
        list.close();
    }
    EXPECT_TRUE(platform::Settings::contains(platform::Settings::kMain, bareColumnWidthKey("TpbgridCol", 2)));
    frmTPBGRID again(db());
    EXPECT_EQ(widthOf(again, "DENOMP"), 321);
}

TEST_F(DeviceListTest, TheListOpensByTheExclusiveRule)
{
    registerRegisterBookWindows();
    EXPECT_EQ(windowRule("frmTPBGRID"), OpenRule::Exclusive);
    // The registration outlives this test, so the window is taken out again to leave later tests
    // in the same process unaffected.
    unregisterWindow(QStringLiteral("frmTPBGRID"));
}

}  // namespace
