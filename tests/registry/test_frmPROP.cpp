/*
 * Exercises the record window of one owner, in insert and in modify mode. Tests fill fields
 * directly or key by key, leave them by a focus-out event, press the buttons, and then compare
 * linked fields, messages, the page shown and the rows read back from the database. Insert starts
 * from an empty record and mirrors more fields than modify, so many checks depend on the mode
 * passed to open(). Codes are given in sequence, so a test on an empty table expects its first
 * saved person under 00001.
 */
#include "registryfixture.h"

#include "registry/frmPROP.h"
#include "registry/owners.h"

#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/funzioni.h"
#include "support/datecases.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

class OwnerRecordTest : public RegistryTest {
protected:
    // The code is needed only when modifying; an insert leaves it empty and gets its code when
    // saved.
    std::unique_ptr<frmPROP> open(bool insert, const QString &code = {})
    {
        auto w = std::make_unique<frmPROP>(db(), insert, code);
        w->show();
        return w;
    }
    static QString text(frmPROP &w, const char *field)
    {
        QWidget *f = w.field(QLatin1String(field));
        // A masked edit leaves its blanks out of text(), so the displayed form is read instead: an
        // empty date compares as "__/__/____".
        if (auto *e = qobject_cast<QLineEdit *>(f))
            return e->inputMask().isEmpty() ? e->text() : e->displayText();
        if (auto *c = qobject_cast<QComboBox *>(f))
            return c->currentText();
        // Whatever is neither a line edit nor a combo box is taken for the notes box without a
        // check, so the field name has to exist and be one of these three kinds.
        return static_cast<QPlainTextEdit *>(f)->toPlainText();
    }
    // Sends real key events, so key filters, upper-casing and the tracking of typed text take
    // part. An editable combo box receives them in its inner line edit.
    static void type(frmPROP &w, const char *field, const QString &keys)
    {
        QWidget *f = w.field(QLatin1String(field));
        if (auto *c = qobject_cast<QComboBox *>(f))
            f = c->lineEdit();
        QTest::keyClicks(f, keys);
    }
    // Sets the value as a program would: change signals fire and linked fields follow, but no key
    // event passes the filters. It handles line edits and combo boxes only, not the notes.
    static void put(frmPROP &w, const char *field, const QString &value)
    {
        QWidget *f = w.field(QLatin1String(field));
        if (auto *e = qobject_cast<QLineEdit *>(f))
            e->setText(value);
        else
            static_cast<QComboBox *>(f)->setEditText(value);
    }
    // Leaves the field as a user would: from its own tab page, which is then the one shown.
    static void leave(QWidget *field)
    {
        // Climbs from the field to the window. A tab page sits in the stacked widget inside its
        // QTabWidget, hence the grandparent; indexOf() is -1 for a widget that is no page of it.
        for (QWidget *page = field; page && page->parentWidget(); page = page->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
                tabs && tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        // Sent directly, the event reaches the field's handler before leave() returns, whether or
        // not the field really had the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void click(frmPROP &w, const char *button) { w.findChild<QPushButton *>(QLatin1String(button))->click(); }
    platform::MsgBoxScript boxes;
};

TEST_F(OwnerRecordTest, NamesFollowTheSurnameAndName)
{
    auto w = open(true);
    EXPECT_EQ(text(*w, "APE_NAZIONE"), "ITALIA");
    EXPECT_TRUE(w->findChild<QPushButton *>("Cmd_cont")->isEnabled());
    type(*w, "APE_COGNOME", "rossi");  // typed letters turn to upper case
    type(*w, "APE_NOME", "mario");
    EXPECT_EQ(w->windowTitle(), "ROSSI MARIO");
    for (const char *f : {"APE_NOMSTA1", "APE_NOMSTA2", "APE_NOMRIP"})
        EXPECT_EQ(text(*w, f), "ROSSI MARIO") << f;
    put(*w, "APE_COGNOME", "SANTACROCE");
    put(*w, "APE_NOME", "MARIA GRAZIA");
    EXPECT_EQ(text(*w, "APE_NOMSTA2"), "SANTACROCE MARIA GRAZIA");
    // The full name has 23 characters and this field holds 20: 10 for SANTACROCE, a space, 5 for
    // MARIA, a space and the first 3 of GRAZIA.
    EXPECT_EQ(text(*w, "APE_NOMRIP"), "SANTACROCE MARIA GRA");
    EXPECT_EQ(text(*w, "APE_NOMRIP").size(), 20);
}

TEST_F(OwnerRecordTest, ModifyRewritesOnlyTheFirstPrintName)
{
    // The stored print names differ from each other on purpose, so a field rewritten from surname
    // and name would show.
    addPerson("00004", "ROSSI", "MARIO",
              {{"APE_NOMSTA1", "ROSSI MARIO"}, {"APE_NOMSTA2", "SIG. ROSSI"}, {"APE_NOMRIP", "ROSSI M."},
               {"APE_INDIRIZB2", "C/O STUDIO"}, {"APE_NATOIL", "1960-03-09"}});
    auto w = open(false, "00004");
    EXPECT_EQ(text(*w, "APE_NATOIL"), "09/03/1960");
    EXPECT_EQ(text(*w, "APE_NOMSTA2"), "SIG. ROSSI");
    // In modify mode a new first name changes APE_NOMSTA1 alone, while an insert would rewrite all
    // three print names.
    put(*w, "APE_NOME", "LUIGI");
    put(*w, "APE_INDIRIZB", "PIANO 2");
    // The _IND1 field repeats the first address on another page and follows it in modify mode too;
    // the second address, C/O STUDIO, does not.
    EXPECT_EQ(text(*w, "APE_INDIRIZB_IND1"), "PIANO 2");
    click(*w, "Cmd_salva");
    EXPECT_EQ(personField("00004", "APE_NOMSTA1").toString(), "ROSSI LUIGI");
    EXPECT_EQ(personField("00004", "APE_NOMSTA2").toString(), "SIG. ROSSI");
    EXPECT_EQ(personField("00004", "APE_NOMRIP").toString(), "ROSSI M.");
    EXPECT_EQ(personField("00004", "APE_INDIRIZB2").toString(), "C/O STUDIO");
    EXPECT_EQ(personField("00004", "APE_NATOIL").toString(), "1960-03-09");
    EXPECT_EQ(w->lastSavedCode(), "00004");
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(OwnerRecordTest, ModifyWithoutChangesWritesEveryFieldBackAsItWas)
{
    QVariantMap row;
    // Each field gets its own number, so two fields swapped between loading and saving are
    // noticed. The date and the sex need values their own checks accept.
    int n = 0;
    for (const QString &f : Owners::fields()) {
        if (f == "APE_NATOIL")
            row.insert(f, "1971-12-30");
        else if (f == "APE_SESSO")
            row.insert(f, "F");
        else if (f != "APE_COGNOME" && f != "APE_NOME")
            row.insert(f, QString::number(++n));  // digits pass every key filter
    }
    // Replaces the number given in the loop: a line break has to survive the trip through the
    // window.
    row.insert("APE_NOTE", "prima riga\nseconda riga");
    addPerson("00009", "ROSSI", "MARIO", row);
    // The reference is what the database returns, not the map above, so both sides of the
    // comparison have gone through the same load.
    const QVariantMap before = Owners::load(db(), "00009");

    auto w = open(false, "00009");
    EXPECT_EQ(w->windowTitle(), "ROSSI MARIO");
    click(*w, "Cmd_salva");
    EXPECT_EQ(w->lastSavedCode(), "00009");
    const QVariantMap after = Owners::load(db(), "00009");
    for (const QString &f : Owners::fields())
        EXPECT_EQ(after.value(f), before.value(f)) << f.toStdString();
}

TEST_F(OwnerRecordTest, InsertKeepsTheSecondAddressInStep)
{
    auto w = open(true);
    put(*w, "APE_INDIRIZA_1", "VIA ROMA");
    put(*w, "APE_INDIRIZA_2", "12");
    put(*w, "APE_CAP", "20100");
    put(*w, "APE_TITOLO", "SIG.");
    // Street and number are joined with one space, and the result goes to the address, its repeat
    // and the second address.
    for (const char *f : {"APE_INDIRIZA", "APE_INDIRIZA_IND1", "APE_INDIRIZA2"})
        EXPECT_EQ(text(*w, f), "VIA ROMA 12") << f;
    EXPECT_EQ(text(*w, "APE_CAP2"), "20100");
    EXPECT_EQ(text(*w, "APE_TITOLO2"), "SIG.");
    // The default country reaches the second address without anyone touching the field.
    EXPECT_EQ(text(*w, "APE_NAZIONE2"), "ITALIA");

    addPerson("00001", "VERDI");
    auto m = open(false, "00001");
    put(*m, "APE_CAP", "00184");
    EXPECT_EQ(text(*m, "APE_CAP_IND1"), "00184");
    EXPECT_EQ(text(*m, "APE_CAP2"), "");  // modifying leaves the second address alone
}

TEST_F(OwnerRecordTest, CityFillsItsProvinceAndNewCitiesAreAdded)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')");
    // The doubled quote is SQL for a single apostrophe; the city is named SANT'ANGELO LODIGIANO.
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('SANT''ANGELO LODIGIANO', 'LO')");
    auto w = open(true);
    put(*w, "APE_COGNOME", "ROSSI");
    type(*w, "APE_CITTA", "milano");
    EXPECT_EQ(text(*w, "APE_CITTA"), "MILANO");
    EXPECT_EQ(text(*w, "APE_PROV"), "MI");
    EXPECT_EQ(text(*w, "APE_PROV_IND1"), "MI");
    EXPECT_EQ(text(*w, "APE_PROV2"), "MI");

    auto *birth = static_cast<QComboBox *>(w->field("APE_NATOA"));
    // Picked from the list instead of typed: the province has to follow this way as well, and the
    // apostrophe must not disturb its lookup.
    birth->setCurrentIndex(birth->findText("SANT'ANGELO LODIGIANO"));
    EXPECT_EQ(text(*w, "APE_NATOPR"), "LO");

    put(*w, "APE_CITTA2", "BORGO NUOVO");
    // Replaces the MI that the second address had copied from MILANO.
    put(*w, "APE_PROV2", "BN");
    put(*w, "APE_CITTA2", "BORGO NUOVISSIMO");  // unknown: the province stays as typed
    EXPECT_EQ(text(*w, "APE_PROV2"), "BN");
    click(*w, "Cmd_salva");
    // Saving adds the unknown city with the province beside it. The pair is the final one, BORGO
    // NUOVISSIMO with BN.
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'BORGO NUOVISSIMO'").toString(), "BN");
    EXPECT_EQ(personField("00001", "APE_NATOA").toString(), "SANT'ANGELO LODIGIANO");
}

TEST_F(OwnerRecordTest, SaveChecksInOrder)
{
    addPerson("00001", "ROSSI", "MARIO");
    auto w = open(true);
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire il cognome!"});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);

    put(*w, "APE_COGNOME", "ROSSI");
    put(*w, "APE_NOME", "MARIO");
    // The name is already a duplicate here, but only the date message appears, so the date is
    // checked before the duplicate question.
    put(*w, "APE_NATOIL", "31/02/2000");
    boxes.clear();
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
    // The refusal brings the page of the birth date to the front.
    EXPECT_EQ(w->tabs()->currentIndex(), 2);

    put(*w, "APE_NATOIL", "");
    boxes.clear();
    boxes.answer(platform::Answer::No);
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Nominativo già presente, vuoi inserirlo comunque ?"});
    EXPECT_EQ(boxes.shown().back().buttons, platform::Buttons::YesNo);
    // Declining sets No_ins and writes nothing, and the window stays open with its data so the
    // name can be changed.
    EXPECT_TRUE(w->No_ins);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(*w, "APE_COGNOME"), "ROSSI");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 1);

