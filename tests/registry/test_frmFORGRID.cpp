/*
 * Drives the supplier list window through its buttons, class options and keys, on a small set of
 * suppliers written straight into ANFORN. What the window did is read from its recordset, its
 * grid, the recorded message boxes and the captured reports. Answers for boxes, and handlers for
 * modal windows, are set up before the click that needs them, because the click runs the whole
 * action. The cases lean on the sort order and on the flags of the four suppliers, so a change to
 * that data shifts many expectations.
 */
#include "registryfixture.h"

#include "registry/frmFORGRID.h"
#include "registry/frmFORN.h"
#include "forms/inputbox.h"

#include "platform/msgbox.h"
#include "platform/recordsetmodel.h"
#include "platform/report.h"
#include "platform/units.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {


}  // namespace

// Fixture for the list: addClasses() fills the table, open() then builds the window, and the small
// readers turn its state into strings to compare. Suppliers are added before open() so that the
// first selection finds them.
class SupplierListTest : public RegistryTest {
protected:
    std::unique_ptr<frmFORGRID> open()
    {
        auto w = std::make_unique<frmFORGRID>(db());
        w->show();
        return w;
    }
    void addSupplier(const QString &code, const QString &surname, const QVariantMap &more = {})
    {
        // Both lists grow in step, so the value at a position belongs to the field at the same
        // position.
        QStringList fields{"AFO_CODFOR", "AFO_COGNOME"};
        QVariantList values{code, surname};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            fields << it.key();
            values << it.value();
        }
        // One question mark is made for each field: three fields give "?,?,?".
        db().exec(QStringLiteral("INSERT INTO ANFORN (%1) VALUES (%2)")
                      .arg(fields.join(','), QStringList(fields.size(), "?").join(',')),
                  values);
    }
    // Two professionals, a Quadro AC supplier and one of the other class.
    void addClasses()
    {
        // These flags decide the class: OptionSEL1 finds the rows with AFO_PROF at SI, OptionSEL4
        // the one with AFO_ELENCOF at SI, OptionSEL5 the one with all three at NO.
        const QVariantMap professional{{"AFO_TIPFAT", "SI"}, {"AFO_ELENCOF", "NO"}, {"AFO_PROF", "SI"}};
        QVariantMap p = professional;
        p.insert("AFO_INDIRIZB", "INGEGNERE");
        addSupplier("00001", "ROSSINI", p);
        p.insert("AFO_INDIRIZB", "AVVOCATO");
        addSupplier("00002", "GROSSO", p);
        addSupplier("00003", "D'ANGELO", {{"AFO_TIPFAT", "NO"}, {"AFO_ELENCOF", "SI"}, {"AFO_PROF", "NO"},
                                          {"AFO_INDIRIZB", "GEOMETRA"}});
        // No AFO_INDIRIZB is given here, which puts this supplier first when the list is ordered
        // by qualification.
        addSupplier("00004", "ROSSI SRL", {{"AFO_TIPFAT", "NO"}, {"AFO_ELENCOF", "NO"}, {"AFO_PROF", "NO"}});
    }
    QTableView *grid(frmFORGRID &w) { return w.findChild<QTableView *>("DBGrid1"); }
    // An empty selection gives an empty string instead of reading a field without a current row.
    QString current(frmFORGRID &w) { return w.hasCurrentRow() ? w.MyRS().value("afo_cognome").toString() : QString(); }
    // Surnames in list order, read by row number rather than through the current row.
    QStringList rows(frmFORGRID &w)
    {
        QStringList out;
        const int f = w.MyRS().fieldIndex("afo_cognome");
        for (int i = 0; i < w.MyRS().recordCount(); ++i)
            out << w.MyRS().valueAt(i, f).toString();
        return out;
    }
    // Uses the recordset's field index as the grid's column number, so the two must keep the same
    // order.
    bool columnShown(frmFORGRID &w, const char *field) { return !grid(w)->isColumnHidden(w.MyRS().fieldIndex(field)); }
    QString heading(frmFORGRID &w, const char *field)
    {
        return grid(w)->model()->headerData(w.MyRS().fieldIndex(field), Qt::Horizontal).toString();
    }
    platform::MsgBoxScript boxes;
};

