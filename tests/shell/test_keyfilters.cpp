/*
 * Checks the filters that decide, character by character, what may be typed into a field. A filter
 * maps a key code to the code to enter, possibly another one, or to 0 to drop it, and most
 * refusals also beep. The filters are first called directly, then installed on a QLineEdit that
 * receives key events, which shows how conversion, editing keys and the length limit work
 * together. The message box script counts the beeps, so it has to exist before the keys are typed.
 */
#include "shell/keyfilters.h"

#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The character code that the "\b" text of a Backspace event carries, not the Qt key number.
constexpr int kBackspace = 8;
constexpr int kDrop = 0;

// The beep is recorded apart from the kept code because a dropped key may be silent, and the kept
// code apart from the key because a filter may convert it, as '.' to ','. The name is there to
// identify a failing row.
struct KeyCase {
    const char *filter;
    int (*fn)(int);
    int key;
    int kept;
    bool beep;
};

// The event goes straight to the widget and is handled before sendEvent returns, so the text can
// be checked at once and the event can live on the stack.
void type(QWidget *widget, int qtKey, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
}

void typeText(QWidget *widget, const QString &text)
{
    // Qt numbers its letter keys by their upper-case codes, so 'a' is sent as Qt::Key_A while the
    // text keeps the lower case that the filter must see.
    for (const QChar c : text)
        type(widget, c.toUpper().unicode(), QString(c));
}

}  // namespace

TEST(KeyFilter, CodesKeptDroppedAndConverted)
{
    const KeyCase cases[] = {
        {"SoloNumeri", SoloNumeri, '0', '0', false},
        {"SoloNumeri", SoloNumeri, '9', '9', false},
        {"SoloNumeri", SoloNumeri, kBackspace, kBackspace, false},
        {"SoloNumeri", SoloNumeri, '-', '-', false},
        {"SoloNumeri", SoloNumeri, ',', kDrop, true},
        {"SoloNumeri", SoloNumeri, 'a', kDrop, true},
        {"SoloCifre", SoloCifre, '5', '5', false},
        {"SoloCifre", SoloCifre, kBackspace, kBackspace, false},
        {"SoloCifre", SoloCifre, '-', kDrop, true},
        {"SoloDecimali", SoloDecimali, '7', '7', false},
        {"SoloDecimali", SoloDecimali, ',', ',', false},
        {"SoloDecimali", SoloDecimali, '.', ',', false},
        {"SoloDecimali", SoloDecimali, kBackspace, kBackspace, false},
        {"SoloDecimali", SoloDecimali, '-', kDrop, true},
        {"SoloDecimaliSegno", SoloDecimaliSegno, '-', '-', false},
        {"SoloDecimaliSegno", SoloDecimaliSegno, '.', ',', false},
        {"SoloDecimaliSegno", SoloDecimaliSegno, ',', ',', false},
        {"SoloDecimaliSegno", SoloDecimaliSegno, ' ', kDrop, true},
        {"NoNumeri", NoNumeri, 'a', 'a', false},
        {"NoNumeri", NoNumeri, kBackspace, kBackspace, false},
        {"NoNumeri", NoNumeri, '3', kDrop, true},
        {"NoSpazi", NoSpazi, ' ', kDrop, false},  // dropped silently
        {"NoSpazi", NoSpazi, 'x', 'x', false},
        {"SoloS", SoloS, 'S', 'S', false},
        {"SoloS", SoloS, 's', kDrop, true},
        {"SoloS", SoloS, kBackspace, kDrop, true},
        {"SoloUT", SoloUT, 'U', 'U', false},
        {"SoloUT", SoloUT, 'T', 'T', false},
        {"SoloUT", SoloUT, ' ', ' ', false},
        {"SoloUT", SoloUT, kBackspace, kBackspace, false},
        {"SoloUT", SoloUT, 'P', kDrop, true},
        {"SoloPI", SoloPI, 'P', 'P', false},
        {"SoloPI", SoloPI, 'I', 'I', false},
        {"SoloPI", SoloPI, ' ', ' ', false},
        {"SoloPI", SoloPI, 'U', kDrop, true},
        {"SoloPI", SoloPI, kBackspace, kBackspace, false},
    };
    for (const auto &c : cases) {
        // A new script for each row starts the beep count from zero.
        platform::MsgBoxScript script;
        EXPECT_EQ(c.fn(c.key), c.kept) << c.filter << " " << c.key;
        EXPECT_EQ(script.beeps(), c.beep ? 1 : 0) << c.filter << " " << c.key;
    }
}

