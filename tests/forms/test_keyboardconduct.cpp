#include "support/windowfocus.h"

#include "forms/fieldwidgets.h"
#include "forms/pages.h"
#include "shell/keyboard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A box of each kind the windows use, holding a value, and what it shows once "7" is typed over all of it.
struct Box {
    const char *kind;
    std::function<QWidget *(QWidget *)> make;
    std::function<QString(const QWidget *)> shown;
    const char *replaced;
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
     [](QWidget *p) { auto *b = new QTextEdit(p); b->setPlainText(QStringLiteral("Pulizie")); return b; },
     [](const QWidget *b) { return static_cast<const QTextEdit *>(b)->toPlainText(); }, "7"},
    {"note of one blank",
     [](QWidget *p) { auto *b = new QPlainTextEdit(p); b->setPlainText(QStringLiteral(" ")); return b; },
     [](const QWidget *b) { return static_cast<const QPlainTextEdit *>(b)->toPlainText(); }, "7"},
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

    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QPushButton *button = nullptr;
};

// However the focus comes into a box that holds a value, but for a click, "7" typed at once replaces the value;
// a click puts the cursor where it falls.
TEST_F(KeyboardConductTest, ABoxIsEnteredWithItsValueSelectedButByAClick)
{
    const struct {
        const char *how;
        std::function<void(QWidget *box)> enter;
        bool replaces;
    } ways[] = {
        {"Tab", [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, true},
        {"Shift+Tab", [](QWidget *box) { box->setFocus(Qt::BacktabFocusReason); }, true},
        {"an access key", [](QWidget *box) { box->setFocus(Qt::ShortcutFocusReason); }, true},
        {"the program", [](QWidget *box) { box->setFocus(); }, true},
        // How the window gives it back as it comes to the front again, a message box over it closed.
        {"a message box closing", [](QWidget *box) { box->setFocus(Qt::ActiveWindowFocusReason); }, true},
        {"a click",
         [](QWidget *box) {
             // Near the start, but for a full date, where a digit types a new date over the old (its own conduct).
             QWidget *part = clickedPart(box);
             const QPoint at = qobject_cast<DateField *>(part) ? part->rect().center() : QPoint(2, part->height() / 2);
             QTest::mouseClick(part, Qt::LeftButton, {}, at);
         },
         false},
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
            const std::string what = std::string(kind.kind) + " entered by " + way.how;
            EXPECT_EQ(kind.shown(box) == QLatin1String(kind.replaced), way.replaces) << what << ": " << kind.shown(box).toStdString();
        }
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

// A page whose fields are all disabled stays behind when its access key, Ctrl+PgDown or Ctrl+PgUp is pressed,
// from a field outside the pages, a field of the page in front, a button or the tab bar: the focus stays
// where it was, so that what is typed still goes somewhere.
TEST_F(KeyboardConductTest, APageWhoseFieldsAreAllDisabledLeavesTheFocusWhereItWas)
{
    auto *bank = makeListField(window.get(), QStringLiteral("Banca"), 30);
    auto *tabs = new QTabWidget(window.get());
    auto *first = new QWidget;
    auto *firstField = new QLineEdit(QStringLiteral("001"), first);
    (new QVBoxLayout(first))->addWidget(firstField);
    auto *slip = new QWidget;
    auto *slipFields = new QVBoxLayout(slip);
    for (int i = 0; i < 2; ++i) {
        auto *field = new QLineEdit(slip);
        field->setEnabled(false);
        slipFields->addWidget(field);
    }
    tabs->addTab(first, QStringLiteral("&Dati"));
    tabs->addTab(slip, QStringLiteral("&Modulo di versamento"));
    layout->addWidget(bank);
    layout->addWidget(tabs);
    followPages(window.get(), tabs);
    ASSERT_NE(focusOnceShown(window.get()), nullptr);

    const struct {
        const char *key;
        QKeyCombination press;
    } keys[] = {{"Alt+M", Qt::ALT | Qt::Key_M}, {"Ctrl+PgDown", Qt::CTRL | Qt::Key_PageDown},
                {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp}};
    for (QWidget *origin : std::initializer_list<QWidget *>{bank, firstField, button, tabs->tabBar()}) {
        for (const auto &k : keys) {
            tabs->setCurrentIndex(0);
            origin->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), k.press.key(), k.press.keyboardModifiers());
            QApplication::processEvents();
            const std::string what = std::string(k.key) + " from " + origin->metaObject()->className();
            EXPECT_EQ(tabs->currentIndex(), 0) << what;
            EXPECT_TRUE(QApplication::focusWidget() == origin || origin->isAncestorOf(QApplication::focusWidget())) << what;
        }
    }
    // Once a field of it is enabled, the page comes forward with the focus in that field.
    QWidget *enabled = slip->findChild<QLineEdit *>();
    enabled->setEnabled(true);
    bank->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), enabled);
}

}  // namespace