    // The same save is repeated unchanged; this time yes lets the second ROSSI MARIO in, under the
    // next code.
    boxes.answer(platform::Answer::Yes);
    click(*w, "Cmd_salva");
    EXPECT_EQ(w->lastSavedCode(), "00002");
    EXPECT_TRUE(personField("00002", "APE_NATOIL").isNull());  // the empty mask is stored as empty
    EXPECT_FALSE(w->isVisible());
}

// Every date of the table as the birth date, "&Salva" pressed from inside the box: a date that is none is
// refused and nothing is written; a date is stored, an empty one as none.
TEST_F(OwnerRecordTest, EveryDateOfTheTableMeetsTheSave)
{
    int written = 0;
    for (const DateCase &c : dateCases()) {
        auto w = open(true);
        // The counter keeps surnames distinct, so the duplicate question does not come up. After a
        // refused date it stands still, but that name was never stored and is free again.
        put(*w, "APE_COGNOME", QStringLiteral("ROSSI %1").arg(written));
        put(*w, "APE_NATOIL", c.typed);
        boxes.clear();
        // click() does not move the focus, so no check on leaving the date runs first and the
        // refusal comes from the save itself.
        click(*w, "Cmd_salva");
        if (c.kind == DateCase::Bad) {
            EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << c.typed.toStdString();
        } else {
            ++written;
            // An empty date reads back as an invalid QDate, so one comparison serves both
            // outcomes.
            EXPECT_EQ(personField(w->lastSavedCode(), "APE_NATOIL").toDate(), c.date) << c.typed.toStdString();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), written) << c.typed.toStdString();
    }
}

