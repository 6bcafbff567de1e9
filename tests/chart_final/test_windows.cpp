/*
 * Drives the account list, the sub-account list and the record dialogs they open, checking
 * messages, enabled fields, focus and the ANCONS rows left behind. A typical test selects a
 * condominium and year, puts the list's recordset on a row with moveTo and clicks a button, which
 * acts on that current row. Record dialogs open inside the click, so a ModalScript has to be in
 * place beforehand to do the typing. Answers to questions are likewise given to boxes before the
 * click that asks them.
 */
#include "finalfixture.h"

#include "chart_final/finalchart.h"
#include "chart_final/frmCOCO.h"
#include "chart_final/frmCOCOGRID.h"
#include "chart_final/frmCOSO.h"
#include "chart_final/frmCOSOGRID.h"

#include "forms/fieldwidgets.h"
#include "shell/globals.h"
#include "years/years.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Finds a control by its object name, which includes the index, as in Combokey(2). The default
// type QWidget is enough for checks of the enabled state. A name that exists with another type is
// not found either, and the failure shows the name.
template <typename T = QWidget>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Reads one field of all rows in recordset order, so a comparison checks the sorting as well as
// the content.
QStringList column(platform::Recordset &rs, const char *field)
{
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.valueAt(i, rs.fieldIndex(QString::fromLatin1(field))).toString();
    return out;
}

// Makes the row with exactly these two codes current. With sotto left out it finds the account
// row, whose sub-account code is empty, and not one of its sub-accounts. Positions count from 0.
// If no row matches, the test is marked as failed and the position stays on the last row tried.
void moveTo(ChartListWindow &list, const QString &conto, const QString &sotto = {})
{
    for (int i = 0; i < list.TmpRS().recordCount(); ++i) {
        list.TmpRS().setAbsolutePosition(i);
        if (list.TmpRS().value("ACN_CONTO").toString() == conto && list.TmpRS().value("ACN_SOTTO").toString() == sotto)
            return;
    }
    ADD_FAILURE() << "no row " << conto.toStdString() << "/" << sotto.toStdString();
}

// Keeps a hook installed for as long as the object lives, for one dialog or several. The hooks
// below capture local variables by reference, so the destructor has to remove them before those
// variables go; declare a script after the variables it uses.
struct ModalScript {
    explicit ModalScript(ModalHook hook) { setModalHook(std::move(hook)); }
    ~ModalScript() { setModalHook({}); }
};

}  // namespace

// Year 0012 gets five accounts and six sub-accounts. 02/002 is linked to %/003, which later blocks
// the deletion of %/003. Account 07 belongs to 0007 and would show up in a list that mixed the two
// years.
class FinalWindowTest : public FinalChartTest {
protected:
    void SetUp() override
    {
        FinalChartTest::SetUp();
        CondominioCorrente = QStringLiteral("ALFA");
        for (const char *code : {"$", "%", "01", "02", "ZZ"})
            addRow("0012", code, "");
        addRow("0012", "01", "001");
        addRow("0012", "ZZ", "001");
        addRow("0012", "$", "00");
        addRow("0012", "%", "003");
        addRow("0012", "%", "004");
        addRow("0012", "02", "002", "", 0, 0, "%", "003", 2);
        addRow("0007", "07", "");
    }
};

