#include "platform/focusstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The control with the focus shows it as drawn: from the window's opening, when only the program put the
// focus there (no key pressed yet, as Qt leaves the window when it shows and after a message box), as
// after a key. Each is drawn with the focus and without it: the two must differ.
TEST(FocusStyle, TheFocusShowsFromTheWindowsOpening)
{
    struct Case {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
    };
    const Case cases[] = {
        {"drop-down list", [](QWidget *p) { auto *c = new QComboBox(p); c->addItems({"ROSSI", "BIANCHI"}); return c; }},
        {"check box", [](QWidget *p) { return new QCheckBox(QStringLiteral("Euro"), p); }},
        {"option", [](QWidget *p) { return new QRadioButton(QStringLiteral("Lire"), p); }},
        {"button", [](QWidget *p) { return new QPushButton(QStringLiteral("&Stampa"), p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *control = c.make(&window);
        auto *other = new QPushButton(QStringLiteral("Esci"), &window);
        layout->addWidget(control);
        layout->addWidget(other);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::OtherFocusReason);
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::OtherFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_NE(control->grab().toImage(), without);
    }
}

}  // namespace
