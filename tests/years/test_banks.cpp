/*
 * Checks the bank and cash accounts at three levels: the functions of Banks called directly, the
 * list window with its owner filters, and the record window with its dates, tabs and keys. Tests
 * insert accounts and owner links by SQL, open a window on them and compare the tables afterwards.
 * Message boxes are scripted, so answers must be queued before the click that asks for them. The
 * tests that press keys need an active window first, since focus decides where a key goes.
 */
#include "yearsfixture.h"

#include "support/datecases.h"

#include "years/banks.h"
#include "years/frmTIPMOV.h"
#include "years/frmTIPMOVGRID.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "shell/windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using platform::Answer;

// Adds one condominium and one supercondominium to the base data; accounts and their links are
// left to each test, as the expected codes and counts depend on them.
class BanksTest : public YearsTest {
protected:
    void SetUp() override
    {
        YearsTest::SetUp();
        addCondo("001", "ROSSI");
        addSuper("07", "SUPER");
    }
    void addAccount(const QString &code, const QString &descr, const QString &kind)
    {
        db().exec("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES (?, ?, ?)", {code, descr, kind});
    }
    // Writes the link row directly, past Banks::setPrincipal, so a test can begin from whatever
    // principal account it needs.
    void link(const QString &account, const QString &condo, bool principal)
    {
        db().exec("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON, ATC_PRINCIP) VALUES (?, ?, ?)",
                  {account, condo, principal ? 1 : 0});
    }
    platform::MsgBoxScript boxes;
};

TEST_F(BanksTest, CodesStartAtOneHundred)
{
    // The base fixture's accounts go too, so that the first code is computed from an empty table.
    db().exec("DELETE FROM ANTIPMOV");
    EXPECT_EQ(Banks::nextAccountCode(db()), "100");
    addAccount("005", "F24", "A");
    // Codes below 100 do not count: with 005 alone the next one is still 100.
    EXPECT_EQ(Banks::nextAccountCode(db()), "100");
    addAccount("101", "X", "B");
    // The highest code plus one is taken, and the gap at 100 is not filled.
    EXPECT_EQ(Banks::nextAccountCode(db()), "102");
    addAccount("999", "Y", "B");
    // After 999 no three-digit code is left, and the call throws instead of returning a longer one
    // or reusing a free one.
    EXPECT_THROW(Banks::nextAccountCode(db()), platform::DbError);
}

TEST_F(BanksTest, PrincipalAccountIsUniquePerOwner)
{
    addAccount("100", "BANCA UNO", "B");
    addAccount("101", "BANCA DUE", "B");
    link("004", "001", true);
    link("100", "001", false);
    link("101", "001", false);
    // A principal account of another condominium, there to show that the change below stays within
    // owner 001.
    link("100", "002", true);
    Banks::setPrincipal(db(), true, "001", "101");
    EXPECT_EQ(rows("SELECT ATC_TIPMOV, ATC_CODCON FROM ANTIPCON WHERE ATC_PRINCIP = 1 ORDER BY ATC_CODCON"),
              (QStringList{"101|001", "100|002"}));
    // A repeated call must leave the mark in place; one that toggled it would leave 001 with no
    // principal account.
    Banks::setPrincipal(db(), true, "001", "101");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPCON WHERE ATC_CODCON = '001' AND ATC_PRINCIP = 1"), 1);
}

