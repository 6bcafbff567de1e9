/*
 * Drives the budget chart windows as a user would: fills the named child widgets, clicks the
 * buttons and then checks grids, labels, message boxes and ANPREV rows. The message texts gather
 * in boxes in the order of the clicks, so a whole sequence can be compared at once. Record windows
 * opened by a list are handled by a ModalScript, which has to be in place before the click that
 * opens them. The windows share the global CondominioCorrente: a list starts from it and its
 * Cmd_esci button writes the current choice back.
 */
#include "chartfixture.h"

#include "chart_budget/frmPRCO.h"
#include "chart_budget/frmPRCOGRID.h"
#include "chart_budget/frmPRCOPCS.h"
#include "chart_budget/frmPRGAUTO.h"
#include "chart_budget/frmPRSO.h"
#include "chart_budget/frmPRSOGRID.h"
#include "chart_budget/frmSTPCP.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

template <typename T = QWidget>
T *child(QObject *parent, const char *name)
{
    // A wrong name is recorded as a failure but does not stop the test, so the pointer handed back
    // can be null.
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Drives the record window opened by a list instead of running it modally.
struct ModalScript {
    // The hook works for as long as the object lives, so a script must be declared before the
    // click that opens the window and after the locals its lambda captures by reference.
    explicit ModalScript(ModalHook hook) { setModalHook(std::move(hook)); }
    // Clearing the hook keeps a lambda that refers to the locals of a finished test from being
    // called by a later one.
    ~ModalScript() { setModalHook({}); }
};

}  // namespace

class ChartWindowTest : public ChartTest {
protected:
    // The global is set before a test builds its windows, because they take their first choice
    // from it and an earlier test may have left another value.
    void SetUp() override
    {
        ChartTest::SetUp();
        CondominioCorrente = "ALFA";
    }
};

TEST_F(ChartWindowTest, AccountsListChoosesOwnerAndYearSearchesAndDeletes)
{
    // The rows go in unsorted; in the list 01 comes first and 10 comes before 12, which the key
    // search below relies on.
    for (const char *code : {"10", "02", "01", "12"})
        addRow("0012", code, "", "D", 0);
    addRow("0012", "01", "001", "D", 0);
    frmPRCOGRID list(db());
    EXPECT_FALSE(list.grid()->verticalHeader()->isHidden());  // record selectors
    EXPECT_EQ(child<QComboBox>(&list, "Combokey(0)")->currentText(), "ALFA");
    QComboBox *years = child<QComboBox>(&list, "Combokey(2)");
    EXPECT_EQ(items(years), (QStringList{"2026", "2025"}));
    EXPECT_EQ(years->currentIndex(), -1);
    EXPECT_EQ(list.txtKeyS, "03");
    click(&list, "Cmd_mod");
    click(&list, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un condominio o un supercondominio e una gestione !",
                                           "Selezionare una gestione !"}));

    list.selection().chooseYear(0);
    EXPECT_EQ(list.txtKeyG, "0012");
    // Only account rows are listed: 01/001 is the fifth row of the year and is left out.
    EXPECT_EQ(list.TmpRS().recordCount(), 4);
    auto current = [&] { return list.TmpRS().value("APV_CONTO").toString(); };
    // Keys build up a prefix and move to the first code that starts with it. 9 is dropped because
    // no code starts with 129; 8 is backspace, which shortens 12 to 1 and lands on 10; 27 is
    // Escape, which empties the prefix and returns to the first row.
    list.handleKey('1');
    list.handleKey('2');
    EXPECT_EQ(current(), "12");
    list.handleKey('9');
    EXPECT_EQ(list.searchText(), "12");
    list.handleKey(8);
    EXPECT_EQ(current(), "10");
    list.handleKey(27);
    EXPECT_EQ(current(), "01");
    list.handleKey('_');  // no wildcard: no code begins with "_"
    EXPECT_EQ(list.searchText(), QString());
    EXPECT_EQ(current(), "01");

    boxes.clear();
    // Answers are used in the order of the questions: the first delete is declined and leaves the
    // five rows, the second goes ahead.
    boxes.answer(platform::Answer::No).answer(platform::Answer::Yes);
    click(&list, "Cmd_del");
    EXPECT_EQ(rowCount("0012"), 5);
    click(&list, "Cmd_del");
    EXPECT_EQ(rowCount("0012"), 3);  // account 01 with its sub-account
    EXPECT_EQ(boxes.shown().at(0).helpContext, 11);
    EXPECT_EQ(list.TmpRS().recordCount(), 3);

    // Choosing the supercondominium drops the condominium and lists only its own years.
    list.selection().chooseSupercondominium(0);
    EXPECT_EQ(child<QComboBox>(&list, "Combokey(0)")->currentIndex(), -1);
    EXPECT_EQ(items(years), QStringList{"S2026"});
    EXPECT_EQ(list.TmpRS().recordCount(), 0);
    // Leaving with no condominium chosen empties the global instead of keeping ALFA.
    click(&list, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, QString());
}