TEST_F(OwnerRecordTest, BirthDateIsCompletedAndCheckedOnLeaving)
{
    struct Case {
        const char *typed;
        const char *shown;
        bool refused;
    };
    // Two-digit years are completed on either side of 2000: 85 gives 1985 and 29 gives 2029. A
    // missing year or an impossible day is refused with the text left as typed; an empty date
    // passes.
    const Case cases[] = {
        {"010285", "01/02/1985", false},
        {"010229", "01/02/2029", false},
        {"31022000", "31/02/2000", true},
        {"0102", "01/02/____", true},
        {"", "__/__/____", false},
    };
    auto w = open(true);
    auto *date = static_cast<QLineEdit *>(w->field("APE_NATOIL"));
    w->tabs()->setCurrentIndex(2);  // the date is left from its own page, in front
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        date->setText(QString());
        // In a masked edit keys go in at the cursor, so it has to stand before the first digit.
        date->setCursorPosition(0);
        QTest::keyClicks(date, QLatin1String(c.typed));
        leave(date);
        EXPECT_EQ(date->displayText(), QLatin1String(c.shown));
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{"Data non corretta !"} : QStringList{});
    }
}

TEST_F(OwnerRecordTest, SexAcceptsOnlyUpperCaseMOrF)
{
    auto w = open(true);
    auto *sex = static_cast<QComboBox *>(w->field("APE_SESSO"));
    for (const char *value : {"", "M", "F", "m", "X"}) {
        boxes.clear();
        // Set directly, a lower-case m stays lower case and reaches the check on leaving, which
        // refuses it just like X. An empty value is accepted.
        sex->setEditText(QLatin1String(value));
        leave(sex);
        const bool refused = QLatin1String(value) == QLatin1String("m") || QLatin1String(value) == QLatin1String("X");
        EXPECT_EQ(boxes.texts(), refused ? QStringList{"Inserire M o F!"} : QStringList{}) << value;
    }
}

