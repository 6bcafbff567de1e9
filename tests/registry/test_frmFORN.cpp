/*
 * Drives the supplier window through inserting, changing and saving, and compares what the fields
 * show with what reaches ANFORN. Three ways of filling a field are kept apart, because the window
 * reacts differently to each: typed keys pass the key filters, a choice from a list runs the rules
 * between flags, and a text set by the program does neither. A save runs its checks in a fixed
 * order, surname, cause, then duplicate name, and stops at the first refusal. Tests therefore fill
 * in a surname and a cause before they look at anything later in a save.
 */
#include "registryfixture.h"

#include "registry/frmFORN.h"
#include "registry/suppliers.h"

#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/globals.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <tuple>

namespace {

// What displayText gives for a date field without digits.
const QString kEmpty = QStringLiteral("__/__/____");

}  // namespace

// Fixture for one supplier window. Its helpers imitate a user or the program on a field found by
// its column name, and read the result from the window with text() and enabled() or from the table
// with supplierField().
class SupplierRecordTest : public RegistryTest {
protected:
    // With insert true the window starts a new supplier; otherwise it loads the one with the given
    // code.
    std::unique_ptr<frmFORN> open(bool insert, const QString &code = {})
    {
        auto w = std::make_unique<frmFORN>(db(), insert, code);
        w->show();
        return w;
    }
    void addSupplier(const QString &code, const QString &surname, const QString &name = {},
                     const QVariantMap &more = {})
    {
        QStringList fields{"AFO_CODFOR", "AFO_COGNOME", "AFO_NOME"};
        // A missing name is stored as null and not as an empty string.
        QVariantList values{code, surname, name.isEmpty() ? QVariant() : QVariant(name)};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            fields << it.key();
            values << it.value();
        }
        db().exec(QStringLiteral("INSERT INTO ANFORN (%1) VALUES (%2)")
                      .arg(fields.join(','), QStringList(fields.size(), "?").join(',')),
                  values);
    }
    QVariant supplierField(const QString &code, const QString &field)
    {
        // Only the code can be bound; the column name has to be part of the statement.
        return db().scalar(QStringLiteral("SELECT %1 FROM ANFORN WHERE AFO_CODFOR = ?").arg(field), {code});
    }
    // Reads line edits, combo boxes and plain text edits; the last cast is unchecked, so a field
    // of another kind must not be passed.
    static QString text(frmFORN &w, const char *field)
    {
        QWidget *f = w.field(QLatin1String(field));
        // For a masked field text() leaves the blanks out, so displayText is needed to compare
        // with "__/__/____".
        if (auto *e = qobject_cast<QLineEdit *>(f))
            return e->inputMask().isEmpty() ? e->text() : e->displayText();
        if (auto *c = qobject_cast<QComboBox *>(f))
            return c->currentText();
        return static_cast<QPlainTextEdit *>(f)->toPlainText();
    }
    // Goes through real key events, so upper-casing, length limits and beeps take part.
    static void type(frmFORN &w, const char *field, const QString &keys) { QTest::keyClicks(w.field(field), keys); }
    // Sets the text as the program would: no key filter runs and no activated signal is sent. Only
    // line edits and combo boxes are accepted.
    static void put(frmFORN &w, const char *field, const QString &value)
    {
        QWidget *f = w.field(QLatin1String(field));
        if (auto *e = qobject_cast<QLineEdit *>(f))
            e->setText(value);
        else
            static_cast<QComboBox *>(f)->setEditText(value);
    }
    // A value chosen from a field's list, as the user does with the mouse or the arrows.
    static void choose(frmFORN &w, const char *field, const QString &value)
    {
        auto *combo = static_cast<QComboBox *>(w.field(QLatin1String(field)));
        const int index = combo->findText(value);
        // A value missing from the list stops here; otherwise index -1 would clear the choice.
        ASSERT_GE(index, 0) << value.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt keeps for the user's own choice, so it
        // is sent by hand to run the rules tied to it.
        emit combo->activated(index);
    }
    static bool enabled(frmFORN &w, const char *field) { return w.field(QLatin1String(field))->isEnabled(); }
    // Leaves the field as a user would: from its own tab page, which is then the one shown.
    static void leave(QWidget *field)
    {
        // Climbs from the field to its tab page. A page's parent is the tab widget's inner stack
        // and the parent of that is the tab widget, hence the two steps up; indexOf confirms that
        // the widget is really a page.
        for (QWidget *page = field; page && page->parentWidget(); page = page->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
                tabs && tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        // The event is sent directly, so the check runs at once and does not depend on the focus
        // really moving.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Looks the button up by name without testing for null, so the name must exist. A disabled
    // button ignores the click.
    static void click(frmFORN &w, const char *button) { w.findChild<QPushButton *>(QLatin1String(button))->click(); }
    platform::MsgBoxScript boxes;
};

TEST_F(SupplierRecordTest, NewSupplierDefaults)
{
    auto w = open(true);
    EXPECT_EQ(w->windowTitle(), "Fornitori");
    EXPECT_TRUE(w->findChild<QPushButton *>("Cmd_cont")->isEnabled());
    for (const char *f : {"AFO_NAZIONE", "AFO_NAZIONE_IND1", "AFO_NAZIONE2"})
        EXPECT_EQ(text(*w, f), "ITALIA") << f;
    EXPECT_EQ(text(*w, "AFO_RESITALIA"), "NO");
    EXPECT_EQ(text(*w, "AFO_PROF"), "NO");
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "SI");
    EXPECT_EQ(text(*w, "AFO_ELENCOF"), "NO");
    EXPECT_EQ(text(*w, "AFO_CODICE"), "");
    EXPECT_EQ(text(*w, "AFO_NATOIL"), kEmpty);
    for (const char *f : {"AFO_CODICE", "AFO_ELENCOF", "AFO_TIPFAT"})
        EXPECT_TRUE(enabled(*w, f)) << f;
    // Asks the window for its own focus widget, which works even when the window is not the active
    // one.
    EXPECT_EQ(w->focusWidget(), w->field("AFO_COGNOME"));

    // With the withholding flag at its default SI a cause is required, so a surname alone is not
    // enough and no row is written.
    put(*w, "AFO_COGNOME", "ROSSI");
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la causale!"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 0);
}