TEST_F(ChartWindowTest, AccountRecordInsertsThroughTheList)
{
    frmPRCOGRID list(db());
    list.selection().chooseYear(0);
    // Cmd_cont saves and leaves the window open, so the same code can be sent twice: the first
    // save writes B1, the second is refused, and Cmd_annulla closes without undoing the first.
    ModalScript script([](QDialog &d) {
        child<QLineEdit>(&d, "txtFields(0)")->setText("B1");
        child<QLineEdit>(&d, "txtFields(1)")->setText("ASCENSORE");
        click(&d, "Cmd_cont");
        click(&d, "Cmd_cont");  // same code again
        click(&d, "Cmd_annulla");
    });
    click(&list, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList{"Conto già esistente !"});
    EXPECT_EQ(list.TmpRS().recordCount(), 1);
    EXPECT_EQ(db().rows("SELECT APV_CODSUP, APV_CODCON, APV_CONTO, APV_DESCR, APV_DAAV FROM ANPREV"),
              (std::vector<QVariantList>{{"03", "001", "B1", "ASCENSORE", "D"}}));
}

TEST_F(ChartWindowTest, SubAccountListShowsTheBudgetTotalMovedByEachSave)
{
    addRow("0012", "01", "", "D", 70);
    addRow("0012", "01", "001", "D", 100);
    addRow("0012", "01", "002", "A", 30);
    addRow("0012", "02", "", "D", 50);
    addRow("0012", "02", "001", "D", 50);
    frmPRSOGRID list(db());
    QLabel *total = child<QLabel>(&list, "Labeltot(0)");
    EXPECT_EQ(total->text(), QString());
    list.selection().chooseYear(0);
    // 120 is the sum of the accounts, 70 + 50, and agrees with the signed sub-accounts, 100 - 30 +
    // 50.
    EXPECT_EQ(total->text(), "120,00");

    click(&list, "Cmd_mod");  // the account row is current
    click(&list, "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un sottoconto !", "Selezionare un sottoconto !"}));

    // Positions count from 0 over accounts and sub-accounts together: 0 is account 01, 1 is
    // 01/001, 3 is account 02 and 4 is 02/001.
    list.TmpRS().setAbsolutePosition(1);
    ModalScript script([](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "txtFields(3)")->text(), "100,00");
        child<QLineEdit>(&d, "txtFields(3)")->setText("150");
        click(&d, "Cmd_salva");
    });
    click(&list, "Cmd_mod");
    // Raising a debit from 100 to 150 moves the account from 70 to 120 and the total by the same
    // 50, from 120 to 170.
    EXPECT_EQ(total->text(), "170,00");
    EXPECT_EQ(amount("0012", "01"), 120.0);
    EXPECT_EQ(list.TmpRS().absolutePosition(), 1);

    // A new credit sub-account proposed from the row of account 02.
    list.TmpRS().setAbsolutePosition(4);
    // This hook takes the place of the first, whose script is still in scope.
    ModalScript insert([](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "txtFields(3)")->text(), "0,00");
        child<QLineEdit>(&d, "txtFields(2)")->setText("002");
        // 20,004 counts as 20,00: on the credit side it takes the account from 50 to exactly 30
        // and the total from 170 to 150.
        child<QLineEdit>(&d, "txtFields(3)")->setText("20,004");
        child<QRadioButton>(&d, "Option2")->click();
        click(&d, "Cmd_salva");
    });
    click(&list, "Cmd_ins");
    EXPECT_EQ(amount("0012", "02"), 30.0);
    EXPECT_EQ(total->text(), "150,00");
}