TEST_F(BanksTest, ListChoosesThePrincipalFromAnOwnersAccounts)
{
    addAccount("100", "BANCA UNO", "B");
    link("004", "001", true);
    link("100", "001", false);
    db().exec("INSERT INTO ANTIPSUP (ATS_TIPMOV, ATS_CODSUP, ATS_PRINCIP) VALUES ('100', '07', 0)");
    frmTIPMOVGRID w(db());
    EXPECT_EQ(w.MyRS().recordCount(), 1);  // the reserved accounts are left out
    // Without an owner there is nothing to be principal for, so the button is off until a list is
    // used.
    EXPECT_FALSE(w.findChild<QPushButton *>("Cmd_selprinci")->isEnabled());

    w.Combokey(0)->setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it to
    // make the window react. Index 0 is the empty line, hence 1 for the first owner.
    emit w.Combokey(0)->activated(1);
    EXPECT_EQ(w.selectedCode(), "001");
    EXPECT_EQ(w.MyRS().recordCount(), 2);  // "004" is listed with the owner's accounts
    EXPECT_FALSE(w.findChild<QPushButton *>("Cmd_ins")->isEnabled());
    // The button acts on the current record; without this step it could mark 004, which is
    // principal already.
    w.MyRS().findFirst("ATI_TIPMOV = ?", {"100"});
    click(&w, "Cmd_selprinci");
    EXPECT_EQ(rows("SELECT ATC_TIPMOV FROM ANTIPCON WHERE ATC_PRINCIP = 1"), QStringList{"100"});
    // Marking the account changes what the list shows, and the list must still stand on the same
    // account afterwards.
    EXPECT_EQ(w.currentCode(), "100");
    EXPECT_EQ(w.MyRS().value("PRINCIP").toInt(), 1);
    // The variable holds the position of the PRINCIP column, whose delegate turns the stored 1 and
    // 0 into words.
    const int f24 = w.MyRS().fieldIndex("PRINCIP");
    QTableView *grid = w.findChild<QTableView *>("DBGrid1");
    auto *shown = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(f24));
    // Stops the test here, as the next lines go through the pointer.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->displayText(1, QLocale()), "Sì");
    EXPECT_EQ(shown->displayText(0, QLocale()), "No");

    w.Combokey(1)->setCurrentIndex(1);
    emit w.Combokey(1)->activated(1);
    // The two owner lists exclude each other: a choice in one empties the other.
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    // 100 is the one account linked to supercondominium 07, so no search is needed before the
    // click.
    click(&w, "Cmd_selprinci");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP WHERE ATS_PRINCIP = 1"), 1);

    // The empty line lists every account but the reserved ones, "005" included.
    w.Combokey(1)->setCurrentIndex(0);
    emit w.Combokey(1)->activated(0);
    // One more than at opening, when the same table gave a single row.
    EXPECT_EQ(w.MyRS().recordCount(), 2);
    EXPECT_TRUE(w.findChild<QPushButton *>("Cmd_ins")->isEnabled());
}

TEST_F(BanksTest, DeletionIsRefusedForLinkedOrUsedAccounts)
{
    addAccount("100", "BANCA UNO", "B");
    addAccount("101", "BANCA DUE", "B");
    link("100", "009", false);
    // A deletion returns its refusal as a value; messageOf gives its text, or an empty one when
    // the account was deleted.
    EXPECT_EQ(messageOf(Banks::deleteAccount(db(), "100")), "Sono presenti dati correlati, impossibile cancellazione!");
    // A movement on the account blocks the deletion just as a link does; once the movement is
    // gone, the same call succeeds.
    db().exec("INSERT INTO ANMOVIME (AMO_CODMOV, AMO_TIPMOV) VALUES ('0000001', '101')");
    EXPECT_FALSE(messageOf(Banks::deleteAccount(db(), "101")).isEmpty());
    db().exec("DELETE FROM ANMOVIME");
    EXPECT_EQ(messageOf(Banks::deleteAccount(db(), "101")), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPMOV WHERE ATI_TIPMOV IN ('100', '101')"), 1);
}

TEST_F(BanksTest, NewBankAccountIsSavedThenOffersTheLinks)
{
    // The opener yields no window, and both questions about links are answered No below. The name
    // is unregistered at the end because the registration is not tied to this window.
    registerWindow("frmTIPCON", OpenRule::Modal, [](QWidget *) -> QWidget * { return nullptr; });
    frmTIPMOVGRID w(db());
    // Has to be set before the click on Cmd_ins: the record is modal, so these steps run while
    // that click is still in progress.
    onNextModal([](QWidget *record) {
        EXPECT_FALSE(record->findChild<QRadioButton *>("Option2")->isEnabled());
        EXPECT_TRUE(record->findChild<QRadioButton *>("Option1")->isChecked());
        EXPECT_FALSE(record->findChild<QLineEdit *>("txtFields(4)")->isEnabled());
        // The save is refused and the window stays open, which lets the remaining steps go on in
        // the same record.
        click(record, "Cmd_salva");  // no description
        record->findChild<QLineEdit *>("txtFields(0)")->setText("BANCA NUOVA");
        auto *bank = record->findChild<QComboBox *>("comboFields(2)");
        // Choosing the bank is what enables the account number, seen disabled a few lines above.
        static_cast<frmTIPMOV *>(record)->chooseBank(bank->findData("NOV"));
        auto *number = record->findChild<QLineEdit *>("txtFields(4)");
        EXPECT_TRUE(number->isEnabled());
        EXPECT_EQ(number->maxLength(), 10);
        number->setText("12345");
        // The underscores are positions left unfilled. The check must accept the two-digit year,
        // and the row stored below has 2005-02-01.
        record->findChild<QLineEdit *>("MaskEdFields(0)")->setText("01/02/05__");
        EXPECT_TRUE(checkDateField(record->findChild<QLineEdit *>("MaskEdFields(0)")));
        click(record, "Cmd_salva");
    });
    // One answer for each box in the order they appear: the missing description, then the two
    // links.
    boxes.answer(Answer::Ok).answer(Answer::No).answer(Answer::No);
    click(&w, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire la descrizione della cassa/banca!", "Vuoi associare un condominio?",
                                          "Vuoi associare un supercondominio?"}));
    EXPECT_EQ(boxes.shown()[1].helpContext, 97);
    EXPECT_EQ(rows("SELECT ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_CODBAN, ATI_CONTO, ATI_DTVER FROM ANTIPMOV "
                   "WHERE ATI_TIPMOV >= '100'"),
              QStringList{"100|BANCA NUOVA|B|NOV|12345|2005-02-01"});
    EXPECT_EQ(w.currentCode(), "100");
    unregisterWindow("frmTIPCON");
}

