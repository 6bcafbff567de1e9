#include "support/windowfocus.h"

#include "forms/fieldwidgets.h"
#include "forms/pages.h"
#include "shell/keyboard.h"
#include "shell/keyfilters.h"

#include "platform/msgbox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A box of each kind the windows use, holding a value, and what it shows once "7" is typed over all of it; a text
// of several lines shows ATEND instead, "7" added at the end of its text.
struct Box {
    const char *kind;
    std::function<QWidget *(QWidget *)> make;
    std::function<QString(const QWidget *)> shown;
    const char *replaced;
    const char *atEnd = nullptr;
};

const Box kBoxes[] = {
    {"text",
     [](QWidget *p) { auto *b = new QLineEdit(QStringLiteral("Pulizie"), p); return b; },
     [](const QWidget *b) { return static_cast<const QLineEdit *>(b)->text(); }, "7"},
    {"date",
     [](QWidget *p) { auto *b = makeDateField(p, QStringLiteral("date")); b->setText(QStringLiteral("05/03/2026")); return b; },
     [](const QWidget *b) { return static_cast<const QLineEdit *>(b)->displayText(); }, "7_/__/____"},
    {"number",
     [](QWidget *p) { auto *b = new QSpinBox(p); b->setRange(-10000, 10000); return b; },
     [](const QWidget *b) { return static_cast<const QSpinBox *>(b)->text(); }, "7"},
    {"list",
     [](QWidget *p) { auto *b = makeListField(p, QStringLiteral("list"), 20); b->setEditText(QStringLiteral("ROSSI")); return b; },
     [](const QWidget *b) { return static_cast<const QComboBox *>(b)->currentText(); }, "7"},
    {"note",
     [](QWidget *p) { auto *b = new QTextEdit(p); b->setPlainText(QStringLiteral("Pulizie\nscale")); return b; },
     [](const QWidget *b) { return static_cast<const QTextEdit *>(b)->toPlainText(); }, "7", "Pulizie\nscale7"},
    // An empty description is stored as one blank: there is nothing to add to, and "7" replaces the blank.
    {"note of one blank",
     [](QWidget *p) { auto *b = new QPlainTextEdit(p); b->setPlainText(QStringLiteral(" ")); return b; },
     [](const QWidget *b) { return static_cast<const QPlainTextEdit *>(b)->toPlainText(); }, "7", "7"},
};

// The part of a box that a click lands on: a note's page, the text of a list or of a number box.
QWidget *clickedPart(QWidget *box)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        return area->viewport();
    if (auto *list = qobject_cast<QComboBox *>(box))
        return list->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return box;
}

class KeyboardConductTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        selectValuesOnEntry();
        fresh();
    }

    // A window of its own with a button first.
    void fresh()
    {
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        button = new QPushButton(QStringLiteral("&Cerca"), window.get());
        layout->addWidget(button);
    }

    // A fresh window holding a box of KIND, shown, the focus entered into the box by Tab.
    QWidget *enteredByTab(const Box &kind)
    {
        fresh();
        QWidget *box = kind.make(window.get());
        layout->addWidget(box);
        focusOnceShown(window.get());
        box->setFocus(Qt::TabFocusReason);
        // Only a guard against a focus that never comes; a loaded machine may take its time.
        QTest::qWaitFor([box] { return box->hasFocus(); }, 60000);
        QApplication::processEvents();
        return box;
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QPushButton *button = nullptr;
};