// "&Continua" keeps the typed fields and brings back the side proposed by the account, whether the
// save wrote the row or a check stopped it.
TEST_F(ChartWindowTest, SubAccountContinueBringsBackTheProposedSide)
{
    addRow("0012", "05", "", "A", 0);
    frmPRSOGRID list(db());
    list.selection().chooseYear(0);
    std::vector<bool> avere;
    ModalScript script([&](QDialog &d) {
        auto *sideAvere = child<QRadioButton>(&d, "Option2");
        avere.push_back(sideAvere->isChecked());
        child<QLineEdit>(&d, "txtFields(2)")->setText("001");
        child<QLineEdit>(&d, "txtFields(3)")->setText("10");
        for (int i = 0; i < 2; ++i) {  // the second time the code is taken
            // Moving to the debit side before each save makes the return to credit visible;
            // otherwise the button would already stand there.
            child<QRadioButton>(&d, "Option1")->click();
            click(&d, "Cmd_cont");
            avere.push_back(sideAvere->isChecked());
            EXPECT_EQ(child<QLineEdit>(&d, "txtFields(2)")->text(), "001");
        }
        click(&d, "Cmd_annulla");
    });
    click(&list, "Cmd_ins");
    EXPECT_EQ(avere, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(boxes.texts(), QStringList{"Sottoconto già esistente !"});
    // The one stored row has side D: the save took the clicked side before the button went back.
    EXPECT_EQ(db().rows("SELECT APV_SOTTO, APV_DAAV, APV_IMPORTO FROM ANPREV WHERE APV_SOTTO <> ''"),
              (std::vector<QVariantList>{{"001", "D", 10.0}}));
}

TEST_F(ChartWindowTest, PrintNeedsAYearAndPreviewsTheChart)
{
    addRow("0012", "01", "", "D", 0, "Pulizia");
    frmSTPCP window(db());
    // In place before the first click, so the count of 1 below also shows that the refused click
    // previewed nothing.
    platform::ReportCapture capture;
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});
    window.selection().chooseYear(0);
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().title, "Stampa piano dei conti preventivo");
    EXPECT_TRUE(capture.shown().front().templatePath.endsWith("stampe/stPCPreventivo.RPT"));
    click(&window, "Cmd_annulla");
    EXPECT_EQ(child<QComboBox>(&window, "Combokey(3)")->count(), 0);
    EXPECT_EQ(CondominioCorrente, "ALFA");
}

TEST_F(ChartWindowTest, GenerationWindowChecksItsChoicesAndTheRoundingStep)
{
    addRow("0007", "01", "", "D", 0);
    addRow("0007", "01", "001", "D", 10);
    BudgetGenerationWindow window(db(), false);
    EXPECT_EQ(window.A_codcon, "001");
    EXPECT_EQ(window.P_codcon, "001");
    EXPECT_EQ(window.S_codsup, "03");
    // Four clicks on Cmd_ins give the four messages compared at the end: no target year, a step of
    // zero, a percentage that is no number, then success.
    click(&window, "Cmd_ins");
    window.chooseInList(2, 0);  // 2026
    window.chooseInList(3, 0);  // structure from the budget
    // The test makes no choice in list 5, yet it must already stand on its first entry.
    EXPECT_EQ(window.combo(5)->currentIndex(), 0);
    window.chooseInList(4, 1);  // 2025
    EXPECT_EQ(window.I_codges, "0007");
    // There are no useful multiples of zero, so a typed 0,00 is refused, whereas a blank step is
    // accepted and shows as 1,00 afterwards.
    child<QLineEdit>(&window, "txtFields(1)")->setText("0,00");
    click(&window, "Cmd_ins");
    child<QLineEdit>(&window, "txtFields(1)")->setText("");
    child<QLineEdit>(&window, "txtFields(0)")->setText("-");
    click(&window, "Cmd_ins");
    EXPECT_EQ(rowCount("0012"), 0);
    // A blank percentage means no rise, so 10 stays 10; the lone minus sign was refused.
    child<QLineEdit>(&window, "txtFields(0)")->setText("");
    click(&window, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare la gestione da preparare!",
                                           "Arrotondamento a zero non consentito!", "Aumento non valido!",
                                           "Piano dei conti preventivo caricato, totale 10,00 !"}));
    EXPECT_EQ(child<QLineEdit>(&window, "txtFields(1)")->text(), "1,00");
    EXPECT_EQ(amount("0012", "01"), 10.0);
}

