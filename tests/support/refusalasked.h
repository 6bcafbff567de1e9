#pragma once

#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <string>

// How the user asks for an action the window then refuses: by the button's access key (Alt+key) with the focus
// left in the box just typed in, or by a mouse click on the button, which takes the focus.
enum class Asked { ByKey, ByClick };

inline std::string askedName(Asked asked) { return asked == Asked::ByKey ? "by its key" : "by a click"; }

// The line edit that shows what BOX holds: the box itself or a drop-down list's text.
inline QLineEdit *shownText(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}

// In the window in front: the focus into BOX as by Tab and VALUE typed over what it holds (none: the box left as it
// is), then BUTTON pressed as ASKED. Once MESSAGE has shown and the window has done what it does after it, NEXT is
// typed into the widget that has the focus, as the user goes on typing. False when the message never came.
inline bool refusedThenTyped(platform::MsgBoxScript &boxes, QWidget *box, const QString &value, QAbstractButton *button,
                             Asked asked, const QString &message, const QString &next)
{
    box->setFocus(Qt::TabFocusReason);
    // Only a guard against a focus that never comes; a loaded machine may take its time.
    if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 60000))
        return false;
    QApplication::processEvents();
    if (!value.isNull()) {
        if (QLineEdit *text = shownText(box))
            text->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), value);
    }
    const auto shownBefore = boxes.shown().size();
    if (asked == Asked::ByKey) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), Qt::AltModifier);
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The access key clicks the button a moment later, as the user sees it pressed.
    const bool shown = QTest::qWaitFor(
        [&] { return boxes.shown().size() > shownBefore && boxes.texts().mid(int(shownBefore)).contains(message); },
        60000);
    if (!shown)
        return false;
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), next);
    return true;
}