// However the focus comes into a box of one line that holds a value, but for a click, "7" typed at once replaces
// the value; a click puts the cursor where it falls, but the click that enters a date box selects the date. A text
// of several lines is entered at its end, "7" added to it, however the focus comes but by a click.
TEST_F(KeyboardConductTest, ABoxIsEnteredWithItsValueSelectedButByAClick)
{
    const struct {
        const char *how;
        std::function<void(QWidget *box)> enter;
        bool click;
    } ways[] = {
        {"Tab", [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, false},
        {"Shift+Tab", [](QWidget *box) { box->setFocus(Qt::BacktabFocusReason); }, false},
        {"an access key", [](QWidget *box) { box->setFocus(Qt::ShortcutFocusReason); }, false},
        {"the program", [](QWidget *box) { box->setFocus(); }, false},
        // How the window gives the focus to the box it opens on, as it comes to the front.
        {"the window opening on it", [](QWidget *box) { box->setFocus(Qt::ActiveWindowFocusReason); }, false},
        {"a click",
         [](QWidget *box) {
             // On the first line of a note, whose page runs on below its text.
             QWidget *part = clickedPart(box);
             const bool lines = qobject_cast<QAbstractScrollArea *>(box);
             QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(2, lines ? 6 : part->height() / 2));
         },
         true},
    };
    for (const Box &kind : kBoxes) {
        for (const auto &way : ways) {
            fresh();
            QWidget *box = kind.make(window.get());
            layout->addWidget(box);
            ASSERT_NE(focusOnceShown(window.get()), nullptr);
            button->setFocus(Qt::OtherFocusReason);
            way.enter(box);
            QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
            const std::string what = std::string(kind.kind) + " entered by " + way.how + ": " + kind.shown(box).toStdString();
            const bool dateClicked = way.click && qobject_cast<DateField *>(box);
            if (kind.atEnd)
                EXPECT_EQ(kind.shown(box) == QLatin1String(kind.atEnd), !way.click) << what;
            else
                EXPECT_EQ(kind.shown(box) == QLatin1String(kind.replaced), !way.click || dateClicked) << what;
        }
    }
}

// A message box, another window or a menu in front of the box closing gives it the focus back as the user left
// it: the value selected stays selected, the cursor placed stays there, and what is typed goes in there.
TEST_F(KeyboardConductTest, ABoxComesBackAsTheUserLeftIt)
{
    const struct {
        const char *what;
        std::function<void(QWidget *box)> inFront;
    } fronts[] = {
        {"another window",
         [](QWidget *box) {
             QWidget other;
             QTRY_VERIFY_WITH_TIMEOUT(focusOnceShown(&other) || other.isActiveWindow(), 60000);
             other.hide();
             box->window()->activateWindow();
             QApplication::setActiveWindow(box->window());
         }},
        {"a menu",
         [](QWidget *box) {
             QMenu menu;
             menu.addAction(QStringLiteral("Incolla"));
             menu.popup(box->mapToGlobal(QPoint(0, box->height())));
             QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == &menu, 60000);
             menu.close();
         }},
    };
    const struct {
        const char *how;
        std::function<void(QWidget *box)> leave;
        const char *text;
        const char *note;
    } ways[] = {
        {"its value selected", [](QWidget *) {}, "7", "7"},
        {"the cursor at the start",
         [](QWidget *box) {
             const bool lines = qobject_cast<QTextEdit *>(box);
             QTest::keyClick(box, Qt::Key_Home, lines ? Qt::ControlModifier : Qt::NoModifier);
         },
         "7Pulizie", "7Pulizie\nscale"},
    };
    for (const auto &front : fronts)
        for (const auto &way : ways)
            for (const Box &kind : {kBoxes[0], kBoxes[4]}) {
                QWidget *box = enteredByTab(kind);
                ASSERT_TRUE(box->hasFocus()) << kind.kind;
                // A note entered by a key has the cursor at its end: its text selected as the user does it.
                if (kind.atEnd)
                    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                way.leave(box);
                front.inFront(box);
                QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
                QApplication::processEvents();
                QTest::keyClicks(box, QStringLiteral("7"));
                EXPECT_EQ(kind.shown(box), QLatin1String(kind.atEnd ? way.note : way.text))
                    << kind.kind << " left with " << way.how << ", " << front.what << " in front";
            }
}

