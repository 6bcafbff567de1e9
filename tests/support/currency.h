#pragma once

// The currency options of a window (FrameEL: "Euro" OptionEL(0), "Lire" OptionEL(1)) worked as the user
// works them: with the mouse and with Space. For test targets that link Qt Test.

#include "shell/typednumbers.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace currency {

inline QRadioButton *option(const QWidget *window, bool euro)
{
    return window->findChild<QRadioButton *>(euro ? QStringLiteral("OptionEL(0)") : QStringLiteral("OptionEL(1)"));
}

// Every text field of the window by name: what the options must leave alone or give back.
inline QStringList fields(const QWidget *window)
{
    QStringList out;
    for (const QLineEdit *field : window->findChildren<QLineEdit *>())
        out << field->objectName() + QLatin1Char('=') + field->text();
    return out;
}

// The same with each number read as its value: "0" and "0,00" are one zero.
inline QStringList values(const QWidget *window)
{
    QStringList out;
    for (const QLineEdit *field : window->findChildren<QLineEdit *>()) {
        const std::optional<double> v = parseDecimal(field->text());
        out << field->objectName() + QLatin1Char('=') + (v ? QString::number(*v, 'f', 2) : field->text());
    }
    return out;
}

// A click on the option already chosen, then Space on it.
inline void chooseAgain(QWidget *window)
{
    QRadioButton *chosen = option(window, true)->isChecked() ? option(window, true) : option(window, false);
    QTest::mouseClick(chosen, Qt::LeftButton);
    chosen->setFocus();
    QTest::keyClick(chosen, Qt::Key_Space);
}

// A click on the other currency's option.
inline void choose(QWidget *window, bool euro) { QTest::mouseClick(option(window, euro), Qt::LeftButton); }

}  // namespace currency
