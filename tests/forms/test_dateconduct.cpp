#include "forms/fieldwidgets.h"

#include "platform/msgbox.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window of two date boxes and a plain field after them, shown and active.
struct Dates {
    QWidget window;
    DateField *first = makeDateField(&window, QStringLiteral("MaskEdFields(0)"));
    DateField *second = makeDateField(&window, QStringLiteral("MaskEdFields(1)"));
    QLineEdit *other = new QLineEdit(&window);

    Dates()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        focusOnceShown(&window);
    }
};

void loseFocusTo(QWidget *box, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
}

}  // namespace

// Two boxes both holding impossible dates, as a copy used to leave them: leaving the first tells it once;
// neither the message box taking the focus nor the focus coming back makes the second box check itself,
// so the messages never chase each other. The refused text comes back selected and the correction
// typed replaces it.
TEST(DateConduct, ARefusalIsToldOnceAndNeverReentersFromItsOwnFocusChanges)
{
    platform::MsgBoxScript boxes;
    Dates d;
    d.first->setText(QStringLiteral("31/02/2024"));
    d.second->setText(QStringLiteral("29/02/2023"));
    d.first->setFocus();
    QTest::keyClick(d.first, Qt::Key_Tab);
    loseFocusTo(d.second, Qt::ActiveWindowFocusReason);  // the message box on screen
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(QApplication::focusWidget(), d.first);
    EXPECT_EQ(d.first->selectedText(), QStringLiteral("31/02/2024"));

    QTest::keyClicks(d.first, QStringLiteral("280224"));
    QTest::keyClick(d.first, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(d.first->text(), QStringLiteral("28/02/2024"));
    EXPECT_EQ(QApplication::focusWidget(), d.second);
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});

    // The second box, left by the user, is refused in its turn: once.
    QTest::keyClick(d.second, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), (QStringList{kBadDate, kBadDate}));
    EXPECT_EQ(QApplication::focusWidget(), d.second);
}

// A message box, a menu or another window taking the focus is no leaving; a disabled box is never the
// subject of a refusal; left() follows a leave that passed, never a refusal.
TEST(DateConduct, OnlyTheUserLeavingABoxChecksIt)
{
    platform::MsgBoxScript boxes;
    Dates d;
    QSignalSpy left(d.first, &DateField::left);
    d.first->setText(QStringLiteral("32/01/2026"));
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason})
        loseFocusTo(d.first, reason);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(left.count(), 0);

    d.first->setEnabled(false);
    EXPECT_TRUE(checkDateField(d.first));
    EXPECT_TRUE(checkDateFields({d.first, d.second}));
    EXPECT_TRUE(boxes.texts().isEmpty());

    d.first->setEnabled(true);
    loseFocusTo(d.first, Qt::MouseFocusReason);
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(left.count(), 0);
    d.first->setText(QStringLiteral("05/03/26__"));
    loseFocusTo(d.first, Qt::TabFocusReason);
    EXPECT_EQ(d.first->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(d.first->date(), QDate(2026, 3, 5));
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
}

// A box hidden with what holds it, as a closing window hides it, hands the focus on without a word.
TEST(DateConduct, ClosingChecksNothing)
{
    platform::MsgBoxScript boxes;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *form = new QWidget(&window);
    auto *inner = new QVBoxLayout(form);
    DateField *date = makeDateField(form, QStringLiteral("MaskEdFields(0)"));
    inner->addWidget(date);
    layout->addWidget(form);
    layout->addWidget(new QLineEdit(&window));
    focusOnceShown(&window);
    date->setFocus();
    date->setText(QStringLiteral("31/02/2024"));
    form->hide();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Typed from the start of a full date, the digits make a new date: none of the old one's stay behind.
TEST(DateConduct, TypingOverAFullDateReplacesIt)
{
    platform::MsgBoxScript boxes;
    Dates d;
    d.first->setText(QStringLiteral("05/03/2024"));
    d.first->setFocus();
    d.first->deselect();
    d.first->setCursorPosition(0);
    QTest::keyClicks(d.first, QStringLiteral("010224"));
    EXPECT_EQ(d.first->displayText(), QStringLiteral("01/02/24__"));
    QTest::keyClick(d.first, Qt::Key_Tab);
    EXPECT_EQ(d.first->text(), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A stored date always shows; a grid cell is told as a box is.
TEST(DateConduct, StoredDatesShowAndCellsAreChecked)
{
    platform::MsgBoxScript boxes;
    Dates d;
    d.first->showDate(QStringLiteral("2026-03-05"));
    EXPECT_EQ(d.first->displayText(), QStringLiteral("05/03/2026"));
    d.first->showDate(QVariant());
    EXPECT_EQ(d.first->displayText(), kEmptyDate);

    EXPECT_TRUE(checkDateCell(QStringLiteral("1/2/24")));
    EXPECT_FALSE(checkDateCell(QStringLiteral("31/02/2024")));
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
}
