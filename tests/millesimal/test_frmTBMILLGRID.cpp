/*
 * Drives the list of millesimal tables and the record window it opens: inserting, changing,
 * deleting, marking for print and leaving. The record window is modal, so a test registers its
 * script with onNextModal, and queues the answers to later boxes, before the click that opens it.
 * Afterwards it compares the box texts, the row the list stands on and the database. The chosen
 * condominium comes in through the global CondominioCorrente and goes back to it when the list is
 * left.
 */
#include "millfixture.h"

#include "millesimal/frmTBMILL.h"
#include "millesimal/frmTBMILLGRID.h"

#include "platform/report.h"
#include "shell/globals.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Fills the record window that is about to open and presses one of its buttons.
void fillNext(const QString &descr, const char *button, bool meter = false, const QString &total = {})
{
    // The lambda runs after fillNext has returned, so it captures by copy; references to descr and
    // total could dangle by then.
    onNextModal([=](QWidget *w) {
        auto *record = qobject_cast<frmTBMILL *>(w);
        ASSERT_NE(record, nullptr);
        record->txtFields(0)->setText(descr);
        // A null total keeps the figure the window proposes, while an empty but non-null one would
        // clear the field.
        if (!total.isNull())
            record->txtFields(3)->setText(total);
        if (meter)
            record->findChild<QRadioButton *>("Option1")->setChecked(true);
        click(record, button);
    });
}

}  // namespace

class TablesListTest : public MillTest {
protected:
    void SetUp() override
    {
        MillTest::SetUp();
        buildEstate();
        // The list opens on the condominium with this description, so tests that want another one
        // change it before open.
        CondominioCorrente = QStringLiteral("ROSSI");
    }
    std::unique_ptr<frmTBMILLGRID> open()
    {
        auto w = std::make_unique<frmTBMILLGRID>(db());
        w->show();
        return w;
    }
    QString currentDescr(frmTBMILLGRID &w)
    {
        // Without a current row there is no field to read, and an empty string stands for that
        // case.
        return w.hasCurrentRow() ? w.MyRS().value("atb_descr").toString() : QString();
    }
};

TEST_F(TablesListTest, InsertSavesWithZeroValuesAndAsksTheFollowUp)
{
    auto w = open();
    ASSERT_EQ(w->Combokey(0)->currentText(), "ROSSI");
    // The script must be in place before Cmd_ins is clicked, because that click does not return
    // until the record window has closed.
    fillNext(QStringLiteral("GENERALE"), "Cmd_salva");
    boxes.answer(platform::Answer::No);
    click(w.get(), "Cmd_ins");

    EXPECT_EQ(currentDescr(*w), "GENERALE");
    // ROSSI has units 0001 to 0004, and each of them gets a zero value in the new table.
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = '0001' and AMI_VALORE = 0"), 4);
    auto row = db().rows("select ATB_CODCON, ATB_CODSUP, ATB_TOT, ATB_DECIM, ATB_CONTATORE, ifnull(ATB_SEL, '')"
                         " from ANTBMILL");
    ASSERT_EQ(row.size(), 1u);
    // The total of 1000 and the 0 decimals were never typed, so they are the record window's
    // defaults. N marks a table that is not a meter table, and ifnull makes an unset print mark
    // compare as empty.
    EXPECT_EQ(row[0], (QVariantList{"001", "", 1000.0, 0LL, "N", ""}));
    ASSERT_EQ(boxes.texts(), QStringList("Vuoi inserire i valori millesimali?"));
    EXPECT_EQ(boxes.shown().front().helpContext, 97);

    // A meter table in a supercondominium; then a cancelled insert still asks, by the last saved flag.
    w->choose(1, 0);
    // Choosing a supercondominium clears the condominium list, so the new table has a single
    // owner.
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    fillNext(QStringLiteral("ACQUA"), "Cmd_salva", true);
    boxes.clear();
    boxes.answer(platform::Answer::No);
    click(w.get(), "Cmd_ins");
    EXPECT_TRUE(w->bConta);
    // Joining the codes checks both at once: nothing before the bar, 01 after it.
    EXPECT_EQ(db().scalar("select ATB_CODCON || '|' || ATB_CODSUP from ANTBMILL where ATB_DESCR = 'ACQUA'").toString(),
              "|01");
    // Supercondominium 01 covers both condominiums, so the four units of ROSSI and unit 0005 of
    // VERDI make 5.
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = '0002'"), 5);
    onNextModal([](QWidget *w) { click(w, "Cmd_annulla"); });
    boxes.answer(platform::Answer::No);
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList({"Vuoi fare l'assegnazione minimo?", "Vuoi fare l'assegnazione minimo?"}));
}