TEST_F(SupplierRecordTest, InsertCopiesNamesAddressAndVatNumber)
{
    auto w = open(true);
    // Each key updates the caption and the copies, and the fields raise the letters to upper case.
    type(*w, "AFO_COGNOME", "rossi");
    type(*w, "AFO_NOME", "mario");
    EXPECT_EQ(w->windowTitle(), "ROSSI MARIO");
    EXPECT_EQ(text(*w, "AFO_NOMSTA1"), "ROSSI MARIO");
    EXPECT_EQ(text(*w, "AFO_NOMSTA2"), "ROSSI MARIO");
    EXPECT_EQ(text(*w, "AFO_CFISC"), "ROSSI");
    EXPECT_EQ(text(*w, "AFO_NFISC"), "MARIO");

    put(*w, "AFO_NOME", "");
    put(*w, "AFO_COGNOME", "EDIL SRL");
    EXPECT_EQ(text(*w, "AFO_NOMSTA1"), "EDIL SRL ");  // a supplier without a name ends in a blank

    // The address is the two parts joined by a blank, so with the second part still empty the
    // copies read "VIA ROMA " and then "VIA ROMA 12".
    put(*w, "AFO_INDIRIZA_1", "VIA ROMA");
    for (const char *f : {"AFO_INDIRIZA", "AFO_INDIRIZA_IND1", "AFO_INDIRIZA2"})
        EXPECT_EQ(text(*w, f), "VIA ROMA ") << f;
    put(*w, "AFO_INDIRIZA_2", "12");
    for (const char *f : {"AFO_INDIRIZA", "AFO_INDIRIZA_IND1", "AFO_INDIRIZA2"})
        EXPECT_EQ(text(*w, f), "VIA ROMA 12") << f;
    put(*w, "AFO_INDIRIZB", "IMPIANTI");
    put(*w, "AFO_CAP", "20100");
    put(*w, "AFO_TITOLO", "SPETT.");
    EXPECT_EQ(text(*w, "AFO_INDIRIZB2"), "IMPIANTI");
    EXPECT_EQ(text(*w, "AFO_CAP_IND1"), "20100");
    EXPECT_EQ(text(*w, "AFO_CAP2"), "20100");
    EXPECT_EQ(text(*w, "AFO_TITOLO2"), "SPETT.");
    // In a new supplier the tax code follows the VAT number; the next test shows that a stored one
    // is left alone.
    type(*w, "AFO_PIVA", "0123");
    EXPECT_EQ(text(*w, "AFO_CODFISC"), "0123");
}