// A box a refusal names comes back with its value selected, so that "7" typed replaces it: where the focus never
// left it (the action asked by a key from inside it), where a click took it to a button, and where the refusal
// names it while another window is in front, the window given back its focus afterwards as a message box does.
TEST_F(KeyboardConductTest, ABoxARefusalNamesComesBackWithItsValueSelected)
{
    const struct {
        const char *how;
        std::function<void(QWidget *box, QPushButton *button)> refuse;
    } ways[] = {
        {"the focus left in it", [](QWidget *box, QPushButton *) { focusRefused(box); }},
        {"the focus on a button",
         [](QWidget *box, QPushButton *button) {
             button->setFocus(Qt::MouseFocusReason);
             focusRefused(box);
         }},
        {"another window in front",
         [](QWidget *box, QPushButton *) {
             QWidget other;
             QTRY_VERIFY_WITH_TIMEOUT(focusOnceShown(&other) || other.isActiveWindow(), 60000);
             focusRefused(box);
             QApplication::processEvents();
             other.hide();
             box->window()->activateWindow();
             QApplication::setActiveWindow(box->window());
         }},
    };
    for (const Box &kind : {kBoxes[0], kBoxes[1], kBoxes[2], kBoxes[3]})
        for (const auto &way : ways) {
            QWidget *box = enteredByTab(kind);
            ASSERT_TRUE(box->hasFocus()) << kind.kind;
            // As after typing the value: the cursor behind it, nothing selected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            way.refuse(box, button);
            QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
            QApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
            EXPECT_EQ(kind.shown(box), QLatin1String(kind.replaced)) << kind.kind << " refused with " << way.how;
        }
}

// A click in the blank before an amount shown on the right enters the box as a key does, so "3" typed over
// "0,00" is 3; a click on the digits, or after a text shown on the left, puts the cursor there.
TEST_F(KeyboardConductTest, AClickBeforeAnAmountShownOnTheRightSelectsIt)
{
    const struct {
        const char *where;
        Qt::Alignment alignment;
        QString value;
        std::function<QPoint(const QLineEdit *)> at;
        QString typed;
    } cases[] = {
        {"the blank before an amount", Qt::AlignRight, QStringLiteral("0,00"),
         [](const QLineEdit *b) { return QPoint(4, b->height() / 2); }, QStringLiteral("3")},
        {"the amount's last digit", Qt::AlignRight, QStringLiteral("0,00"),
         [](const QLineEdit *b) { return QPoint(b->width() - 4, b->height() / 2); }, QStringLiteral("0,003")},
        {"the blank after a text", Qt::AlignLeft, QStringLiteral("Pulizie"),
         [](const QLineEdit *b) { return QPoint(b->width() - 4, b->height() / 2); }, QStringLiteral("Pulizie3")},
    };
    for (const auto &c : cases) {
        fresh();
        auto *box = new QLineEdit(c.value, window.get());
        box->setAlignment(c.alignment);
        box->setMinimumWidth(200);
        layout->addWidget(box);
        ASSERT_NE(focusOnceShown(window.get()), nullptr);
        button->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(box, Qt::LeftButton, {}, c.at(box));
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        EXPECT_EQ(box->text(), c.typed) << c.where;
    }
}