TEST_F(TablesListTest, RecordWindowChecksAndContinue)
{
    auto w = open();
    onNextModal([](QWidget *dialog) {
        auto *record = qobject_cast<frmTBMILL *>(dialog);
        EXPECT_TRUE(record->findChild<QPushButton *>("Cmd_cont")->isEnabled());
        EXPECT_EQ(record->txtFields(3)->text(), "1000");
        // Backspace shortens the total, as it does every box; a dot is no comma there.
        record->txtFields(3)->end(false);
        // The caret stands behind the last digit, so the backspace turns 1000 into 100 and the dot
        // then changes nothing.
        QTest::keyClicks(record->txtFields(3), "\b.");
        EXPECT_EQ(record->txtFields(3)->text(), "100");
        record->txtFields(3)->setText("1000");
        // This is the first of five refused attempts. Each one shows a single box and leaves the
        // record window open, so the script can correct one field and press again.
        click(record, "Cmd_salva");  // no description
        record->txtFields(0)->setText("SCALE");
        record->txtFields(1)->setText("MQ");
        record->txtFields(3)->clear();
        // An empty total, one with two commas and one with trailing letters all get the same
        // message.
        click(record, "Cmd_cont");
        record->txtFields(3)->setText("1,2,3");
        click(record, "Cmd_cont");
        record->txtFields(3)->setText("12abc");
        click(record, "Cmd_cont");
        record->txtFields(3)->setText("500,5");
        record->txtFields(2)->setText("x");  // pasted: the keys take 0 to 6 only
        click(record, "Cmd_cont");
        record->txtFields(2)->setText("0");
        record->txtFields(3)->setText("500,5");
        record->findChild<QRadioButton *>("Option1")->setChecked(true);
        // All fields are valid now, so this click saves SCALE and empties the window for another
        // table instead of closing it.
        click(record, "Cmd_cont");
        // The next table starts with the last unit of measure, 0 decimals, 1000 and the same meter choice.
        EXPECT_EQ(record->txtFields(0)->text(), "");
        EXPECT_EQ(record->txtFields(1)->text(), "MQ");
        EXPECT_EQ(record->txtFields(2)->text(), "0");
        EXPECT_EQ(record->txtFields(3)->text(), "1000");
        EXPECT_TRUE(record->findChild<QRadioButton *>("Option1")->isChecked());
        // SCALE was stored by the click on Cmd_cont, so cancelling drops only the new record that
        // was just begun.
        click(record, "Cmd_annulla");
    });
    boxes.answer(platform::Answer::No);
    click(w.get(), "Cmd_ins");
    // The first five texts belong to the refused attempts. The sixth comes from the list after the
    // window has closed, and it is the meter question because the saved table was a meter table.
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire la descrizione della tabella!", "Inserire il totale della tabella!",
                                          "Inserire il totale della tabella!", "Inserire il totale della tabella!",
                                          "Numero di decimali non valido!", "Vuoi fare l'assegnazione minimo?"}));
    // A single row proves that none of the refused attempts was stored. The typed 500,5 is kept as
    // the number 500.5.
    EXPECT_EQ(db().rows("select ATB_DESCR, ATB_MIS, ATB_TOT, ATB_CONTATORE from ANTBMILL"),
              (std::vector<QVariantList>{{"SCALE", "MQ", 500.5, "S"}}));

    // Changing: "&Continua" is disabled and the fields show the row.
    onNextModal([](QWidget *dialog) {
        auto *record = qobject_cast<frmTBMILL *>(dialog);
        EXPECT_FALSE(record->findChild<QPushButton *>("Cmd_cont")->isEnabled());
        EXPECT_EQ(record->txtFields(3)->text(), "500,5");
        record->txtFields(0)->setText("SCALE B");
        click(record, "Cmd_salva");
    });
    click(w.get(), "Cmd_mod");
    // The list still stands on the changed row and already shows its new description.
    EXPECT_EQ(currentDescr(*w), "SCALE B");
}