// Building the list is enough to select 2026 and load its rows. Of the five accounts in the year,
// $ and % are not shown in this list.
TEST_F(FinalWindowTest, AccountsListOpensOnTheMovementWindowsYearAndGuardsZZ)
{
    GestioneCorrente = QStringLiteral("2026");
    frmCOCOGRID list(db());
    EXPECT_EQ(child<QComboBox>(&list, "Combokey(2)")->currentText(), "2026");
    EXPECT_EQ(list.txtKeyG, "0012");
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO"), (QStringList{"01", "02", "ZZ"}));
    EXPECT_EQ(list.Dtini, QDate(2026, 1, 1));
    EXPECT_EQ(list.Dtfin, QDate(2026, 12, 31));

    moveTo(list, "ZZ");
    click(&list, "Cmd_mod");
    click(&list, "Cmd_del");
    // 13 is the Enter key; it acts like Cmd_mod and so gives the same refusal.
    list.handleKey(13);
    EXPECT_EQ(boxes.texts(), (QStringList{"Impossibile modificare il conto !", "Impossibile eliminare il conto !",
                                           "Impossibile modificare il conto !"}));
    boxes.clear();
    moveTo(list, "01");
    boxes.answer(platform::Answer::Yes);
    click(&list, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione conto e sottoconti ?"});
    EXPECT_EQ(boxes.shown().at(0).helpContext, 29);
    // The sub-account 01/001 is deleted together with its account.
    EXPECT_EQ(field("0012", "01", "001", "ACN_DESCR"), QVariant());
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO"), (QStringList{"02", "ZZ"}));

    // A supercondominium's years are never preselected.
    list.selection().chooseSupercondominium(0);
    EXPECT_EQ(child<QComboBox>(&list, "Combokey(2)")->currentIndex(), -1);
    EXPECT_EQ(list.TmpRS().recordCount(), 0);
}

// The two years of ALFA are offered, but 2099 is not among them, so none is selected. Each button
// then has its own refusal: modify asks for an owner and a year, delete for an account, insert for
// a year.
TEST_F(FinalWindowTest, ListsWithoutTheCurrentYearStayEmpty)
{
    GestioneCorrente = QStringLiteral("2099");
    frmCOCOGRID accounts(db());
    EXPECT_EQ(child<QComboBox>(&accounts, "Combokey(2)")->count(), 2);
    EXPECT_EQ(child<QComboBox>(&accounts, "Combokey(2)")->currentIndex(), -1);
    click(&accounts, "Cmd_mod");
    click(&accounts, "Cmd_del");
    click(&accounts, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un condominio o un supercondominio e una gestione !",
                                           "Selezionare un conto !", "Selezionare una gestione !"}));
    GestioneCorrente = QStringLiteral("2026");
    // A change of condominium looks up the current year again by its description, so 2026 now
    // leads to 0013 and not to ALFA's 0012.
    accounts.selection().chooseCondominium(1);  // BETA: its own year "2026"
    EXPECT_EQ(accounts.txtKeyG, "0013");
}