TEST_F(ChartWindowTest, AccountRecordChangesDescriptionAndTableButNotCodeOrSide)
{
    db().exec("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_DESCR) VALUES ('0004', '001', 'GENERALE')");
    // This table belongs to condominium 002 and must not turn up among the choices for 001.
    db().exec("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_DESCR) VALUES ('0005', '002', 'ALTRO')");
    addRow("0012", "01", "", "A", 0, "PULIZIA", "001", "03", "0004");
    frmPRCOGRID list(db());
    list.selection().chooseYear(0);
    EXPECT_EQ(list.grid()->model()->data(list.grid()->model()->index(0, 6)).toString(), "GENERALE");
    ModalScript script([](QDialog &d) {
        EXPECT_FALSE(child<QLineEdit>(&d, "txtFields(0)")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(&d, "Option2")->isChecked());
        QComboBox *tables = child<QComboBox>(&d, "Combokey(0)");
        EXPECT_EQ(items(tables), (QStringList{"GENERALE", ""}));
        EXPECT_EQ(tables->currentIndex(), 0);
        EXPECT_FALSE(child<QPushButton>(&d, "Cmd_cont")->isEnabled());
        // The button is disabled, so the method is called directly to reach the refusal it makes
        // by itself.
        dynamic_cast<frmPRCO &>(d).continua();
        child<QLineEdit>(&d, "txtFields(1)")->setText("PULIZIA SCALE");
        tables->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand.
        emit tables->activated(1);
        click(&d, "Cmd_salva");
    });
    // 13 is Enter, which opens the current record for a change.
    list.handleKey(13);
    EXPECT_EQ(boxes.texts(), QStringList{"Funzione non disponibile in modifica!"});
    EXPECT_EQ(db().rows("SELECT APV_CONTO, APV_DESCR, APV_CODTBM, APV_DAAV FROM ANPREV"),
              (std::vector<QVariantList>{{"01", "PULIZIA SCALE", "", "A"}}));
}