TEST_F(SupplierListTest, StandardEditionShowsNoQualificationOrSearchBox)
{
    addClasses();
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Anagrafica Fornitori");
    EXPECT_EQ(heading(*w, "afo_cognome"), "Denom. / Cognome");
    EXPECT_EQ(w->widthKey(0), "ForgridCol 0Height");
    EXPECT_EQ(grid(*w)->columnWidth(w->MyRS().fieldIndex("afo_cognome")), platform::twipsToPixels(4350));
    // isVisibleTo asks whether the control itself is hidden within the window, whatever the state
    // of the window.
    for (const char *hidden : {"Text1", "Cmd_seek", "FrameTBP"})
        EXPECT_FALSE(w->findChild<QWidget *>(hidden)->isVisibleTo(w.get())) << hidden;
    EXPECT_TRUE(w->findChild<QRadioButton *>("OptionSEL0")->isChecked());
    // ROSSI SRL comes before ROSSINI because the blank sorts ahead of the N.
    EXPECT_EQ(rows(*w), (QStringList{"D'ANGELO", "GROSSO", "ROSSI SRL", "ROSSINI"}));

    click(w.get(), "OptionSEL1");  // the grid's columns survive the new selection
    for (const char *field : {"afo_cognome", "afo_nome", "afo_indiriza", "afo_cap", "afo_citta"})
        EXPECT_TRUE(columnShown(*w, field)) << field;
    for (const char *field : {"afo_indirizb", "afo_codfor", "afo_note"})
        EXPECT_FALSE(columnShown(*w, field)) << field;
}

TEST_F(SupplierListTest, ClassOptionsOpenTheListAnew)
{
    addClasses();
    auto w = open();
    // R jumps to the first surname starting with it, which is ROSSI SRL and not ROSSINI.
    QTest::keyClick(grid(*w), Qt::Key_R);
    EXPECT_EQ(current(*w), "ROSSI SRL");
    w->findChild<QLineEdit *>("Text1")->setText("XYZ");

    click(w.get(), "OptionSEL1");
    EXPECT_EQ(rows(*w), (QStringList{"GROSSO", "ROSSINI"}));
    EXPECT_EQ(current(*w), "GROSSO");
    EXPECT_EQ(w->findChild<QLineEdit *>("Text1")->text(), "");
    EXPECT_EQ(w->S_posiz, "R");  // the type-ahead text stays
    // The kept R and this O make RO, which finds ROSSINI; no surname of this class starts with O
    // alone.
    QTest::keyClick(grid(*w), Qt::Key_O);
    EXPECT_EQ(current(*w), "ROSSINI");

    click(w.get(), "OptionSEL4");
    EXPECT_EQ(rows(*w), QStringList{"D'ANGELO"});
    // None of the four suppliers belongs to this class, so there is no current row and Cmd_mod can
    // only ask for a choice.
    click(w.get(), "OptionSEL2");
    EXPECT_FALSE(w->hasCurrentRow());
    click(w.get(), "Cmd_mod");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un fornitore!"});
    w->activate();  // coming back to the window keeps the class
    EXPECT_EQ(w->MyRS().recordCount(), 0);
}

TEST_F(SupplierListTest, SupplierInsertedOutsideTheClassShowsOnlyUnderTutti)
{
    addClasses();
    auto w = open();
    click(w.get(), "OptionSEL5");
    // Must be registered before Cmd_ins is clicked: the click returns only once the modal window
    // has closed.
    onNextModal([](QWidget *modal) {
        auto *f = static_cast<frmFORN *>(modal);
        static_cast<QLineEdit *>(f->field("AFO_COGNOME"))->setText("BIANCHI");
        auto *cause = static_cast<QComboBox *>(f->field("AFO_CODICE"));
        cause->setCurrentIndex(cause->findText(kW1));
        click(modal, "Cmd_salva");  // subject to withholding: not one of the "Altri"
    });
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(rows(*w), QStringList{"ROSSI SRL"});
    // Proves that BIANCHI was stored and was only kept out by the class.
    click(w.get(), "OptionSEL0");
    EXPECT_TRUE(rows(*w).contains("BIANCHI"));
}