TEST_F(TablesListTest, DeleteAsksAboutValuesAndRefusesReferencedTables)
{
    addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("AAA"));
    addTable(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("BBB"));
    addTable(QStringLiteral("0003"), QStringLiteral("001"), {}, QStringLiteral("CCC"));
    addValue(QStringLiteral("0002"), QStringLiteral("0001"), 5);
    addValue(QStringLiteral("0003"), QStringLiteral("0001"), 0);
    // The three tables cover the three outcomes: 0001 is referred to from ANCONS, 0002 has a value
    // of 5, and 0003 has only a zero.
    db().exec("insert into ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_CODTBM) values ('0001', '01', '', '0001')");
    auto w = open();
    ASSERT_EQ(currentDescr(*w), "AAA");

    boxes.answer(platform::Answer::Yes);
    // The reference is reported only after the user has confirmed, so one answer has to be queued
    // even though nothing gets deleted.
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Confermi cancellazione ?",
                                          "Sono presenti dati correlati, impossibile cancellazione!"}));

    w->MyRS().moveNext();
    boxes.clear();
    // The answers are used in order: Yes to the deletion, then No to losing the values.
    boxes.answer(platform::Answer::Yes).answer(platform::Answer::No);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Confermi cancellazione ?",
                                          "Valori millesimali presenti. Confermi la cancellazione?",
                                          "Cancellazione non effettuata."}));
    EXPECT_EQ(count("select count(*) from ANTBMILL"), 3);

    // Values that add up to 0 go after the single question; the list then stands past its end.
    w->MyRS().moveLast();
    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList("Confermi cancellazione ?"));
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = '0003'"), 0);
    EXPECT_FALSE(w->hasCurrentRow());
    boxes.clear();
    // No row is current any more, and each of the two buttons has its own message for that.
    click(w.get(), "Cmd_mod");
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un condominio o un supercondominio!",
                                          "Selezionare una tabella millesimale!"}));
}

TEST_F(TablesListTest, MarkingPrintingAndLeaving)
{
    addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("AAA"));
    addTable(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("BBB"));
    addTable(QStringLiteral("0003"), QStringLiteral("002"), {}, QStringLiteral("ALTRO"));
    // This table belongs to condominium 002, so its mark must not count as a selection while ROSSI
    // is listed.
    db().exec("update ANTBMILL set ATB_SEL = 'S' where ATB_CODTBM = '0003'");
    for (const char *unit : {"0001", "0002"})
        addValue(QStringLiteral("0002"), QLatin1String(unit), 500);
    auto w = open();

    click(w.get(), "Amd_statab");
    EXPECT_EQ(boxes.texts(), QStringList("Non ci sono tabelle selezionate per la stampa!"));
    // The refused print leaves the other condominium's mark alone; only a print that goes through
    // clears the marks.
    EXPECT_EQ(db().scalar("select ATB_SEL from ANTBMILL where ATB_CODTBM = '0003'").toString(), "S");

    auto *grid = w->findChild<QTableView *>("DBGrid1");
    // The list starts on AAA, so this moves to BBB, table 0002. There a key other than S only
    // beeps, while S is written to the database at once.
    w->MyRS().moveNext();
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_EQ(boxes.beeps(), 1);
    QTest::keyClick(grid, Qt::Key_S);
    EXPECT_EQ(db().scalar("select ATB_SEL from ANTBMILL where ATB_CODTBM = '0002'").toString(), "S");
    QTest::keyClick(grid, Qt::Key_S);  // the cell holds text already
    EXPECT_EQ(boxes.beeps(), 2);

    // The capture is created before the print click so that the report can be examined afterwards.
    platform::ReportCapture capture;
    boxes.clear();
    click(w.get(), "Amd_statab");
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown().front().templatePath.endsWith("stTabMill.RPT"));
    EXPECT_EQ(capture.shown().front().title, "Stampa tabelle millesimali");
    // One detail line for each of the two units with a value in BBB; the unmarked AAA adds none.
    EXPECT_EQ(capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail).size(), 2u);
    EXPECT_EQ(count("select count(*) from ANTBMILL where ATB_SEL = 'S'"), 0);  // every owner's marks

    w->choose(1, 0);
    // With a supercondominium chosen there is no condominium to hand on, so leaving empties the
    // global.
    click(w.get(), "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(TablesListTest, UnknownCurrentCondominiumLeavesTheListEmpty)
{
    CondominioCorrente = QStringLiteral("NESSUNO");
    // A description that matches no condominium selects nothing, and the insert then stops at a
    // message. No script is registered because the record window must not open.
    auto w = open();
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    EXPECT_FALSE(w->hasCurrentRow());
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList("Selezionare un condominio o un supercondominio!"));
}

// A blank typed at once goes into the description, not onto a button that would close the window.
TEST_F(TablesListTest, RecordWindowOpensOnTheDescription)
{
    bool meter = false;
    // The window is given the address of meter, which is declared first and therefore outlives it.
    frmTBMILL record(db(), true, QString(), MillOwner{false, QStringLiteral("001")}, &meter);
    EXPECT_EQ(focusNameOnceShown(&record), "txtFields(0)");
    record.close();
}