// A box full by its own length, entered with a click, has its whole value selected: the cursor at its end could add
// nothing, and what is typed replaces the value. A second click, in the box the focus is in, places the cursor. A box
// with room left keeps the cursor where the click falls.
TEST_F(KeyboardConductTest, AClickEnteringAFullBoxSelectsItsValue)
{
    const struct {
        const char *kind;
        std::function<QWidget *(QWidget *)> make;
        bool full;
    } kinds[] = {
        {"full text box",
         [](QWidget *p) {
             auto *b = new QLineEdit(QStringLiteral("MI"), p);
             b->setMaxLength(2);
             return b;
         },
         true},
        {"full list",
         [](QWidget *p) {
             auto *b = makeListField(p, QStringLiteral("list"), 5);
             b->setEditText(QStringLiteral("ROSSI"));
             return b;
         },
         true},
        {"text box with room",
         [](QWidget *p) {
             auto *b = new QLineEdit(QStringLiteral("MI"), p);
             b->setMaxLength(3);
             return b;
         },
         false},
    };
    for (const auto &k : kinds) {
        fresh();
        QWidget *box = k.make(window.get());
        layout->addWidget(box);
        ASSERT_NE(focusOnceShown(window.get()), nullptr);
        button->setFocus(Qt::OtherFocusReason);
        QWidget *part = clickedPart(box);
        auto *text = qobject_cast<QLineEdit *>(part);
        const QPoint atTheEnd(part->width() - 4, part->height() / 2);
        QTest::mouseClick(part, Qt::LeftButton, {}, atTheEnd);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
        EXPECT_EQ(text->hasSelectedText(), k.full) << k.kind;
        QTest::mouseClick(part, Qt::LeftButton, {}, atTheEnd);
        EXPECT_FALSE(text->hasSelectedText()) << k.kind << ", clicked again";
        QTest::mouseClick(part, Qt::LeftButton, {}, atTheEnd);
        button->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(part, Qt::LeftButton, {}, atTheEnd);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 60000);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_EQ(text->text() == QLatin1String("7"), k.full) << k.kind << ": " << text->text().toStdString();
    }
}

// A character that a box, a list or a cell's editor full by its own length drops is told with the warning beep, once
// even where the box's own key filter refuses the character too; typed over a selection it replaces it, and Backspace
// shortens the box, without a beep. A date box types over its digits, and a box that only shows a text takes no key:
// neither is full.
TEST_F(KeyboardConductTest, ACharacterAFullBoxDropsIsTold)
{
    struct CellEditor : QStyledItemDelegate {
        using QStyledItemDelegate::QStyledItemDelegate;
        QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
        {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            static_cast<QLineEdit *>(editor)->setMaxLength(4);
            return editor;
        }
    };
    const struct {
        const char *kind;
        std::function<QWidget *(QWidget *)> make;
        const char *typed;
        bool full;  // each key typed with the cursor at the end beeps
    } kinds[] = {
        {"text box",
         [](QWidget *p) {
             auto *b = new QLineEdit(QStringLiteral("ABCD"), p);
             b->setMaxLength(4);
             return b;
         },
         "xy", true},
        {"number box refusing a letter",
         [](QWidget *p) {
             auto *b = new QLineEdit(QStringLiteral("1234"), p);
             b->setMaxLength(4);
             installKeyFilter(b, SoloNumeri);
             return b;
         },
         "5x.", true},
        {"list",
         [](QWidget *p) {
             auto *b = makeListField(p, QStringLiteral("list"), 4, true);
             b->setEditText(QStringLiteral("ROSS"));
             return b;
         },
         "iy", true},
        {"cell editor",
         [](QWidget *p) {
             auto *grid = new QTableWidget(1, 1, p);
             grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("ABCD")));
             grid->setItemDelegate(new CellEditor(grid));
             return grid;
         },
         "xy", true},
        {"date box",
         [](QWidget *p) {
             auto *b = makeDateField(p, QStringLiteral("date"));
             b->setText(QStringLiteral("05/03/2026"));
             return b;
         },
         "1", false},
        {"read-only box",
         [](QWidget *p) {
             auto *b = new QLineEdit(QStringLiteral("ABCD"), p);
             b->setMaxLength(4);
             b->setReadOnly(true);
             return b;
         },
         "x", false},
    };
    for (const auto &k : kinds) {
        fresh();
        platform::MsgBoxScript script;
        QWidget *box = k.make(window.get());
        layout->addWidget(box);
        ASSERT_NE(focusOnceShown(window.get()), nullptr);
        QWidget *keys = box;
        if (auto *grid = qobject_cast<QTableWidget *>(box)) {
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            grid->editItem(grid->item(0, 0));
            keys = QApplication::focusWidget();
            ASSERT_TRUE(grid->isAncestorOf(keys));
        }
        auto *text = qobject_cast<QLineEdit *>(clickedPart(keys));
        ASSERT_NE(text, nullptr) << k.kind;
        const QString before = text->displayText();
        if (text->inputMask().isEmpty())
            text->end(false);
        else
            text->home(false);
        const int typed = static_cast<int>(qstrlen(k.typed));
        QTest::keyClicks(keys, QString::fromLatin1(k.typed));
        EXPECT_EQ(script.beeps(), k.full ? typed : 0) << k.kind;
        if (!k.full)
            continue;
        EXPECT_EQ(text->text(), before) << k.kind;
        QTest::keyClick(keys, Qt::Key_Backspace);
        EXPECT_EQ(text->text(), before.left(3)) << k.kind;
        text->setText(before);
        text->selectAll();
        QTest::keyClicks(keys, QString::fromLatin1(k.typed).left(1));
        EXPECT_EQ(text->text().compare(QString::fromLatin1(k.typed).left(1), Qt::CaseInsensitive), 0) << k.kind;
        EXPECT_EQ(script.beeps(), typed) << k.kind;
    }
}