TEST_F(FinalWindowTest, AccountRecordAsksForTheAccrualPeriodOfMeterTables)
{
    frmCOCOGRID list(db());
    list.selection().chooseYear(0);
    ModalScript script([&](QDialog &d) {
        auto *start = child<QLineEdit>(&d, "MaskEdFields(0)");
        auto *end = child<QLineEdit>(&d, "MaskEdFields(1)");
        auto *tables = child<QComboBox>(&d, "Combokey(0)");
        EXPECT_EQ(child<QLineEdit>(&d, "txtFields(2)")->text(), "100");
        EXPECT_FALSE(start->isEnabled());
        // The dates of the year are proposed while the field is still closed; choosing a table
        // with flag N opens it.
        EXPECT_EQ(start->displayText(), "01/01/2026");
        auto &coco = static_cast<frmCOCO &>(d);
        tables->setCurrentIndex(0);  // ACQUA: meter flag "N"
        coco.chooseTable(0);
        EXPECT_TRUE(start->isEnabled());
        EXPECT_EQ(end->displayText(), "31/12/2026");
        coco.chooseTable(2);  // the empty entry
        EXPECT_FALSE(start->isEnabled());
        EXPECT_EQ(start->displayText(), "__/__/____");
        // The empty entry has wiped the dates and this second choice does not propose them again,
        // which is why the first save stops at the missing start date.
        coco.chooseTable(0);
        child<QLineEdit>(&d, "txtFields(0)")->setText("W1");
        click(&d, "Cmd_salva");
        // A year of two digits is completed: 24 becomes 2024.
        start->setText("15/03/24");
        EXPECT_TRUE(checkDateField(start));
        EXPECT_EQ(start->displayText(), "15/03/2024");
        // February has no 31st, so the check fails and gives the second message.
        end->setText("31/02/2024");
        EXPECT_FALSE(checkDateField(end));
        // Start and end on the same day are accepted as a period.
        end->setText("15/03/2024");
        child<QRadioButton>(&d, "Option6")->click();
        click(&d, "Cmd_salva");
    });
    click(&list, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire data inizio competenza!", "Data non corretta !"}));
    EXPECT_EQ(db().rows("SELECT ACN_CODTBM, ACN_FLAG, ACN_INICOMP, ACN_FINCOMP FROM ANCONS WHERE ACN_CONTO = 'W1'"),
              (std::vector<QVariantList>{{"0001", "N", "2024-03-15", "2024-03-15"}}));
    // The list is read again after the save, with W1 sorted between 02 and ZZ.
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO"), (QStringList{"01", "02", "W1", "ZZ"}));
}

// Takes one list window through views, search, focus and deletion. Later steps build on the rows
// and selection left by earlier ones, so their order matters.
TEST_F(FinalWindowTest, SubAccountsListViewsAndDeletionGuards)
{
    frmCOSOGRID list(db());
    list.chooseView(1);  // no year yet
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare Supercondominio o Condominio e gestione"});
    boxes.clear();
    list.selection().chooseYear(0);
    // Nine of the eleven rows: $ and $/00 are left out, while the % rows, absent from the account
    // list, are shown here.
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO"),
              (QStringList{"%", "%", "%", "01", "01", "02", "02", "ZZ", "ZZ"}));
    list.chooseView(1);
    // Joins two columns into one list: four account codes, then their four sub-account codes. View
    // 1 thus holds %, %/003, %/004 and the linked row 02/002, and drops rows without a link such
    // as 01/001.
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO") + column(list.TmpRS(), "ACN_SOTTO"),
              (QStringList{"%", "%", "%", "02", "", "003", "004", "002"}));

    // The search keys work in the account code column only.
    list.chooseView(0);
    QTableView *grid = list.grid();
    const int contoField = list.TmpRS().fieldIndex("ACN_CONTO");
    const int descrField = list.TmpRS().fieldIndex("ACN_DESCR");
    grid->setCurrentIndex(grid->model()->index(0, descrField));
    QTest::keyClick(grid, Qt::Key_0);
    EXPECT_EQ(list.searchText(), QString());
    grid->setCurrentIndex(grid->model()->index(0, contoField));
    QTest::keyClick(grid, Qt::Key_0);
    // Keys add up: 0 and then 2 search for 02 and move the list to that account.
    QTest::keyClick(grid, Qt::Key_2);
    EXPECT_EQ(list.searchText(), "02");
    EXPECT_EQ(list.TmpRS().value("ACN_CONTO").toString(), "02");
    // Esc starts the search again from the first row, in the same column.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(list.searchText(), QString());
    EXPECT_EQ(list.TmpRS().absolutePosition(), 0);
    // If Esc had kept the old text, this key would give 020; if it had changed the column, the key
    // would be ignored.
    QTest::keyClick(grid, Qt::Key_0);
    EXPECT_EQ(list.searchText(), "0");

    // Passing through an owner list changes nothing: the years and the rows stay.
    list.show();
    QCoreApplication::processEvents();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // An event sent directly reaches the combo box whether or not the window system gives the
    // window the focus.
    QCoreApplication::sendEvent(list.combo(0), &focusIn);
    EXPECT_EQ(list.combo(2)->count(), 2);
    EXPECT_EQ(list.TmpRS().recordCount(), 9);

    list.selection().chooseCondominium(0);
    list.selection().chooseYear(0);
    list.chooseView(0);
    addMovement("0012", "01", "001");
    db().exec("UPDATE ANCONS SET ACN_IMPORTOA = 12.5 WHERE ACN_CONTO = '%' AND ACN_SOTTO = '004'");
    // The rows were loaded before the movement and the amount were written, so the list must be
    // read again to see the 12.5.
    list.reread(0);
    // Each row runs into a different guard: an account row, the reserved ZZ, an amount other than
    // 0, the link from 02/002, and a movement. The refusal is the sole message, so no confirmation
    // is asked.
    struct Case {
        const char *conto, *sotto, *message;
    } cases[] = {
        {"01", "", "Selezionare un sottoconto !"},
        {"ZZ", "001", "Impossibile cancellare un sottoconto ZZ!"},
        {"%", "004", "Selezionare un sottoconto con importo 0 !"},
        {"%", "003", "Impossibile cancellare il sottoconto: sono presenti riferimenti nel piano dei conti consuntivo!"},
        {"01", "001", "Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio movimenti!"},
    };
    for (const Case &c : cases) {
        boxes.clear();
        moveTo(list, c.conto, c.sotto);
        click(&list, "Cmd_del");
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)}) << c.conto << "/" << c.sotto;
    }
    // The supply alone blocks 02/002: once it is deleted, the same row can be removed after a Yes.
    addSupply("0012", "02", "002");
    boxes.clear();
    moveTo(list, "02", "002");
    click(&list, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio utenze!"});
    db().exec("DELETE FROM TBENEL");
    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    moveTo(list, "02", "002");
    click(&list, "Cmd_del");
    EXPECT_EQ(boxes.shown().at(0).helpContext, 45);
    EXPECT_TRUE(field("0012", "02", "002", "ACN_DESCR").isNull());
}