TEST_F(OwnerRecordTest, ContinuaCarriesTheAddressIntoTheNextPerson)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')");
    auto w = open(true);
    put(*w, "APE_COGNOME", "ROSSI");
    put(*w, "APE_NOME", "MARIO");
    put(*w, "APE_INDIRIZA_1", "VIA ROMA");
    put(*w, "APE_INDIRIZA_2", "12");
    put(*w, "APE_CAP", "20100");
    put(*w, "APE_CITTA", "MILANO");
    put(*w, "APE_TITOLO", "SIG.");
    put(*w, "APE_TEL1", "0212345");
    put(*w, "APE_NATOIL", "01/02/1985");
    put(*w, "APE_NAZIONE", "SVIZZERA");
    // Any page but the first will do, so that the return to page 0 after Continua can be seen.
    w->tabs()->setCurrentIndex(3);

    click(*w, "Cmd_cont");

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(personField("00001", "APE_COGNOME").toString(), "ROSSI");
    EXPECT_EQ(personField("00001", "APE_NATOIL").toString(), "1985-02-01");
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    // What belongs to the person is emptied, including the code, so that the next save inserts a
    // new row instead of writing over this one.
    for (const char *f : {"APE_COGNOME", "APE_NOME", "APE_NOMSTA1", "APE_NOMRIP", "APE_TITOLO", "APE_TEL1",
                          "APE_CODPER"})
        EXPECT_EQ(text(*w, f), "") << f;
    EXPECT_EQ(text(*w, "APE_NATOIL"), "__/__/____");
    // The address stays in both places. SVIZZERA below shows that the country is carried over too
    // and not reset to ITALIA.
    EXPECT_EQ(text(*w, "APE_INDIRIZA2"), "VIA ROMA 12");
    EXPECT_EQ(text(*w, "APE_CAP2"), "20100");
    EXPECT_EQ(text(*w, "APE_PROV"), "MI");
    EXPECT_EQ(text(*w, "APE_CITTA2"), "MILANO");
    EXPECT_EQ(text(*w, "APE_NAZIONE"), "SVIZZERA");

    put(*w, "APE_COGNOME", "ROSSI");
    put(*w, "APE_NOME", "MARIO");
    boxes.answer(platform::Answer::No);  // declined duplicate: Continua stops with the data kept
    click(*w, "Cmd_cont");
    EXPECT_EQ(text(*w, "APE_COGNOME"), "ROSSI");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 1);

    // A different first name, so no question is asked. The address was never entered again, and
    // the declined attempt used up no code.
    put(*w, "APE_NOME", "LUCA");
    click(*w, "Cmd_salva");
    EXPECT_EQ(personField("00002", "APE_INDIRIZA").toString(), "VIA ROMA 12");
    EXPECT_EQ(personField("00002", "APE_CITTA").toString(), "MILANO");
    EXPECT_EQ(w->lastSavedCode(), "00002");
}

