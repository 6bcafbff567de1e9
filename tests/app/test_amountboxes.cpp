#include "mainwindowfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using AmountBoxesTest = MainWindowTest;

// What a box shows after the user opens the window from the menu, presses Annulla, or empties the box and
// presses the button that runs the window: an amount in euro is written to the cent, a count or a whole
// number keeps its own "0".
TEST_P(AmountBoxesTest, TheBoxesOfTheSelectionWindowsShowZeroAsAnAmount)
{
    enum Step { Opened, Annulla, EmptiedAndRun };
    const struct {
        const char *item;
        const char *box;
        Step step;
        const char *run;  // the button pressed after emptying the box
        const char *expected;
    } cases[] = {
        {"mnuChiConMor", "txtFields(0)", Opened, nullptr, "0"},  // days of grace
        {"mnuChiConMor", "txtFields(1)", Opened, nullptr, "0"},  // interest rate
        {"mnuChiConMor", "txtFields(2)", Opened, nullptr, "0,00"},
        {"mnuChiConMor", "txtFields(2)", Annulla, nullptr, "0,00"},
        {"mnuModF24", "txtFields(0)", EmptiedAndRun, "Cmd_ele", "0,00"},
        {"mnuContModCCp", "txtFields(0)", Opened, nullptr, "0,00"},
        {"mnuContModCCp", "txtFields(0)", Annulla, nullptr, "0,00"},
        {"mnuContModCCb", "txtFields(0)", Annulla, nullptr, "0,00"},
        {"mnuContAvvSta", "txtFields(0)", Annulla, nullptr, "0,00"},
        {"mnuChiPreRir", "txtFields(0)", Annulla, nullptr, "0,00"},
        {"mnuContMovRieF", "txtFields(0)", EmptiedAndRun, "Cmd_vis", "0,00"},
        {"mnuModDCAE", "TextSB", Opened, nullptr, "0"},  // whole euros, as the agency's file takes them
    };
    ButtonWalk walk(*main, boxes, {}, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.box);
        QAction *item = main->menuItem(QLatin1String(c.item));
        ASSERT_TRUE(item);
        if (!item->isVisible() || !item->isEnabled())
            continue;  // the other edition's
        bool seen = false;
        openMenuWindow(walk, item, [&](QWidget *window, const QString &) {
            auto *box = window->findChild<QLineEdit *>(QLatin1String(c.box));
            if (seen || !box)
                return;
            seen = true;
            const auto press = [window](const char *name) {
                auto *button = window->findChild<QPushButton *>(QLatin1String(name));
                ASSERT_TRUE(button) << name;
                QTest::mouseClick(button, Qt::LeftButton);
            };
            if (c.step == Annulla) {
                box->setText(QStringLiteral("5"));
                press("Cmd_annulla");
            } else if (c.step == EmptiedAndRun) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_End);
                QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
                QTest::keyClick(box, Qt::Key_Backspace);
                ASSERT_TRUE(box->text().isEmpty());
                press(c.run);
            }
            EXPECT_EQ(box->text(), QLatin1String(c.expected)) << boxes.texts().join(QLatin1Char('|')).toStdString();
        });
        EXPECT_TRUE(seen) << "no window with the box";
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, AmountBoxesTest, ::testing::Values(false, true), editionName);

}  // namespace