// Checks which fields the record dialog opens for seven combinations of mode and row, then inserts
// two rows through it. In the loop the dialogs are built but not shown, and moveTo comes first
// because each dialog works from the list's current row.
TEST_F(FinalWindowTest, SubAccountRecordEnablesWhatTheRowAllows)
{
    addMovement("0012", "01", "001");
    db().exec("UPDATE ANCONS SET ACN_SALDO = 1 WHERE ACN_CONTO = '02' AND ACN_SOTTO = '002'");
    frmCOSOGRID list(db());
    list.selection().chooseYear(0);
    // The six flags follow the checks in the loop: sub-account code, percentage, side, detail,
    // split target and quota.
    struct Case {
        bool insert;
        const char *conto, *sotto;
        bool code, percent, side, detail, split, quota;
    } cases[] = {
        {true, "%", "003", true, false, false, false, false, false},
        {true, "ZZ", "", true, false, true, true, true, false},
        {true, "02", "002", true, true, true, true, true, true},  // proposes the row's target
        {false, "01", "001", false, true, false, true, true, false},
        {false, "%", "003", false, false, false, false, false, false},  // split rows link to it
        {false, "02", "002", true, true, false, true, false, false},
        {false, "ZZ", "001", true, false, false, false, true, false},
    };
    // The movement on 01/001 locks its code, and the link from 02/002 closes %/003 completely.
    // Edited with its balance of 1, 02/002 can still change its code, but side, split target and
    // quota are closed; a new row started from it has all six open.
    for (const Case &c : cases) {
        moveTo(list, c.conto, c.sotto);
        frmCOSO d(db(), list, c.insert);
        const std::string at = std::string(c.conto) + "/" + c.sotto + (c.insert ? " ins" : " mod");
        EXPECT_EQ(child(&d, "txtFields(2)")->isEnabled(), c.code) << at;
        EXPECT_EQ(child(&d, "txtFields(3)")->isEnabled(), c.percent) << at;
        // isEnabledTo also counts a disabled group box between the control and the dialog.
        EXPECT_EQ(child(&d, "Option1")->isEnabledTo(&d), c.side) << at;
        EXPECT_EQ(child(&d, "Option3")->isEnabledTo(&d), c.detail) << at;
        EXPECT_EQ(child(&d, "Combokey(5)")->isEnabledTo(&d), c.split) << at;
        EXPECT_EQ(child(&d, "txtFields(5)")->isEnabledTo(&d), c.quota) << at;
    }

    // Inserting from a linked row keeps its target; a quota of 0 is refused before anything else.
    moveTo(list, "02", "002");
    // Cmd_cont saves and leaves the dialog open for another row, while Cmd_salva saves the last
    // one. The quota 30 typed for 009 is still there for 010, where just the code is changed.
    ModalScript script([&](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(&d, "Combokey(5)")->currentText(), "% 003 R %003");
        EXPECT_EQ(child<QLineEdit>(&d, "txtFields(5)")->text(), "0");
        click(&d, "Cmd_cont");
        child<QLineEdit>(&d, "txtFields(2)")->setText("009");
        child<QLineEdit>(&d, "txtFields(5)")->setText("30");
        click(&d, "Cmd_cont");
        child<QLineEdit>(&d, "txtFields(2)")->setText("010");
        click(&d, "Cmd_salva");
    });
    boxes.clear();
    click(&list, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire quota maggiore di 0 !"});
    // Both new rows have the target %/003 and quota 30; the condition leaves out 02/002, the row
    // they were started from.
    EXPECT_EQ(db().rows("SELECT ACN_SOTTO, ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, ACN_FLAG, ACN_DETTAGLIO FROM ANCONS "
                        "WHERE ACN_CONTO = '02' AND ACN_SOTTO > '002' ORDER BY ACN_SOTTO"),
              (std::vector<QVariantList>{{"009", "%", "003", 30, "S", "S"}, {"010", "%", "003", 30, "S", "S"}}));
}