TEST_F(SupplierRecordTest, ModifyFollowsOnlyCaptionAndFirstMailingName)
{
    // The stored copies differ on purpose from their sources, as with STUDIO ROSSI, RSSMRA and
    // 00100, so an unwanted copy would overwrite something visible.
    addSupplier("00004", "ROSSI", "MARIO",
                {{"AFO_NOMSTA1", "ROSSI MARIO"}, {"AFO_NOMSTA2", "STUDIO ROSSI"}, {"AFO_CFISC", "ROSSI"},
                 {"AFO_NFISC", "MARIO"}, {"AFO_CODFISC", "RSSMRA"}, {"AFO_CAP2", "00100"},
                 {"AFO_TIPFAT", "SI"}, {"AFO_CODICE", kW1}, {"AFO_NATOIL", "1960-03-09"}});
    auto w = open(false, "00004");
    EXPECT_EQ(w->windowTitle(), "ROSSI MARIO");
    EXPECT_FALSE(w->findChild<QPushButton *>("Cmd_cont")->isEnabled());
    EXPECT_EQ(text(*w, "AFO_NATOIL"), "09/03/1960");
    // The key lands at the end of MARIO, giving MARIOA in the caption and in AFO_NOMSTA1, while
    // AFO_NFISC keeps MARIO.
    type(*w, "AFO_NOME", "A");
    put(*w, "AFO_PIVA", "999");
    put(*w, "AFO_CAP", "20100");
    EXPECT_EQ(w->windowTitle(), "ROSSI MARIOA");
    // This copy of the postal code follows in a change too; AFO_CAP2 keeps its 00100.
    EXPECT_EQ(text(*w, "AFO_CAP_IND1"), "20100");
    click(*w, "Cmd_salva");
    EXPECT_EQ(w->lastSavedCode(), "00004");
    EXPECT_EQ(supplierField("00004", "AFO_NOMSTA1").toString(), "ROSSI MARIOA");
    EXPECT_EQ(supplierField("00004", "AFO_NOMSTA2").toString(), "STUDIO ROSSI");
    EXPECT_EQ(supplierField("00004", "AFO_NFISC").toString(), "MARIO");
    EXPECT_EQ(supplierField("00004", "AFO_CODFISC").toString(), "RSSMRA");
    EXPECT_EQ(supplierField("00004", "AFO_CAP2").toString(), "00100");
    // The date is shown as 09/03/1960 but goes back to the table in its ISO form.
    EXPECT_EQ(supplierField("00004", "AFO_NATOIL").toString(), "1960-03-09");
}

TEST_F(SupplierRecordTest, ModifyWithoutChangesWritesEveryFieldBackAsItWas)
{
    QVariantMap row;
    int n = 0;
    // A different number for each field, so that two fields swapped on loading or saving would be
    // noticed.
    for (const QString &f : Suppliers::fields())
        row.insert(f, QString::number(++n));  // digits pass every key filter
    // From here on come the fields that accept only certain values, where a plain number would be
    // refused or altered.
    row.insert("AFO_NATOIL", "1971-12-30");
    row.insert("AFO_SESSO", "F");
    row.insert("AFO_NOTE", "prima riga\nseconda riga");
    // This set of flags agrees with the rules applied on opening. With AFO_TIPFAT at NO, for
    // instance, the cause would turn into "-" and the comparison would fail.
    row.insert("AFO_TIPFAT", "SI");
    row.insert("AFO_PROF", "NO");
    row.insert("AFO_ELENCOF", "NO");
    row.insert("AFO_RESITALIA", "SI");
    row.insert("AFO_CODICE", kW1);
    // addSupplier() writes these two itself; left in the map they would appear twice in the
    // INSERT.
    row.remove("AFO_COGNOME");
    row.remove("AFO_NOME");
    addSupplier("00009", "ROSSI", "MARIO", row);
    // Taken from the table and not from the map, so both sides of the comparison went through the
    // same loading.
    const QVariantMap before = Suppliers::load(db(), "00009");

    auto w = open(false, "00009");
    click(*w, "Cmd_salva");
    ASSERT_EQ(w->lastSavedCode(), "00009");
    const QVariantMap after = Suppliers::load(db(), "00009");
    for (const QString &f : Suppliers::fields())
        EXPECT_EQ(after.value(f), before.value(f)) << f.toStdString();
}