TEST(KeyFilter, LineEditGetsTheFilteredText)
{
    platform::MsgBoxScript script;
    QLineEdit edit;
    installKeyFilter(&edit, SoloDecimaliSegno);
    typeText(&edit, QStringLiteral("-12a.5 x"));
    EXPECT_EQ(edit.text(), QStringLiteral("-12,5"));  // the dot typed as a comma
    EXPECT_EQ(script.beeps(), 3);                       // "a", blank, "x"

    type(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("-12,"));
    // Left puts the cursor between "2" and the comma, so that Delete has the comma to remove.
    type(&edit, Qt::Key_Left, QString());  // keys without a character pass
    type(&edit, Qt::Key_Delete, QString());
    EXPECT_EQ(edit.text(), QStringLiteral("-12"));
    // X11 gives Delete the text DEL: still no typed character, so a full field lets it through.
    QLineEdit full;
    // Refuses any code it is given once the field holds 12 characters, so Delete works below only
    // if its DEL text never reaches this function as a typed character.
    installKeyFilter(&full, [&full](int key) { return full.text().size() >= 12 ? 0 : key; });
    full.setText(QStringLiteral("123456789012"));
    // setText leaves the cursor at the end, where Delete would have nothing to remove.
    full.setCursorPosition(0);
    type(&full, Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(full.text(), QStringLiteral("23456789012"));
    EXPECT_EQ(script.beeps(), 3);
}

TEST(KeyFilter, ConvertingFilterAndDroppedBackspace)
{
    platform::MsgBoxScript script;
    QLineEdit edit;
    // The caller upper-cases first, as the windows do for SoloS.
    installKeyFilter(&edit, [](int key) { return SoloS(QChar(key).toUpper().unicode()); });
    // "s" becomes "S" and is entered; "n" becomes "N" and is refused with the first beep. The
    // Backspace that follows gives the second, as upper-casing leaves code 8 unchanged.
    typeText(&edit, QStringLiteral("sn"));
    EXPECT_EQ(edit.text(), QStringLiteral("S"));
    type(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("S"));  // Backspace refused too
    EXPECT_EQ(script.beeps(), 2);

    QLineEdit spaces;
    installKeyFilter(&spaces, NoSpazi);
    typeText(&spaces, QStringLiteral("a b"));
    EXPECT_EQ(spaces.text(), QStringLiteral("ab"));
    // Still the two beeps from the first field, since the blank was dropped silently.
    EXPECT_EQ(script.beeps(), 2);
}

// A character is taken while the text it leaves, its selection replaced, is shorter than the limit; refused for want
// of room it beeps, once, and never where the character rule refused it first; Backspace always passes.
TEST(KeyFilter, TheLengthRuleCountsWhatTypingReplaces)
{
    // Here the second number is a count of characters that stay in the field, not a key code as in
    // KeyCase. With the limit of 2, one character left gives room for 'a', two do not.
    const struct {
        int key;
        int kept;
        int expected;
        bool beep;
    } cases[] = {
        {'a', 1, 'a', false}, {'a', 2, kDrop, true}, {'a', 3, kDrop, true},
        {kBackspace, 2, kBackspace, false}, {kDrop, 2, kDrop, false}, {kDrop, 0, kDrop, false},
    };
    for (const auto &c : cases) {
        platform::MsgBoxScript script;
        EXPECT_EQ(withinLength(c.key, c.kept, 2), c.expected) << c.key << " " << c.kept;
        EXPECT_EQ(script.beeps(), c.beep ? 1 : 0) << c.key << " " << c.kept;
    }

    platform::MsgBoxScript script;
    QLineEdit edit;
    // The character rule must run first: its 0 passes through the length rule without a second
    // beep, so a digit typed into a full field beeps once.
    installKeyFilter(&edit, [&edit](int key) { return withinLength(NoNumeri(key), &edit, 2); });
    edit.setText(QStringLiteral("MI"));
    // Selects the "I", which leaves one character that typing would not replace.
    edit.setSelection(1, 1);
    EXPECT_EQ(keptLength(&edit), 1);
    typeText(&edit, QStringLiteral("B7X"));  // the "I" replaced; the digit refused as a digit; no room for "X"
    EXPECT_EQ(edit.text(), QStringLiteral("MB"));
    EXPECT_EQ(script.beeps(), 2);
    // The field is full again, yet Backspace must pass or the user could not make room.
    type(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("M"));
}