TEST_F(SupplierListTest, OlmetoOrdersByQualificationAndSearchesTheBox)
{
    // A global that the window consults, so it is set before open().
    ModoOlmeto = true;
    addClasses();
    auto w = open();
    EXPECT_EQ(heading(*w, "afo_cognome"), "Cognome");
    EXPECT_TRUE(columnShown(*w, "afo_indirizb"));
    EXPECT_EQ(heading(*w, "afo_indirizb"), "Qualifica");
    auto *box = w->findChild<QLineEdit *>("Text1");
    EXPECT_TRUE(box->isVisibleTo(w.get()));

    struct Case {
        const char *order;
        const char *text;
        const char *found;
    };
    // OptionTBP0 searches surnames, OptionTBP1 qualifications. The text is trimmed and its case
    // ignored: " gro " finds GROSSO, "ing" finds ROSSINI by INGEGNERE. Without a match the first
    // row is taken, D'ANGELO or ROSSI SRL. The underscore counts as a plain character; as a
    // wildcard it could match GROSSO's AVVOCATO.
    const Case cases[] = {
        {"OptionTBP0", "ross", "ROSSI SRL"}, {"OptionTBP0", " gro ", "GROSSO"}, {"OptionTBP0", "ZZ", "D'ANGELO"},
        {"OptionTBP1", "ing", "ROSSINI"},    {"OptionTBP1", "gro", "ROSSI SRL"}, {"OptionTBP1", "", "ROSSI SRL"},
        {"OptionTBP1", "_", "ROSSI SRL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << " " << c.text);
        click(w.get(), c.order);
        // Moves the selection first, so that ending on the top row is the work of the search.
        QTest::keyClick(grid(*w), Qt::Key_Down);
        box->setText(QLatin1String(c.text));
        click(w.get(), "Cmd_seek");
        EXPECT_EQ(current(*w), QLatin1String(c.found));
        // The grid's selection and the recordset's position must name the same row, since the
        // buttons act on the current record.
        EXPECT_EQ(grid(*w)->currentIndex().row(), w->MyRS().absolutePosition());
    }
    // By qualification the supplier without one comes first.
    EXPECT_EQ(rows(*w), (QStringList{"ROSSI SRL", "GROSSO", "D'ANGELO", "ROSSINI"}));
}

TEST_F(SupplierListTest, DeletionIsRefusedForASupplierOfAMovement)
{
    addClasses();
    // The movement names 00003, D'ANGELO, who sorts first and is therefore current when the window
    // opens.
    db().exec("INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODCON, AMO_CODFOR) VALUES ('0000001', '001', '00003')");
    auto w = open();
    ASSERT_EQ(current(*w), "D'ANGELO");
    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?",
                                          "Sono presenti dati correlati, impossibile cancellazione!"}));
    // The last box is the refusal, which follows the confirmation although the answer was Yes.
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 4);

    // One row down is GROSSO, code 00002, which no movement names; once it is deleted the row
    // after it becomes current.
    QTest::keyClick(grid(*w), Qt::Key_Down);
    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN WHERE AFO_CODFOR = '00002'"), 0);
    EXPECT_EQ(current(*w), "ROSSI SRL");
}

TEST_F(SupplierListTest, SearchPrintsTheClassFoundAndListPrintsEveryone)
{
    addClasses();
    auto w = open();
    InputBoxScript input;
    platform::ReportCapture capture;

    click(w.get(), "OptionSEL1");
    input.answer("ross");
    click(w.get(), "Cmd_ric1");
    ASSERT_EQ(input.asked().size(), 1u);
    EXPECT_EQ(input.asked()[0].prompt, "Caratteri da ricercare");
    EXPECT_EQ(input.asked()[0].title, "Ricerca");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa ricerca nominativi");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stRicFor1.RPT"));
    // The text may stand anywhere in the surname and its case is ignored: "ross" is inside GROSSO
    // as well as at the start of ROSSINI.
    auto lines = capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(lines.size(), 2u);  // ROSSI SRL is no professional
    EXPECT_EQ(lines[0].texts().value(0), "GROSSO");
    EXPECT_EQ(lines[1].texts().value(0), "ROSSINI");

    // The apostrophe would end a quoted SQL text, so this name also checks that the search takes
    // it literally.
    input.answer("D'ANGELO");
    click(w.get(), "Cmd_ric1");  // not a professional
    EXPECT_EQ(boxes.texts(), QStringList{"Dati non trovati!"});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    click(w.get(), "OptionSEL0");
    input.answer("D'ANGELO");
    click(w.get(), "Cmd_ric1");
    // Two reports and not three: the search that found nothing opened none.
    ASSERT_EQ(capture.shown().size(), 2u);
    lines = capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts().value(0), "D'ANGELO");
    // No answer is waiting in the script, which counts as a cancelled input box.
    click(w.get(), "Cmd_ric9");  // cancelled: nothing searched
    EXPECT_EQ(capture.shown().size(), 2u);

    // Only ROSSI SRL belongs to this class, yet the telephone list below has four lines, so
    // printing ignores the option.
    click(w.get(), "OptionSEL5");
    click(w.get(), "Cmd_staana");
    click(w.get(), "Amd_statel");
    ASSERT_EQ(capture.shown().size(), 4u);
    EXPECT_EQ(capture.shown()[2].title, "Stampa fornitori");
    EXPECT_TRUE(capture.shown()[2].templatePath.endsWith("/stampe/stFornitori.RPT"));
    EXPECT_EQ(capture.shown()[3].title, "Stampa agenda telefonica fornitori");
    EXPECT_TRUE(capture.shown()[3].templatePath.endsWith("/stampe/stTelFornitori.RPT"));
    EXPECT_EQ(capture.shown()[3].report.linesOf(platform::ReportLine::Kind::Detail).size(), 4u);
    EXPECT_EQ(w->findChild<QPushButton *>("Cmd_staana")->toolTip(), "Stampa dell'anagrafica fornitori");
}