TEST_F(SupplierRecordTest, FlagsLockEachOther)
{
    auto w = open(true);
    // A professional is subject to withholding and outside the Quadro AC, so both flags are set
    // and locked, while the cause stays open.
    choose(*w, "AFO_PROF", "SI");
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "SI");
    EXPECT_EQ(text(*w, "AFO_ELENCOF"), "NO");
    EXPECT_FALSE(enabled(*w, "AFO_TIPFAT"));
    EXPECT_FALSE(enabled(*w, "AFO_ELENCOF"));
    EXPECT_TRUE(enabled(*w, "AFO_CODICE"));

    // Going back to NO only unlocks the two flags; their values remain.
    choose(*w, "AFO_PROF", "NO");
    EXPECT_TRUE(enabled(*w, "AFO_TIPFAT"));
    EXPECT_TRUE(enabled(*w, "AFO_ELENCOF"));
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "SI");

    // A cause is chosen first so that its replacement by "-" can be seen.
    choose(*w, "AFO_CODICE", kW1);
    choose(*w, "AFO_TIPFAT", "NO");
    EXPECT_EQ(text(*w, "AFO_CODICE"), "-");
    EXPECT_FALSE(enabled(*w, "AFO_CODICE"));
    EXPECT_TRUE(enabled(*w, "AFO_ELENCOF"));
    // Set to SI so that the reset to NO by the next choice is a real change.
    choose(*w, "AFO_ELENCOF", "SI");

    choose(*w, "AFO_TIPFAT", "SI");
    EXPECT_EQ(text(*w, "AFO_ELENCOF"), "NO");
    EXPECT_FALSE(enabled(*w, "AFO_ELENCOF"));
    EXPECT_TRUE(enabled(*w, "AFO_CODICE"));

    // A flag typed rather than chosen runs no rule; the cause check then makes the cause available.
    choose(*w, "AFO_TIPFAT", "NO");
    // The text says SI, but the cause is still locked from the choice of NO.
    put(*w, "AFO_TIPFAT", "SI");
    EXPECT_FALSE(enabled(*w, "AFO_CODICE"));
    put(*w, "AFO_COGNOME", "ROSSI");
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la causale!"});
    EXPECT_TRUE(enabled(*w, "AFO_CODICE"));
    // The refused save also brings forward the page that holds the cause.
    EXPECT_EQ(w->tabs()->currentIndex(), 2);
}

TEST_F(SupplierRecordTest, OpeningAppliesTheRulesToTheStoredFlags)
{
    // Stored with a cause although the withholding flag is NO, a pair that the rules do not allow.
    addSupplier("00001", "ROSSI", {}, {{"AFO_TIPFAT", "NO"}, {"AFO_PROF", "NO"}, {"AFO_ELENCOF", "SI"}, {"AFO_CODICE", kW1}});
    addSupplier("00002", "VERDI", {}, {{"AFO_TIPFAT", "SI"}, {"AFO_PROF", "SI"}, {"AFO_ELENCOF", "NO"}, {"AFO_CODICE", kW1}});
    {
        auto w = open(false, "00001");
        EXPECT_EQ(text(*w, "AFO_CODICE"), "-");
        EXPECT_FALSE(enabled(*w, "AFO_CODICE"));
        EXPECT_TRUE(enabled(*w, "AFO_ELENCOF"));
        // Saving without touching anything writes the corrected cause, so the stored one is
        // replaced by "-".
        click(*w, "Cmd_salva");
        EXPECT_EQ(supplierField("00001", "AFO_CODICE").toString(), "-");
    }
    // Here the flags and the cause agree, so opening only sets the locks and keeps the cause.
    auto w = open(false, "00002");
    EXPECT_FALSE(enabled(*w, "AFO_TIPFAT"));
    EXPECT_FALSE(enabled(*w, "AFO_ELENCOF"));
    EXPECT_TRUE(enabled(*w, "AFO_CODICE"));
    EXPECT_EQ(text(*w, "AFO_CODICE"), kW1);
}