TEST_F(BanksTest, LinksNeedACurrentAccount)
{
    addAccount("100", "ALTRO CONTO", "A");
    frmTIPMOVGRID w(db());
    // The account added is of kind A, and both link buttons ask for a current account instead of
    // opening anything.
    click(&w, "Cmd_condo");
    click(&w, "Cmd_supe");
    // Condominium 001 has no linked account here, so its list is empty and there is no bank to
    // mark as principal.
    w.Combokey(0)->setCurrentIndex(1);
    emit w.Combokey(0)->activated(1);
    click(&w, "Cmd_selprinci");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un conto corrente !", "Selezionare un conto corrente !",
                                          "Selezionare una banca!"}));
}

TEST_F(BanksTest, ModifyKeepsBankDataWhenTheKindChanges)
{
    db().exec("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_CODBAN, ATI_ABI) "
              "VALUES ('100', 'BANCA', 'B', 'NOV', '12345')");
    frmTIPMOV record(db(), false, "100", QString());
    record.findChild<QRadioButton *>("Option3")->click();
    // Hiding the bank page must not clear it: the save still writes the bank code and the ABI that
    // the user no longer sees.
    EXPECT_FALSE(record.tabs()->isTabVisible(1));
    record.salva();
    // IFNULL tells a null date from an empty text, which would otherwise look alike in the joined
    // row.
    EXPECT_EQ(rows("SELECT ATI_BCA, ATI_CODBAN, ATI_ABI, IFNULL(ATI_DTVER, 'null') FROM ANTIPMOV WHERE ATI_TIPMOV = '100'"),
              QStringList{"A|NOV|12345|null"});
}

// Every date of the table as "Verificato al", "&Salva" pressed from inside the box: a date that is none
// is refused and the account keeps its date; a date is stored, an empty one as none.
TEST_F(BanksTest, EveryDateOfTheTableMeetsTheSave)
{
    db().exec("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_DTVER) VALUES ('101', 'CASSA', 'C', '2026-01-31')");
    const QString stored = "SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = '101'";
    for (const DateCase &c : dateCases()) {
        // The same account serves the whole table, so a refused date is compared with what the
        // last accepted one left, not with the date inserted above.
        const QVariant before = value(stored);
        frmTIPMOV record(db(), false, "101", QString());
        record.findChild<QLineEdit *>("MaskEdFields(0)")->setText(c.typed);
        boxes.clear();
        record.salva();
        if (c.kind == DateCase::Bad) {
            EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << c.typed.toStdString();
            EXPECT_EQ(value(stored), before) << c.typed.toStdString();
        } else {
            // A null column reads as an invalid QDate, and two invalid dates are equal, so the
            // empty date passes through the same comparison.
            EXPECT_EQ(value(stored).toDate(), c.date) << c.typed.toStdString();
        }
    }
}

