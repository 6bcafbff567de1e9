/*
 * Exercises the helpers for form fields on widgets built inside each test: the masked date field,
 * the test for focus moved by the user, and the narrowing of buttons. The date cases compare
 * displayText, where blanks of the mask appear as underscores, and read refusals from the scripted
 * message boxes.
 */
#include "forms/fieldwidgets.h"

#include "platform/msgbox.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A click anywhere in an empty date field, then the digits: they fill the field from its start.
TEST(DateField, ClickThenDigitsFillTheFieldFromItsStart)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *date = makeDateField(&window, QStringLiteral("MaskEdFields(0)"));
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(date);
    date->setText(kEmptyDate);
    focusOnceShown(&window);

    // Four pixels inside the right edge lies behind the text, where a plain line edit would put
    // the cursor towards the end.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
    EXPECT_EQ(date->cursorPosition(), 0);
    QTest::keyClicks(date, QStringLiteral("010125"));
    EXPECT_EQ(date->displayText().toStdString(), "01/01/25__");

    // Past the digits already typed the click stops at the first blank; inside them it stays.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
    // The six digits fill positions 0, 1, 3, 4, 6 and 7, the slashes being at 2 and 5, so the
    // first blank is 8.
    EXPECT_EQ(date->cursorPosition(), 8);
    QTest::keyClicks(date, QStringLiteral("26"));
    EXPECT_EQ(date->displayText().toStdString(), "01/01/2526");
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(2, date->height() / 2));
    // Two pixels from the left edge falls on the first character, so the cursor lands before or
    // just after it.
    EXPECT_LE(date->cursorPosition(), 1);
}

TEST(DateField, LeavingCompletesTheYearAndRefusesWhatIsNoDate)
{
    platform::MsgBoxScript boxes;
    QWidget window;
    QLineEdit *date = makeDateField(&window, QStringLiteral("MaskEdFields(0)"));
    // Two-digit years are completed (25 gives 2025, 99 gives 1999); 29/02/2025 is refused and
    // stays as typed, while the lone year digit 2 is refused and shows 202_.
    const struct {
        const char *typed;
        bool accepted;
        const char *shown;
    } cases[] = {
        {"__/__/____", true, "__/__/____"},
        {"01/01/25__", true, "01/01/2025"},
        {"31/12/99__", true, "31/12/1999"},
        {"29/02/2024", true, "29/02/2024"},
        {"29/02/2025", false, "29/02/2025"},
        {"01/13/2025", false, "01/13/2025"},
        {"01/01/2___", false, "01/01/202_"},
    };
    for (const auto &c : cases) {
        // Without this the texts of an earlier refusal would count against the next case.
        boxes.clear();
        date->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(checkDateField(date), c.accepted) << c.typed;
        EXPECT_EQ(date->displayText().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(boxes.texts(), c.accepted ? QStringList() : QStringList{QStringLiteral("Data non corretta !")})
            << c.typed;
    }
}

// Lists that empty others when entered react to the user's moves only.
TEST(FieldWidgets, FocusGivenByUser)
{
    const struct {
        Qt::FocusReason reason;
        bool user;
    } cases[] = {
        {Qt::MouseFocusReason, true},         {Qt::TabFocusReason, true},
        {Qt::BacktabFocusReason, true},       {Qt::ShortcutFocusReason, true},
        {Qt::ActiveWindowFocusReason, false}, {Qt::PopupFocusReason, false},
        {Qt::OtherFocusReason, false},
    };
    for (const auto &c : cases) {
        QFocusEvent in(QEvent::FocusIn, c.reason);
        EXPECT_EQ(focusGivenByUser(&in), c.user) << c.reason;
    }
    // The reason alone is not enough: a mouse reason on a focus-out event is still no entry.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    EXPECT_FALSE(focusGivenByUser(&out));
}

// A strip of many buttons fits a window narrower than the style's usual widths would need.
TEST(FieldWidgets, ButtonsOfALongStripNarrowToTheirCaptions)
{
    QPushButton button(QStringLiteral("&Nomi"));
    fitToCaption(&button);
    // A minimum below the size hint is what lets a layout squeeze the button; the caption is
    // measured without its ampersand, which only marks the shortcut.
    EXPECT_LT(button.minimumWidth(), button.sizeHint().width());
    EXPECT_GE(button.minimumWidth(), button.fontMetrics().horizontalAdvance(QStringLiteral("Nomi")));
}