TEST_F(SupplierRecordTest, SaveChecksInOrder)
{
    addSupplier("00001", "ROSSI", "MARIO");
    // This cause is not in the window's list of causes, which matters only when the record is
    // opened further down.
    addSupplier("00002", "VERDI", {}, {{"AFO_TIPFAT", "SI"}, {"AFO_CODICE", "W9 - Causale soppressa"}});

    auto w = open(true);
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la denominazione ovvero cognome!"});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    // No_ins stays true after a refused or declined save.
    EXPECT_TRUE(w->No_ins);

    put(*w, "AFO_COGNOME", "ROSSI");
    put(*w, "AFO_NOME", "MARIO");
    boxes.clear();
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la causale!"});

    // The cause is chosen while the flag is still SI; the flags are then emptied by put(), which
    // runs no rule and so leaves the cause as it is.
    choose(*w, "AFO_CODICE", kW1);
    put(*w, "AFO_TIPFAT", "");
    put(*w, "AFO_PROF", "");
    boxes.clear();
    // Same surname and name as 00001, so the save asks; No must leave the window open and the
    // table with its two rows.
    boxes.answer(platform::Answer::No);
    click(*w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Nominativo già presente, vuoi inserirlo comunque ?"});
    EXPECT_EQ(boxes.shown().back().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::None);
    EXPECT_TRUE(w->No_ins);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 2);

    boxes.answer(platform::Answer::Yes);
    click(*w, "Cmd_salva");
    // The new code follows the highest one in the table: after 00002 comes 00003.
    EXPECT_EQ(w->lastSavedCode(), "00003");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(supplierField("00003", "AFO_TIPFAT").toString(), "NO");  // empty flags are stored as NO
    EXPECT_EQ(supplierField("00003", "AFO_PROF").toString(), "NO");
    EXPECT_EQ(supplierField("00003", "AFO_RESITALIA").toString(), "NO");

    // A cause that the table no longer holds is refused until another one is chosen.
    auto m = open(false, "00002");
    boxes.clear();
    click(*m, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la causale corretta!"});
    QApplication::processEvents();  // the refused box takes the focus back once the save is over
    EXPECT_EQ(m->focusWidget(), m->field("AFO_CODICE"));
    choose(*m, "AFO_CODICE", kW1);
    click(*m, "Cmd_salva");
    EXPECT_EQ(supplierField("00002", "AFO_CODICE").toString(), kW1);

    // A surname of blanks is not empty.
    auto b = open(true);
    // Three blanks pass the check for a missing surname, and the save goes through with the next
    // code, 00004.
    put(*b, "AFO_COGNOME", "   ");
    choose(*b, "AFO_CODICE", kW1);
    click(*b, "Cmd_salva");
    EXPECT_EQ(b->lastSavedCode(), "00004");
}

TEST_F(SupplierRecordTest, LeavingAFieldChecksItsValue)
{
    auto w = open(true);
    struct Case {
        const char *field;
        const char *value;
        const char *message;  // empty: accepted
    };
    // The comparison is exact, so "si" and "m" are refused. The SI/NO flags shown here may not be
    // left empty, whereas AFO_SESSO may.
    const Case cases[] = {
        {"AFO_PROF", "si", "Inserire SI o NO!"},      {"AFO_PROF", "", "Inserire SI o NO!"},
        {"AFO_PROF", "SI", ""},                       {"AFO_RESITALIA", "NO", ""},
        {"AFO_RESITALIA", "X", "Inserire SI o NO!"},  {"AFO_ELENCOF", "S", "Inserire SI o NO!"},
        {"AFO_TIPFAT", "", "Inserire SI o NO!"},      {"AFO_SESSO", "", ""},
        {"AFO_SESSO", "M", ""},                       {"AFO_SESSO", "F", ""},
        {"AFO_SESSO", "m", "Inserire M o F!"},        {"AFO_NATOIL", "010285", ""},
        {"AFO_NATOIL", "31022000", "Data non corretta !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        boxes.clear();
        QWidget *f = w->field(QLatin1String(c.field));
        // Among these cases only the date is a line edit; the others are combo boxes and take
        // their text through put().
        if (auto *date = qobject_cast<QLineEdit *>(f)) {
            w->tabs()->setCurrentIndex(2);  // a date is left from its own page, in front
            // Emptied and set back to the start, because keys go into the mask from the cursor:
            // 010285 must fill day, month and the first two places of the year.
            date->setText(QString());
            date->setCursorPosition(0);
            QTest::keyClicks(date, QLatin1String(c.value));
        } else {
            put(*w, c.field, QLatin1String(c.value));
        }
        leave(f);
        const QString message = QLatin1String(c.message);
        EXPECT_EQ(boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            // The date check belongs to the shared date field and shows its box without an icon.
            const bool date = message == QLatin1String("Data non corretta !");
            EXPECT_EQ(boxes.shown().back().icon, date ? platform::Icon::None : platform::Icon::Critical);
        }
    }
    // The refused date of the last case is still in the field, so the user can correct it.
    EXPECT_EQ(text(*w, "AFO_NATOIL"), "31/02/2000");
    auto *date = static_cast<QLineEdit *>(w->field("AFO_NATOIL"));
    // The century depends on the two digits: 85 becomes 1985 and 29 becomes 2029.
    for (const auto &[typed, shown] : {std::pair{"010285", "01/02/1985"}, std::pair{"010229", "01/02/2029"}}) {
        date->setText(QString());
        date->setCursorPosition(0);
        QTest::keyClicks(date, QLatin1String(typed));
        leave(date);
        EXPECT_EQ(date->displayText(), QLatin1String(shown));
    }
}

TEST_F(SupplierRecordTest, KeyFilters)
{
    auto w = open(true);
    // Digits and the hyphen pass; a, the blank, b, the plus and the slash are dropped with a beep
    // each, which makes five and leaves 02-5.
    type(*w, "AFO_TEL1", "02a b+/-5");
    EXPECT_EQ(text(*w, "AFO_TEL1"), "02-5");
    EXPECT_EQ(boxes.beeps(), 5);
    static_cast<QLineEdit *>(w->field("AFO_TEL1"))->setCursorPosition(0);
    // Delete is no character, so the filter lets it through without a beep; it removes the leading
    // 0.
    QTest::keyClick(w->field("AFO_TEL1"), Qt::Key_Delete);
    EXPECT_EQ(text(*w, "AFO_TEL1"), "2-5");
    EXPECT_EQ(boxes.beeps(), 5);

    // The withholding flag: upper case, no digits, at most two characters; the digit and the third letter
    // beep, and Backspace still shortens it.
    put(*w, "AFO_TIPFAT", "");
    // N is taken, 1 beeps, O is taken and x finds the field full: two beeps more, seven in all.
    type(*w, "AFO_TIPFAT", "n1ox");
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "NO");
    EXPECT_EQ(boxes.beeps(), 7);
    QTest::keyClick(w->field("AFO_TIPFAT"), Qt::Key_Backspace);
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "N");

    // A city list stops taking keys at its length, with a beep; Backspace and Delete shorten it. The cause takes
    // none.
    type(*w, "AFO_CITTA", QString(29, 'a'));
    // With 29 letters in the field the b is the thirtieth and fits; the c is refused and gives the
    // eighth beep.
    type(*w, "AFO_CITTA", "bc");
    EXPECT_EQ(text(*w, "AFO_CITTA"), QString(29, 'A') + "B");
    EXPECT_EQ(boxes.beeps(), 8);
    QTest::keyClick(w->field("AFO_CITTA"), Qt::Key_Backspace);
    EXPECT_EQ(text(*w, "AFO_CITTA"), QString(29, 'A'));
    QTest::keyClick(w->field("AFO_CITTA"), Qt::Key_Home);
    QTest::keyClick(w->field("AFO_CITTA"), Qt::Key_Delete);
    EXPECT_EQ(text(*w, "AFO_CITTA"), QString(28, 'A'));
    // Typing leaves the cause empty, so it can only be picked from its list.
    type(*w, "AFO_CODICE", "W1");
    EXPECT_EQ(text(*w, "AFO_CODICE"), "");
}