// Tab runs through the first page to its date, and from there on to the slip data once the date is
// right, Shift+Tab back to the date; the mouse, Shift+Tab from the date and a wrong date keep the first
// page in front.
TEST_F(BanksTest, TabFromTheLastFieldOfTheFirstPageTurnsToTheSlipPage)
{
    db().exec("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_CODBAN) VALUES ('100', 'BANCA', 'B', 'NOV')");
    frmTIPMOV record(db(), false, "100", QString());
    record.show();
    QApplication::setActiveWindow(&record);
    // Keyboard focus needs an active window; the minute is an upper limit and the wait ends as
    // soon as the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&record, 60000));
    ASSERT_TRUE(record.tabs()->isTabVisible(1));
    auto *bank = record.findChild<QComboBox *>("comboFields(2)");
    auto *date = record.findChild<QLineEdit *>("MaskEdFields(0)");
    record.tabs()->setCurrentIndex(0);
    QApplication::processEvents();

    // Focus that arrives by mouse must open the list and leave the page alone.
    QTest::mouseClick(bank, Qt::LeftButton);
    EXPECT_TRUE(bank->view()->isVisible());
    bank->hidePopup();
    EXPECT_EQ(record.tabs()->currentIndex(), 0);
    // The platform hands the activation to the list's pop-up late, after it has closed: the window takes it back.
    QApplication::processEvents();
    record.activateWindow();
    QElapsedTimer waited;  // a deadlock guard only
    waited.start();
    // Handles events in slices of at most 20 ms until the focus is back on the record window. The
    // keys below would otherwise go astray.
    while (QGuiApplication::focusWindow() != record.windowHandle() && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QGuiApplication::focusWindow(), record.windowHandle());

    bank->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bank, Qt::Key_Tab);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(record.tabs()->currentIndex(), 0);
    // Leaving the date backwards is not moving on, so the first page stays.
    QTest::keyClick(date, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(record.tabs()->currentIndex(), 0);

    date->setFocus(Qt::TabFocusReason);
    date->setText("31/02/2026");
    QTest::keyClick(date, Qt::Key_Tab);
    // Pending events are handled before the checks, so that a page turn or a focus change queued
    // by the key has happened by then.
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(record.tabs()->currentIndex(), 0);
    // The refused date keeps the focus as well as the page, so the user can correct it on the
    // spot.
    EXPECT_EQ(QApplication::focusWidget(), date);

    boxes.clear();
    date->setFocus(Qt::TabFocusReason);
    date->setText("28/02/2026");
    QTest::keyClick(date, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(record.tabs()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), record.findChild<QLineEdit *>("txtFields(1)"));
    EXPECT_TRUE(boxes.texts().isEmpty());  // Tab moves on; it types nothing
    // Qt names Shift+Tab Key_Backtab; the earlier step sends Tab with the Shift modifier, so both
    // forms are covered.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(record.tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), date);
}

// The bank is chosen from the list: a letter typed into it is told, and still searches the list; Esc, Enter,
// Tab and Backspace type nothing and say nothing, whatever they then do to the window.
TEST_F(BanksTest, OnlyACharacterTypedIntoTheBankListIsTold)
{
    db().exec("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_CODBAN) VALUES ('100', 'BANCA', 'B', 'NOV')");
    const struct {
        Qt::Key key;
        bool told;
    } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, false}, {Qt::Key_Enter, false},
                 {Qt::Key_Tab, false},    {Qt::Key_Backspace, false}, {Qt::Key_N, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // A fresh window for each key, because one such as Esc may close the window it is pressed
        // in.
        frmTIPMOV record(db(), false, "100", QString());
        record.show();
        QApplication::setActiveWindow(&record);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&record, 60000));
        auto *bank = record.findChild<QComboBox *>("comboFields(2)");
        bank->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([bank] { return bank->hasFocus(); }, 60000));
        // Cleared after the window has opened, so that what is read below comes from the key.
        boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QApplication::processEvents();
        // Looks for this one message among those shown, since a key may lead to other boxes by
        // what it does to the window.
        EXPECT_EQ(boxes.texts().contains("Selezionare la banca dalla lista!"), c.told);
        if (c.told)
            EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    }
}
