/*
 * Runs the condominium and supercondominium record windows against the fixture's database. A
 * typical test seeds rows with SQL, opens a window to insert or modify, fills fields by their
 * column names, clicks Cmd_salva and compares the stored row. The text and put helpers serve both
 * windows, hiding whether a field is a combo box or a line edit. Messages raised on the way
 * collect in the fixture's boxes, which the refusal tests read.
 */
#include "condofixture.h"

#include "condominiums/frmCONDOMINI.h"
#include "condominiums/frmSUPCONDOMINI.h"

#include "support/windowfocus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Works for both window classes, since it needs only their field() lookup. The name must belong to
// a combo box or a line edit: whatever is not a combo box is cast to QLineEdit unchecked.
template <class W>
QString text(W &w, const char *field)
{
    QWidget *f = w.field(QLatin1String(field));
    if (auto *c = qobject_cast<QComboBox *>(f))
        return c->currentText();
    return static_cast<QLineEdit *>(f)->text();
}

// Replaces the whole value in one step without key events, so rules that act on keystrokes are not
// exercised; tests of those use QTest::keyClicks instead. Change signals still fire, which is what
// the copying between fields is tested through.
template <class W>
void put(W &w, const char *field, const QString &value)
{
    QWidget *f = w.field(QLatin1String(field));
    if (auto *c = qobject_cast<QComboBox *>(f))
        c->setEditText(value);
    else
        static_cast<QLineEdit *>(f)->setText(value);
}

}  // namespace

class CondominiumRecordTest : public CondoTest {
protected:
    // The caller owns the shown window. The code is left empty for an insert and names the stored
    // record for a modification.
    std::unique_ptr<frmCONDOMINI> open(bool insert, const QString &code = {})
    {
        auto w = std::make_unique<frmCONDOMINI>(db(), insert, code);
        w->show();
        return w;
    }
};

TEST_F(CondominiumRecordTest, NewCondominiumFillsHeadingsAndFiscalDomicileAsTyped)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('GENOVA', 'GE')");
    auto w = open(true);
    EXPECT_EQ(text(*w, "ACO_DESCR1"), "CONDOMINIO");
    for (const char *heading : {"ACO_INTREN1", "ACO_INTRIP1", "ACO_INTCIR1"})
        EXPECT_EQ(text(*w, heading), "CONDOMINIO") << heading;
    EXPECT_TRUE(w->option(2)->isChecked());  // "Sinistra"
    EXPECT_TRUE(w->option(3)->isChecked());  // "Fisica"
    EXPECT_TRUE(w->supercondominiumList()->isEnabled());
    EXPECT_EQ(w->supercondominiumList()->currentText(), "");

    put(*w, "ACO_DESCR2", "VIA ROMA 3");
    put(*w, "ACO_CAP", "16100");
    put(*w, "ACO_CITTA", "GENOVA");
    // The second address line reaches the three heading blocks and the fiscal domicile alike.
    for (const char *target : {"ACO_INTREN2", "ACO_INTRIP2", "ACO_INTCIR2", "ACO_DESCRDF"})
        EXPECT_EQ(text(*w, target), "VIA ROMA 3") << target;
    EXPECT_EQ(text(*w, "ACO_CAPDF"), "16100");
    EXPECT_EQ(text(*w, "ACO_CITTADF"), "GENOVA");
    EXPECT_EQ(text(*w, "ACO_PROV"), "GE");
    EXPECT_EQ(text(*w, "ACO_PROVDF"), "GE");
    put(*w, "ACO_CITTA", "RAPALLO");  // not listed: the province stays
    EXPECT_EQ(text(*w, "ACO_PROV"), "GE");

    // The title trims this part and joins it to ACO_DESCRB with one blank: " CONDOMINIO " and
    // "ROSSI" give "CONDOMINIO ROSSI". With the first part empty the blank remains, hence " ALFA"
    // in the modify test.
    put(*w, "ACO_DESCRB1", " CONDOMINIO ");
    put(*w, "ACO_DESCRB", "ROSSI");
    EXPECT_EQ(w->windowTitle(), "CONDOMINIO ROSSI");
    click(w.get(), "Cmd_salva");
    // The first code in an empty table is 001. Options 2 and 3, left as they opened, are stored as
    // S and 0, and the domicile city has followed the change to RAPALLO although the province did
    // not.
    EXPECT_EQ(db().rows("SELECT ACO_CODCON, ACO_INTCIR2, ACO_CIRDS, ACO_PFPG, ACO_CITTADF FROM ANCONDO"),
              (std::vector<QVariantList>{{"001", "VIA ROMA 3", "S", "0", "RAPALLO"}}));
}