// Each field that takes so many characters, entered by Tab with a value, has it selected: what is typed replaces it,
// however full; full, it tells a key more and still takes Backspace and Delete.
TEST_F(SupplierRecordTest, AFieldEnteredTakesWhatIsTypedOverItsValue)
{
    auto w = open(false);
    ASSERT_NE(focusOnceShown(w.get()), nullptr);
    // Some values fill their field exactly, as the 30 characters of the first city do, and some
    // leave room, as ROMA does. The typed text in small letters shows which fields raise it: monza
    // becomes MONZA, while Spett. stays as typed.
    const struct {
        const char *field;
        int limit;
        QChar fill;
        const char *value;
        const char *typed;
        const char *replaced;
    } fields[] = {
        {"AFO_CITTA", 30, u'A', "SAN GIORGIO SU LEGNANO VARESOT", "monza", "MONZA"},
        {"AFO_PROV", 2, u'A', "MI", "mb", "MB"},
        {"AFO_TITOLO", 20, u'a', "Gentile Signor Dott.", "Spett.", "Spett."},
        {"AFO_CAP", 5, u'1', "20100", "20900", "20900"},
        {"AFO_TEL1", 16, u'1', "0212345678", "0298", "0298"},
        {"AFO_DT1", 10, u'a', "Abitazion.", "Ufficio", "Ufficio"},
        {"AFO_PIVA", 11, u'1', "12345678901", "987", "987"},
        {"AFO_TIPFAT", 2, u'A', "SI", "no", "NO"},
        {"AFO_NATOA", 30, u'A', "ROMA", "genova", "GENOVA"},
        {"AFO_CITTA2", 30, u'A', "TORINO", "asti", "ASTI"},
        {"AFO_TITOLO2", 20, u'a', "Egregio Signor Avv. ", "Sig.", "Sig."},
    };
    for (const auto &f : fields) {
        QWidget *field = w->field(QLatin1String(f.field));
        // A field on a page behind cannot take the focus, so its page is brought forward first.
        for (int page = 0; page < w->tabs()->count(); ++page)
            if (w->tabs()->widget(page)->isAncestorOf(field))
                w->tabs()->setCurrentIndex(page);
        // Written while another control has the focus, as the window fills a field.
        QApplication::processEvents();
        // The field may still hold the focus, and then the value would be written into a field
        // already entered.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        put(*w, f.field, QString::fromUtf8(f.value));
        // The Tab reason matters: a line edit selects its whole text when entered that way, but
        // not for every other reason.
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus()) << f.field;
        // In a combo box the text and the selection belong to its inner line edit, while the keys
        // go to the combo box itself.
        auto *shown = qobject_cast<QLineEdit *>(field);
        if (!shown)
            shown = static_cast<QComboBox *>(field)->lineEdit();
        expectTypedOverAndFull({f.field, field, shown, f.limit, f.fill}, boxes, QString::fromUtf8(f.typed),
                               QString::fromUtf8(f.replaced));
    }
}