TEST_F(ChartWindowTest, SubAccountGridEditsOnlyTheDescriptionAndSearchesOnlyInTheCodeColumn)
{
    addRow("0012", "01", "", "D", 0, "Uno");
    addRow("0012", "02", "", "D", 0, "Due");
    frmPRSOGRID list(db());
    list.selection().chooseYear(0);
    QAbstractItemModel *model = list.grid()->model();
    const int descr = list.TmpRS().fieldIndex("APV_DESCR");
    const int importo = list.TmpRS().fieldIndex("APV_IMPORTO");
    EXPECT_TRUE(model->flags(model->index(1, descr)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, importo)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->data(model->index(1, importo)).toString(), "0,00");
    // setData writes straight to the database row, with no save button in between; the amount in
    // the same row must not move.
    EXPECT_TRUE(model->setData(model->index(1, descr), "Due bis"));
    EXPECT_EQ(db().scalar("SELECT APV_DESCR FROM ANPREV WHERE APV_CONTO = '02'").toString(), "Due bis");
    EXPECT_EQ(db().scalar("SELECT APV_IMPORTO FROM ANPREV WHERE APV_CONTO = '02'").toDouble(), 0.0);

    // In the description column typed keys belong to the cell, not to the search.
    list.grid()->setCurrentIndex(model->index(0, descr));
    QTest::keyClick(list.grid(), Qt::Key_0);
    QTest::keyClick(list.grid(), Qt::Key_2);
    EXPECT_EQ(list.searchText(), QString());
    list.grid()->setCurrentIndex(model->index(0, list.TmpRS().fieldIndex("APV_CONTO")));
    QTest::keyClick(list.grid(), Qt::Key_0);
    QTest::keyClick(list.grid(), Qt::Key_2);
    EXPECT_EQ(list.searchText(), "02");
    EXPECT_EQ(list.TmpRS().value("APV_CONTO").toString(), "02");

    // A double click belongs to the cell as well: it opens no record window.
    list.grid()->setCurrentIndex(model->index(0, descr));
    // visualRect gives viewport coordinates, so the event has to go to the viewport and not to the
    // grid.
    QTest::mouseDClick(list.grid()->viewport(), Qt::LeftButton, {},
                       list.grid()->visualRect(model->index(0, descr)).center());
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(ChartWindowTest, CopyWindowOffersTheYearsAccountsAndCopiesUnderTheNewCode)
{
    for (const char *code : {"$", "01", "ZZ"})
        addRow("0012", code, "", "D", 0, "Spese");
    addRow("0012", "01", "001", "D", 12.5, "Sub");
    {
        frmPRCOPCS window(db());
        window.selection().chooseYear(0);
        QComboBox *accounts = child<QComboBox>(&window, "Combokey(3)");
        EXPECT_EQ(items(accounts), QStringList{"01"});
        click(&window, "Cmd_cop");
        window.chooseAccount(0);
        EXPECT_EQ(child<QLabel>(&window, "LabelConto")->text(), "Spese");
        // Lower-case zz is refused too, so the case of the letters does not let a reserved code
        // through.
        child<QLineEdit>(&window, "txtFields(0)")->setText("zz");
        click(&window, "Cmd_cop");
        child<QLineEdit>(&window, "txtFields(0)")->setText("07");
        click(&window, "Cmd_cop");
        // The same target again: the copy made by the click before now stands in the way.
        click(&window, "Cmd_cop");
        window.selection().chooseSupercondominium(0);
        click(&window, "Cmd_esci");
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare conto da copiare!", "Conto non inseribile !",
                                           "Conto e sottoconti copiati!", "Conto già presente!"}));
    EXPECT_EQ(boxes.shown().at(2).icon, platform::Icon::Information);
    EXPECT_EQ(amount("0012", "07", "001"), 12.5);
    EXPECT_EQ(CondominioCorrente, QString());
}

// Typing starts in the code of a new row; a code that cannot change gives the focus to the next field.
TEST_F(ChartWindowTest, RecordWindowsOpenOnTheirFirstField)
{
    addRow("0012", "01", "", "D", 100);
    addRow("0012", "01", "001", "D", 100);
    std::string focus;
    ModalScript script([&](QDialog &d) {
        focus = focusNameOnceShown(&d);
        d.reject();
    });
    frmPRCOGRID accounts(db());
    accounts.selection().chooseYear(0);
    click(&accounts, "Cmd_ins");
    EXPECT_EQ(focus, "txtFields(0)");
    click(&accounts, "Cmd_mod");
    EXPECT_EQ(focus, "txtFields(1)");

    frmPRSOGRID subAccounts(db());
    subAccounts.selection().chooseYear(0);
    click(&subAccounts, "Cmd_ins");
    EXPECT_EQ(focus, "txtFields(2)");
    // Cmd_mod asks for a sub-account when an account row is current, so the position moves to
    // 01/001 first.
    subAccounts.TmpRS().setAbsolutePosition(1);
    click(&subAccounts, "Cmd_mod");
    EXPECT_EQ(focus, "txtFields(2)");
}