TEST_F(OwnerRecordTest, PhoneLabelQuestionOnlyAfterTypingALabel)
{
    auto w = open(true);
    put(*w, "APE_COGNOME", "ROSSI");
    put(*w, "APE_DT2", "STUDIO");  // set by the program, not typed
    // The save goes through without a question and the label list stays empty: a label set from
    // code does not count as typed.
    click(*w, "Cmd_cont");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL"), 0);

    put(*w, "APE_COGNOME", "VERDI");
    // Key events on the label set mod_tel, and with it the save asks whether to add CELL to the
    // list.
    type(*w, "APE_DT1", "CELL");
    EXPECT_TRUE(w->mod_tel);
    boxes.answer(platform::Answer::Yes);
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Vuoi aggiugerla anche nell'elenco etichette?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL WHERE TIPOTEL = 'CELL'"), 1);
}

TEST_F(OwnerRecordTest, TabsSetTheHelpContextAndThePositionIsStored)
{
    auto w = open(true);
    const int contexts[] = {153, 151, 157, 158};
    for (int i = 0; i < 4; ++i) {
        w->tabs()->setCurrentIndex(i);
        EXPECT_EQ(w->helpContext(), contexts[i]);
    }
    // Tab from the last field of a page goes on into the next page, Shift+Tab back.
    focusOnceShown(w.get());
    const struct {
        const char *from;
        Qt::Key key;
        const char *to;
        // Each row gives the field to start from, the key, the field expected next and its page.
        // From APE_NOTE the Tab key must leave the box, not insert a tab character.
        int page;
    } moves[] = {{"APE_NAZIONE", Qt::Key_Tab, "APE_TEL1", 1},  {"APE_TEL1", Qt::Key_Backtab, "APE_NAZIONE", 0},
                 {"APE_TEL10", Qt::Key_Tab, "APE_CODFISC", 2}, {"APE_NOTE", Qt::Key_Tab, "APE_NOMSTA1", 3},
                 {"APE_NOMSTA1", Qt::Key_Backtab, "APE_NOTE", 2}};
    for (const auto &move : moves) {
        w->field(QLatin1String(move.from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), move.key);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->field(QLatin1String(move.to))) << move.from;
        EXPECT_EQ(w->tabs()->currentIndex(), move.page) << move.from;
    }

    click(*w, "Cmd_annulla");
    // Cancelling still stores the window position, though no person is written.
    EXPECT_TRUE(platform::Settings::contains("Settings", "PropLeft"));
    EXPECT_TRUE(platform::Settings::contains("Settings", "PropTop"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 0);
}