TEST_F(SupplierRecordTest, CityFillsItsProvinceAndNewPairsAreOffered)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')");
    // The doubled quote is SQL for one apostrophe; the name checks that looking up a city copes
    // with it.
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('SANT''ANGELO LODIGIANO', 'LO')");
    auto w = open(true);
    put(*w, "AFO_COGNOME", "ROSSI");
    choose(*w, "AFO_CODICE", kW1);
    // Once the typed text matches a city of the table, its province goes to the main address and
    // to both copies.
    type(*w, "AFO_CITTA", "milano");
    for (const char *f : {"AFO_PROV", "AFO_PROV_IND1", "AFO_PROV2"})
        EXPECT_EQ(text(*w, f), "MI") << f;
    EXPECT_EQ(text(*w, "AFO_CITTA2"), "MILANO");

    choose(*w, "AFO_NATOA", "SANT'ANGELO LODIGIANO");
    EXPECT_EQ(text(*w, "AFO_NATOPR"), "LO");

    put(*w, "AFO_CITTA2", "BORGO NUOVO");
    put(*w, "AFO_PROV2", "BN");
    // A city that the table does not hold leaves the province alone, so BN remains for the new
    // name.
    put(*w, "AFO_CITTA2", "BORGO NUOVISSIMO");
    EXPECT_EQ(text(*w, "AFO_PROV2"), "BN");
    click(*w, "Cmd_salva");
    // The save adds the pair as it stands at that moment, with the last city name and not BORGO
    // NUOVO.
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'BORGO NUOVISSIMO'").toString(), "BN");
    EXPECT_EQ(supplierField("00001", "AFO_NATOA").toString(), "SANT'ANGELO LODIGIANO");
}

TEST_F(SupplierRecordTest, ContinuaStartsABlankSupplierWithTheDefaults)
{
    // Takes code 00001 and later serves as the duplicate surname.
    addSupplier("00001", "VERDI");
    auto w = open(true);
    put(*w, "AFO_COGNOME", "ROSSI");
    put(*w, "AFO_INDIRIZA_1", "VIA ROMA");
    put(*w, "AFO_TEL1", "0212345");
    put(*w, "AFO_NATOIL", "01/02/1985");
    put(*w, "AFO_NAZIONE", "SVIZZERA");
    choose(*w, "AFO_PROF", "SI");  // locks the withholding flag and the Quadro AC
    choose(*w, "AFO_CODICE", kW1);
    w->tabs()->setCurrentIndex(3);

    // Saves like Cmd_salva, but then keeps the window open for another new supplier.
    click(*w, "Cmd_cont");

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(supplierField("00002", "AFO_COGNOME").toString(), "ROSSI");
    EXPECT_EQ(supplierField("00002", "AFO_NATOIL").toString(), "1985-02-01");
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), "Fornitori");
    // AFO_RESITALIA comes back empty here, although a freshly opened window shows NO for it.
    for (const char *f : {"AFO_COGNOME", "AFO_NOMSTA1", "AFO_INDIRIZA_1", "AFO_INDIRIZA", "AFO_TEL1", "AFO_CODFOR",
                          "AFO_CODICE", "AFO_RESITALIA"})
        EXPECT_EQ(text(*w, f), "") << f;
    EXPECT_EQ(text(*w, "AFO_NATOIL"), kEmpty);
    EXPECT_EQ(text(*w, "AFO_NAZIONE"), "ITALIA");
    EXPECT_EQ(text(*w, "AFO_NAZIONE2"), "ITALIA");
    EXPECT_EQ(text(*w, "AFO_PROF"), "NO");
    EXPECT_EQ(text(*w, "AFO_TIPFAT"), "SI");
    EXPECT_EQ(text(*w, "AFO_ELENCOF"), "NO");
    EXPECT_FALSE(enabled(*w, "AFO_TIPFAT"));  // the locks stay as they were
    EXPECT_FALSE(enabled(*w, "AFO_ELENCOF"));
    EXPECT_TRUE(enabled(*w, "AFO_CODICE"));

    // A declined duplicate, or a refused cause, keeps the supplier on screen unsaved.
    put(*w, "AFO_COGNOME", "VERDI");
    // Cmd_cont emptied the cause, so the check for it stops the save before the duplicate is
    // looked for.
    click(*w, "Cmd_cont");
    EXPECT_EQ(boxes.texts().back(), "Inserire la causale!");
    choose(*w, "AFO_CODICE", kW1);
    boxes.answer(platform::Answer::No);
    click(*w, "Cmd_cont");
    EXPECT_EQ(boxes.texts().back(), "Nominativo già presente, vuoi inserirlo comunque ?");
    EXPECT_EQ(text(*w, "AFO_COGNOME"), "VERDI");
    // Still only VERDI and ROSSI: neither the refusal nor the declined question wrote a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 2);

    put(*w, "AFO_COGNOME", "BIANCHI");
    click(*w, "Cmd_salva");
    EXPECT_EQ(w->lastSavedCode(), "00003");
    // An empty AFO_RESITALIA is stored as null, unlike an empty AFO_TIPFAT or AFO_PROF, which
    // become NO.
    EXPECT_TRUE(supplierField("00003", "AFO_RESITALIA").isNull());
}