// The rows a new year's set-up writes are account rows of the chart like any other: the "ZZ"
// account is listed and both reserved accounts are found by their empty sub-account code.
TEST_F(FinalChartTest, NewYearsReservedAccountsAreInTheLists)
{
    CondominioCorrente = QStringLiteral("ALFA");
    // Lets the real year set-up write the rows instead of addRow, so the lists are tested on what
    // it stores.
    const QString year = Years::insertYearWithPlan(db(), YearOwner{true, QStringLiteral("001")},
                                                   YearFields{QStringLiteral("2027"), QDate(2027, 1, 1),
                                                              QDate(2027, 12, 31), {}, {}, {}},
                                                   2);
    // In SQL a Null never equals '', so a search for the empty sub-account code would miss such a
    // row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANCONS WHERE ACN_SOTTO IS NULL").toInt(), 0);
    GestioneCorrente = QStringLiteral("2027");
    frmCOCOGRID list(db());
    ASSERT_EQ(list.txtKeyG, year);
    EXPECT_EQ(column(list.TmpRS(), "ACN_CONTO"), QStringList{"ZZ"});
    EXPECT_EQ(FinalChart::accountDescription(db(), year, "ZZ"), "Versamenti");
    // $ has no line in the account list but is still found by its code.
    EXPECT_EQ(FinalChart::accountDescription(db(), year, "$"), "Storni");
}

// Typing starts in the code of a new row; a code that cannot change gives the focus to the next field.
TEST_F(FinalWindowTest, RecordWindowsOpenOnTheirCode)
{
    std::string focus;
    // Notes the focused field and cancels the dialog, so nothing is saved between the four
    // openings.
    ModalScript script([&](QDialog &d) {
        focus = focusNameOnceShown(&d);
        d.reject();
    });
    frmCOCOGRID accounts(db());
    accounts.selection().chooseYear(0);
    moveTo(accounts, "01");
    click(&accounts, "Cmd_ins");
    EXPECT_EQ(focus, "txtFields(0)");
    click(&accounts, "Cmd_mod");
    EXPECT_EQ(focus, "txtFields(1)");

    frmCOSOGRID subAccounts(db());
    subAccounts.selection().chooseYear(0);
    moveTo(subAccounts, "01", "001");
    click(&subAccounts, "Cmd_ins");
    EXPECT_EQ(focus, "txtFields(2)");
    click(&subAccounts, "Cmd_mod");
    // 01/001 has no movement in this test, so its code can be changed and takes the focus here
    // too.
    EXPECT_EQ(focus, "txtFields(2)");
}

// Opened as child windows, as the menu opens them: the remembered condominium's years are listed and
// none of the focus moves of the opening empties them.
TEST_F(FinalWindowTest, ListsOpenWithTheYearsOfTheRememberedCondominium)
{
    QMdiArea area;
    area.resize(1280, 760);
    focusOnceShown(&area);
    // addSubWindow hands each list to the area, which deletes it along with its subwindow.
    ChartListWindow *lists[2] = {new frmCOCOGRID(db()), new frmCOSOGRID(db())};
    for (ChartListWindow *list : lists) {
        QMdiSubWindow *sub = area.addSubWindow(list);
        sub->show();
        // Moves the focus into the list, and processEvents lets the resulting events arrive before
        // the checks, as they could empty the year list.
        list->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sub->isMaximized()) << list->objectName().toStdString();
        EXPECT_EQ(list->combo(0)->currentText().toStdString(), "ALFA");
        EXPECT_EQ(list->combo(2)->count(), 2) << list->objectName().toStdString();
    }
}