// A page's access key puts the focus in the page wherever it was: what is typed next goes there.
TEST_F(OwnerRecordTest, ACodiceFiscaleTypedAfterTheNotesKeyFromSalvaIsStored)
{
    auto w = open(true);
    focusOnceShown(w.get());
    type(*w, "APE_COGNOME", "ROSSI");
    // The second name is the one Qt itself gives to the tab bar of a QTabWidget.
    for (const char *from : {"Cmd_salva", "qt_tabwidget_tabbar"}) {
        // Back to the first page in each round, so Alt+N has a page to change.
        w->tabs()->setCurrentIndex(0);
        w->findChild<QWidget *>(QLatin1String(from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(w->tabs()->currentIndex(), 2) << from;
        EXPECT_EQ(QApplication::focusWidget(), w->field("APE_CODFISC")) << from;
    }
    // The keys go to whichever widget has the focus. Typed in lower case, the code must be stored
    // in upper case.
    QTest::keyClicks(QApplication::focusWidget(), "rssmra80a01h501u");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);  // the access key clicks its button a moment later
    EXPECT_EQ(db().rows("SELECT APE_CODFISC FROM ANPERS WHERE APE_COGNOME = 'ROSSI'").at(0).at(0).toString(),
              "RSSMRA80A01H501U");
}

// Typing starts in the surname; "&Continua" pressed while the notes have the focus brings back the
// first page alone, on the surname.
TEST_F(OwnerRecordTest, OpensOnTheSurnameAndContinuaFromTheNotesComesBackToIt)
{
    // Built without open(), so it has not been shown before focusNameOnceShown() gets it.
    frmPROP w(db(), true, QString());
    EXPECT_EQ(focusNameOnceShown(&w), w.field("APE_COGNOME")->objectName().toStdString());
    put(w, "APE_COGNOME", "ROSSI");
    w.tabs()->setCurrentIndex(2);
    w.field("APE_NOTE")->setFocus();
    // A precondition: if the notes never had the focus, its return to the surname below would
    // prove nothing.
    ASSERT_TRUE(w.field("APE_NOTE")->hasFocus());

    click(w, "Cmd_cont");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 1);
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    // The current index alone does not tell whether another page is still visible, so every page
    // is asked.
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(w.tabPage(page)->isVisible(), page == 0) << page;
    EXPECT_TRUE(w.field("APE_COGNOME")->hasFocus());
    click(w, "Cmd_annulla");
}