TEST_F(SupplierRecordTest, PhoneLabelQuestionAfterTypingALabel)
{
    auto w = open(true);
    put(*w, "AFO_COGNOME", "ROSSI");
    choose(*w, "AFO_CODICE", kW1);
    put(*w, "AFO_DT2", "STUDIO");  // set by the program, not typed
    click(*w, "Cmd_cont");
    EXPECT_TRUE(boxes.texts().isEmpty());

    put(*w, "AFO_COGNOME", "VERDI");
    choose(*w, "AFO_CODICE", kW1);
    // Real keys in a label field set mod_tel, and with it the question at the next save.
    type(*w, "AFO_DT1", "cell");
    EXPECT_TRUE(w->mod_tel);
    // The answer concerns only the list of labels: after No the supplier is stored all the same,
    // the second row, and TBTIPOTEL stays empty.
    boxes.answer(platform::Answer::No);
    click(*w, "Cmd_cont");
    EXPECT_EQ(boxes.texts(), QStringList{"Vuoi aggiugerla anche nell'elenco etichette?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL"), 0);

    // The question stays after "&Continua".
    put(*w, "AFO_COGNOME", "NERI");
    choose(*w, "AFO_CODICE", kW1);
    // Set by the program and still asked about, because the typing before Cmd_cont has left the
    // question on.
    put(*w, "AFO_DT3", "FAX");
    boxes.answer(platform::Answer::Yes);
    click(*w, "Cmd_salva");
    // One question for each of the two saves that followed the typing.
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL WHERE TIPOTEL = 'FAX'"), 1);
}

TEST_F(SupplierRecordTest, TabsHelpContextsAndPosition)
{
    auto w = open(true);
    // One help context for each page, in page order.
    const int contexts[] = {159, 160, 161, 162};
    for (int i = 0; i < 4; ++i) {
        w->tabs()->setCurrentIndex(i);
        EXPECT_EQ(w->helpContext(), contexts[i]);
    }
    // Tab from the last field of a page goes on into the next page, Shift+Tab back.
    focusOnceShown(w.get());
    // Each case names the field left, the key, the field reached and the page then in front; pages
    // 0 and 1, then 2 and 3, are crossed in both directions.
    for (const auto &[from, key, to, page] :
         {std::tuple{"AFO_NAZIONE", Qt::Key_Tab, "AFO_TEL1", 1}, {"AFO_TEL1", Qt::Key_Backtab, "AFO_NAZIONE", 0},
          {"AFO_NOTE", Qt::Key_Tab, "AFO_NOMSTA1", 3}, {"AFO_NOMSTA1", Qt::Key_Backtab, "AFO_NOTE", 2}}) {
        w->field(QLatin1String(from))->setFocus();
        // The key goes to whichever widget holds the focus, as it would from the keyboard.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->field(QLatin1String(to))) << from;
        EXPECT_EQ(w->tabs()->currentIndex(), page) << from;
    }

    // Cancelling still stores the window's position, but no supplier.
    click(*w, "Cmd_annulla");
    EXPECT_TRUE(platform::Settings::contains("Settings", "FornLeft"));
    EXPECT_TRUE(platform::Settings::contains("Settings", "FornTop"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 0);
}

TEST_F(SupplierRecordTest, OlmetoCaptions)
{
    // The value is set before each window is built, and the false turn sets it too, so the result
    // does not depend on what the global held before.
    for (bool olmeto : {false, true}) {
        ModoOlmeto = olmeto;
        auto w = open(true);
        EXPECT_EQ(w->findChild<QLabel *>("Label_cognome")->text(),
                  olmeto ? "Cognome" : "Denominazione ovvero cognome");
        EXPECT_EQ(w->findChild<QLabel *>("Label_indirizb")->text(), olmeto ? "Qualifica" : "(continuazione)");
    }
}
