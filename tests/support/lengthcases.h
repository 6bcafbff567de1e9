#pragma once

#include "platform/msgbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

// A box or cell that takes at most LIMIT characters, as the user meets it: KEYS is the widget the keys go to (the
// box, a list, a cell's editor), SHOWN the text box that shows what it holds; FILL a character it takes.
struct LengthBox {
    const char *name;
    QWidget *keys;
    QLineEdit *shown;
    int limit;
    QChar fill;
};

// Entered with its value selected, the box takes TYPED over the value, which then reads REPLACED, without a beep.
// Full, with the cursor at its end, it drops a character more with the warning beep (once), while Backspace and
// Delete shorten it; a selection typed over in the full box is replaced.
inline void expectTypedOverAndFull(const LengthBox &box, const platform::MsgBoxScript &boxes, const QString &typed,
                                   const QString &replaced)
{
    SCOPED_TRACE(box.name);
    QLineEdit *shown = box.shown;
    ASSERT_FALSE(shown->text().isEmpty());
    EXPECT_EQ(shown->selectedText(), shown->text()) << "the value is not selected as the box is entered";
    const int beeps = boxes.beeps();
    QTest::keyClicks(box.keys, typed);
    EXPECT_EQ(shown->text(), replaced);
    EXPECT_EQ(boxes.beeps(), beeps);

    const QString full(box.limit, box.fill);
    shown->setText(full);
    shown->end(false);
    QTest::keyClicks(box.keys, QString(box.fill));
    EXPECT_EQ(shown->text(), full);
    EXPECT_EQ(boxes.beeps(), beeps + 1) << "a character dropped by the full box is not told";
    QTest::keyClick(box.keys, Qt::Key_Backspace);
    EXPECT_EQ(shown->text().size(), box.limit - 1) << "Backspace in the full box";
    QTest::keyClicks(box.keys, QString(box.fill));
    shown->home(false);
    QTest::keyClick(box.keys, Qt::Key_Delete);
    EXPECT_EQ(shown->text().size(), box.limit - 1) << "Delete in the full box";
    QTest::keyClicks(box.keys, QString(box.fill));
    shown->selectAll();
    QTest::keyClicks(box.keys, typed);
    EXPECT_EQ(shown->text(), replaced) << "typed over the whole of the full box";
    EXPECT_EQ(boxes.beeps(), beeps + 1);
}