// A group of options whose chosen option is disabled, and the controls around it, and enabled again one by one
// (the focus passing over them as each is disabled) is entered again on its chosen option, Tab and Shift+Tab.
TEST_F(KeyboardConductTest, AnOptionGroupIsEnteredOnItsChosenOptionAfterItWasDisabled)
{
    auto *amount = new QLineEdit(QStringLiteral("150"), window.get());
    auto *frame = new QGroupBox(window.get());
    auto *euro = new QRadioButton(QStringLiteral("E&uro"), frame);
    auto *lire = new QRadioButton(QStringLiteral("Li&re"), frame);
    auto *options = new QHBoxLayout(frame);
    auto *receipt = new QCheckBox(QStringLiteral("Stampa ricevuta"), window.get());
    for (QRadioButton *o : {euro, lire}) {
        options->addWidget(o);
        enterOnChosenOption(o);
    }
    layout->addWidget(amount);
    layout->addWidget(frame);
    layout->addWidget(receipt);
    euro->setChecked(true);
    ASSERT_NE(focusOnceShown(window.get()), nullptr);

    const struct {
        const char *what;
        QWidget *focus;
        std::vector<QWidget *> disabled;
    } cases[] = {{"the amount and the options, from the amount", amount, {amount, euro, lire}},
                 {"the chosen option, from it", euro, {euro}}};
    for (const auto &c : cases) {
        c.focus->setFocus();
        for (QWidget *w : c.disabled)
            w->setEnabled(false);
        for (QWidget *w : c.disabled)
            w->setEnabled(true);
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), euro) << "Tab after disabling " << c.what;
        receipt->setFocus();
        QTest::keyClick(receipt, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), euro) << "Shift+Tab after disabling " << c.what;
    }
}

