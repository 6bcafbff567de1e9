/*
 * Checks that text cut to a width in UTF-16 units keeps or drops each visible character as a
 * whole. The first test runs a table of cases through the plain function; the second installs the
 * rule for fields and types an emoji into a QLineEdit near its length limit.
 */
#include "shell/fieldtext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(CutToWidth, KeepsWholeCharacters)
{
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");         // one emoji: two UTF-16 units
    const QString eAcute = QStringLiteral("e") + QChar(0x0301);           // e and a combining accent
    const QString family = QString::fromUtf8("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9");  // joined pair
    // "ab" and the emoji are 4 units, so width 3 drops the whole emoji and 4 keeps it. The joined
    // pair is 2 + 1 + 2 = 5 units, so "x" with it does not fit in 4. A lone half is dropped even
    // when there is room.
    const struct { QString text; int width; QString cut; } cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -1, QString()},
        {QStringLiteral("ab") + smile, 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + smile, 4, QStringLiteral("ab") + smile},
        {QStringLiteral("ab") + smile + QStringLiteral("c"), 4, QStringLiteral("ab") + smile},
        {QStringLiteral("caff") + eAcute, 5, QStringLiteral("caff")},
        {QStringLiteral("x") + family, 4, QStringLiteral("x")},
        {QStringLiteral("ab") + smile.at(0), 10, QStringLiteral("ab")},               // a half left by a field
        {smile.at(1) + QStringLiteral("ab"), 10, QStringLiteral("ab")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutToWidth(c.text, c.width), c.cut) << c.text.toStdString() << " / " << c.width;
}

TEST(WholeCharactersInFields, AFieldAtItsLimitDropsTheHalfOfAnEmoji)
{
    keepWholeCharactersInFields();
    keepWholeCharactersInFields();  // a second call adds nothing
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    QLineEdit edit;
    edit.setMaxLength(5);
    // Qt polishes a widget when it is first shown; this one is not shown, so it is asked for.
    edit.ensurePolished();
    edit.setText(QStringLiteral("abcd"));
    edit.setCursorPosition(4);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, smile);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
    EXPECT_EQ(edit.cursorPosition(), 4);

    edit.setText(QStringLiteral("abc"));
    edit.setCursorPosition(1);
    QApplication::sendEvent(&edit, &press);
    // 3 + 2 units fill the limit of 5 exactly, and the cursor moves by two units, from 1 to 3.
    EXPECT_EQ(edit.text(), QStringLiteral("a") + smile + QStringLiteral("bc"));
    EXPECT_EQ(edit.cursorPosition(), 3);
}