TEST_F(CondominiumRecordTest, ModifyCopiesNothingAndKeepsTheSupercondominium)
{
    addSupercondominium("01", "GRANDE");
    addCondominium("002", "ALFA", "01");
    // X matches neither side, so options 1 and 2 must both open unchecked, while 1 must check
    // option 4. VECCHIA differs from the new address, so a copy made by mistake would show.
    db().exec("UPDATE ANCONDO SET ACO_INTREN2 = 'VECCHIA', ACO_CIRDS = 'X', ACO_PFPG = '1' WHERE ACO_CODCON = '002'");
    auto w = open(false, "002");
    EXPECT_EQ(w->windowTitle(), " ALFA");
    EXPECT_FALSE(w->supercondominiumList()->isEnabled());
    EXPECT_EQ(w->supercondominiumList()->currentText(), "GRANDE");
    EXPECT_FALSE(w->option(1)->isChecked());
    EXPECT_FALSE(w->option(2)->isChecked());
    EXPECT_TRUE(w->option(4)->isChecked());
    put(*w, "ACO_DESCR2", "NUOVA");
    EXPECT_EQ(text(*w, "ACO_INTREN2"), "VECCHIA");
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(db().rows("SELECT ACO_CODSUP, ACO_DESCR2, ACO_INTREN2 FROM ANCONDO"),
              (std::vector<QVariantList>{{"01", "NUOVA", "VECCHIA"}}));
}

TEST_F(CondominiumRecordTest, EmptyShortDescriptionWritesNothing)
{
    auto w = open(true);
    put(*w, "ACO_CITTA", "PISA");
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la descrizione per il condominio!"});
    EXPECT_TRUE(w->isVisible());
    // Counts cannot be negative, so a sum of 0 proves all four tables empty. PISA was typed
    // beforehand to show that the refusal comes before the city is stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO") + count("SELECT COUNT(*) FROM TBCITTA") +
                  count("SELECT COUNT(*) FROM ANTIPCON") + count("SELECT COUNT(*) FROM ANSCALE"),
              0);
}

TEST_F(CondominiumRecordTest, ListsSetSupercondominiumAndAdministrator)
{
    addSupercondominium("03", "GRANDE");
    db().exec("INSERT INTO ANFORN (AFO_CODFOR, AFO_COGNOME, AFO_NOME) VALUES ('00042', 'NERI', 'LUCA')");
    auto w = open(true);
    put(*w, "ACO_DESCRB", "X");
    QComboBox *supers = w->supercondominiumList();
    EXPECT_EQ(supers->itemText(supers->count() - 1), "   ");
    supers->setCurrentIndex(supers->findText("GRANDE"));
    w->administratorList()->setCurrentIndex(w->administratorList()->findText("NERI LUCA"));
    // A typed letter only raises the message; the 03 saved below shows that the choice made from
    // the list survives it.
    QTest::keyClick(supers, Qt::Key_A);
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare il supercondominio dalla lista!"});
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(db().rows("SELECT ACO_CODSUP, ACO_CODAMM FROM ANCONDO"), (std::vector<QVariantList>{{"03", "00042"}}));

    // The blank entry takes the supercondominium away again.
    auto again = open(true);
    put(*again, "ACO_DESCRB", "Y");
    // An entry is chosen first so that the blank one, last in the list, has a choice to undo.
    again->supercondominiumList()->setCurrentIndex(0);
    again->supercondominiumList()->setCurrentIndex(again->supercondominiumList()->count() - 1);
    click(again.get(), "Cmd_salva");
    EXPECT_EQ(db().scalar("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_DESCRB = 'Y'").toString(), "");
}

TEST_F(CondominiumRecordTest, TypingRules)
{
    auto w = open(true);
    struct Case {
        const char *field;
        const char *keys;
        const char *result;
    };
    // Keys go in one at a time and unwanted ones are dropped: 16a1 leaves 161, and ge1'n" loses
    // the digit and both quotes and is capitalised to GEN.
    const Case cases[] = {{"ACO_DESCRB", "rossi", "ROSSI"}, {"ACO_CAP", "16a1", "161"},
                          {"ACO_TU", "x", ""},              {"ACO_TU", "u", "U"},
                          {"ACO_IP", "p", "P"},             {"ACO_CITTA", "ge1'n\"", "GEN"}};
    for (const Case &c : cases) {
        put(*w, c.field, "");
        QTest::keyClicks(w->field(QLatin1String(c.field)), QLatin1String(c.keys));
        EXPECT_EQ(text(*w, c.field), QLatin1String(c.result)) << c.field << " " << c.keys;
    }
    // A one-letter box is shortened by Backspace, as every box is.
    for (const char *field : {"ACO_TU", "ACO_IP"}) {
        // Relies on the loop above having left U and P in these boxes.
        QTest::keyClick(w->field(QLatin1String(field)), Qt::Key_Backspace);
        EXPECT_EQ(text(*w, field), "") << field;
    }
}