// The keys that bring a page forward: its access key, and those that turn the pages to the next or the one before.
const struct {
    const char *key;
    QKeyCombination press;
} kPageKeys[] = {{"Alt+M", Qt::ALT | Qt::Key_M},
                 {"Ctrl+PgDown", Qt::CTRL | Qt::Key_PageDown},
                 {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp},
                 {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab},
                 // As the platform gives Ctrl+Shift+Tab, and as a test's own key may name it.
                 {"Ctrl+Shift+Backtab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
                 {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Tab}};

// A window's list field outside its pages, a page with a field, and a page whose fields are all disabled.
struct PagesWithADisabledOne {
    QWidget *bank = nullptr;
    QTabWidget *tabs = nullptr;
    QLineEdit *firstField = nullptr;
    QWidget *slip = nullptr;
};

PagesWithADisabledOne pagesWithADisabledOne(QWidget *window, QVBoxLayout *layout, PageFields fields)
{
    PagesWithADisabledOne w;
    w.bank = makeListField(window, QStringLiteral("Banca"), 30);
    w.tabs = new QTabWidget(window);
    auto *first = new QWidget;
    w.firstField = new QLineEdit(QStringLiteral("001"), first);
    (new QVBoxLayout(first))->addWidget(w.firstField);
    w.slip = new QWidget;
    auto *slipFields = new QVBoxLayout(w.slip);
    for (int i = 0; i < 2; ++i) {
        auto *field = new QLineEdit(w.slip);
        field->setEnabled(false);
        slipFields->addWidget(field);
    }
    w.tabs->addTab(first, QStringLiteral("&Dati"));
    w.tabs->addTab(w.slip, QStringLiteral("&Modulo di versamento"));
    layout->addWidget(w.bank);
    layout->addWidget(w.tabs);
    followPages(window, w.tabs, fields);
    return w;
}

// Presses KEY with the first page in front and the focus in ORIGIN; names what was pressed.
std::string pressFrom(QWidget *origin, QTabWidget *tabs, QKeyCombination key, const char *name)
{
    tabs->setCurrentIndex(0);
    origin->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QApplication::processEvents();
    return std::string(name) + " from " + origin->metaObject()->className();
}

// A page whose fields are all disabled stays behind when its access key or a key that turns the pages is
// pressed, from a field outside the pages, a field of the page in front, a button or the tab bar: the focus stays
// where it was, so that what is typed still goes somewhere.
TEST_F(KeyboardConductTest, APageWhoseFieldsAreAllDisabledLeavesTheFocusWhereItWas)
{
    const PagesWithADisabledOne w = pagesWithADisabledOne(window.get(), layout, PageFields::Typed);
    ASSERT_NE(focusOnceShown(window.get()), nullptr);
    for (QWidget *origin : std::initializer_list<QWidget *>{w.bank, w.firstField, button, w.tabs->tabBar()}) {
        for (const auto &k : kPageKeys) {
            const std::string what = pressFrom(origin, w.tabs, k.press, k.key);
            EXPECT_EQ(w.tabs->currentIndex(), 0) << what;
            EXPECT_TRUE(QApplication::focusWidget() == origin || origin->isAncestorOf(QApplication::focusWidget())) << what;
        }
    }
    // Once a field of it is enabled, the page comes forward with the focus in that field.
    QWidget *enabled = w.slip->findChild<QLineEdit *>();
    enabled->setEnabled(true);
    for (const auto &k : kPageKeys) {
        const std::string what = pressFrom(w.bank, w.tabs, k.press, k.key);
        EXPECT_EQ(w.tabs->currentIndex(), 1) << what;
        EXPECT_EQ(QApplication::focusWidget(), enabled) << what;
    }
}

// Pages shown for reading, their fields disabled because nothing may be changed: a page with no field to take the
// focus comes forward all the same, the focus on the tab bar, from which the arrows and the keys that turn the
// pages go on (into the first page's field, which takes it).
TEST_F(KeyboardConductTest, APageShownForReadingComesForwardWithTheFocusOnTheTabBar)
{
    const PagesWithADisabledOne w = pagesWithADisabledOne(window.get(), layout, PageFields::ReadOnly);
    ASSERT_NE(focusOnceShown(window.get()), nullptr);
    QTabBar *bar = w.tabs->tabBar();
    for (QWidget *origin : std::initializer_list<QWidget *>{w.bank, w.firstField, button, bar}) {
        for (const auto &k : kPageKeys) {
            const std::string what = pressFrom(origin, w.tabs, k.press, k.key);
            EXPECT_EQ(w.tabs->currentIndex(), 1) << what;
            EXPECT_EQ(QApplication::focusWidget(), bar) << what;
        }
    }
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(w.tabs->currentIndex(), 0);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(w.tabs->currentIndex(), 1);
    QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w.tabs->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.firstField);
}

}  // namespace