// Counterpart of the condominium fixture for frmSUPCONDOMINI, whose codes have two digits instead
// of three.
class SupercondominiumRecordTest : public CondoTest {
protected:
    std::unique_ptr<frmSUPCONDOMINI> open(bool insert, const QString &code = {})
    {
        auto w = std::make_unique<frmSUPCONDOMINI>(db(), insert, code);
        w->show();
        return w;
    }
};

TEST_F(SupercondominiumRecordTest, InsertFollowsTheDescriptionLinesAndSaves)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('GENOVA', 'GE')");
    auto w = open(true);
    for (const char *heading : {"ASU_DESCR1", "ASU_INTREN1", "ASU_INTRIP1", "ASU_INTCIR1"})
        EXPECT_EQ(text(*w, heading), "SUPERCONDOMINIO") << heading;
    EXPECT_TRUE(w->option(2)->isChecked());
    EXPECT_TRUE(w->option(3)->isChecked());
    put(*w, "ASU_DESCR2", "VIA ROMA 3");
    for (const char *heading : {"ASU_INTREN2", "ASU_INTRIP2", "ASU_INTCIR2"})
        EXPECT_EQ(text(*w, heading), "VIA ROMA 3") << heading;
    // Typed in lower case on purpose: the capitals must be applied for the name to match GENOVA
    // and bring its province.
    QTest::keyClicks(w->field("ASU_CITTA"), "genova");
    EXPECT_EQ(text(*w, "ASU_CITTA"), "GENOVA");
    EXPECT_EQ(text(*w, "ASU_PROV"), "GE");
    put(*w, "ASU_DESCRB1", "SUPER");
    put(*w, "ASU_DESCRB", "ROSSI");
    EXPECT_EQ(w->windowTitle(), "SUPER ROSSI");
    put(*w, "ASU_CITTA", "CHIAVARI");
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(db().rows("SELECT ASU_CODSUP, ASU_INTCIR2, ASU_CIRDS, ASU_PFPG FROM ANSUPER"),
              (std::vector<QVariantList>{{"01", "VIA ROMA 3", "S", "0"}}));
    // Saving adds the unlisted city to TBCITTA with no province, not with the GE found earlier for
    // GENOVA.
    EXPECT_EQ(db().rows("SELECT PR FROM TBCITTA WHERE CITTA = 'CHIAVARI'"), (std::vector<QVariantList>{{QVariant()}}));
}

TEST_F(SupercondominiumRecordTest, ModifyLeavesHeadingsAndSubalternoAlone)
{
    addSupercondominium("04", "ALFA");
    // ASU_SUBALT is set by SQL and never touched in the window, so finding 7 after the save shows
    // that it is not overwritten.
    db().exec("UPDATE ANSUPER SET ASU_INTREN1 = 'TESTA', ASU_SUBALT = '7' WHERE ASU_CODSUP = '04'");
    auto w = open(false, "04");
    put(*w, "ASU_DESCR1", "ALTRO");
    EXPECT_EQ(text(*w, "ASU_INTREN1"), "TESTA");
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(db().rows("SELECT ASU_DESCR1, ASU_INTREN1, ASU_SUBALT FROM ANSUPER"),
              (std::vector<QVariantList>{{"ALTRO", "TESTA", "7"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP"), 0);

    auto empty = open(true);
    click(empty.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la descrizione per il supercondominio!"});
    // Only the seeded record 04 remains; the refused insert added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSUPER"), 1);
}

// A blank typed at once goes into the first field, not onto a button that would close the window.
TEST_F(CondominiumRecordTest, RecordWindowsOpenOnTheirFirstField)
{
    frmCONDOMINI condo(db(), true, QString());
    EXPECT_EQ(focusNameOnceShown(&condo), "aco_descrb1");
    condo.close();
    frmSUPCONDOMINI super(db(), true, QString());
    EXPECT_EQ(focusNameOnceShown(&super), "asu_descrb1");
    super.close();
}
