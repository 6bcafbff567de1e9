#include "mainwindowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "shell/windows.h"

namespace {

class GridHandOverTest : public MainWindowTest {
protected:
    static QPushButton *button(QWidget *window, const char *name)
    {
        return window->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Types TEXT into whatever has the keyboard focus, key by key: the first key may open a cell's editor.
    static void typeIntoFocus(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }

    static void closeIfOpen(QWidget *window)
    {
        if (QPointer<QWidget> guard(window); guard && guard->isVisible())
            ButtonWalk::closeModal(guard);
    }
};

// "Modalità di ripartizione" reached from the menu as a user reaches it: the movement's number typed, two
// units marked, the selection confirmed; then each mode clicked with the mouse and the values typed at once, each
// followed by Enter. They land in the grid's cells, one line after the other, and are saved.
TEST_P(GridHandOverTest, ValuesTypedAfterAModeClickedWithTheMouseAreAllocated)
{
    const QString year = value(QStringLiteral("SELECT AGE_CODGES FROM ANGEST")).toString();
    estate().movement(year, QStringLiteral("10"), QStringLiteral("001"),
                      {{"AMO_CODMOV", QStringLiteral("      1")}, {"AMO_CODCON", QStringLiteral("001")},
                       {"AMO_IMPORTO", 100.0}, {"AMO_DAAV", QStringLiteral("D")}, {"AMO_RIP", QStringLiteral("S")},
                       {"AMO_DTMOV", QStringLiteral("2025-03-01")}, {"AMO_TIPMOV", QStringLiteral("004")},
                       {"AMO_CAUSALE", QStringLiteral("PULIZIA SCALE")}});
    QAction *item = nullptr;
    for (QAction *a : windowItems(*main))
        if (a->objectName() == QLatin1String("mnuContSpeRip"))
            item = a;
    ASSERT_NE(item, nullptr);

    const struct {
        const char *mode;
        QStringList typed;
        QStringList rows;
    } cases[] = {
        {"Cmd_imp", {"60", "40"}, {"0001|60", "0002|40"}},
        {"Cmd_quo", {"3", "1"}, {"0001|75", "0002|25"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        db().exec(QStringLiteral("DELETE FROM ANSPERS"));
        boxes.clear();
        bool allocated = false;
        onModalOpenedBy([&] { item->trigger(); }, [&](QWidget *start) {
            showSettled();
            typeIntoFocus(QStringLiteral("1"));
            onModalOpenedBy([&] { QTest::mouseClick(button(start, "Cmd_rip"), Qt::LeftButton); }, [&](QWidget *selection) {
                showSettled();
                for (int unit = 0; unit < 2; ++unit) {
                    typeIntoFocus(QStringLiteral("S"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                }
                onModalOpenedBy([&] { QTest::mouseClick(button(selection, "Cmd_con"), Qt::LeftButton); },
                                [&](QWidget *allocation) {
                                    showSettled();
                                    QTest::mouseClick(button(allocation, c.mode), Qt::LeftButton);
                                    // "60 Enter 40 Enter": Enter goes on to the next line.
                                    for (const QString &typed : c.typed) {
                                        typeIntoFocus(typed);
                                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                    }
                                    boxes.answer(platform::Answer::Yes);
                                    QTest::mouseClick(button(allocation, "Cmd_con"), Qt::LeftButton);
                                    allocated = true;
                                    closeIfOpen(allocation);
                                });
                closeIfOpen(selection);
            });
            closeIfOpen(start);
        });
        settle();
        EXPECT_TRUE(allocated) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT ASS_CODINT, ASS_IMPORTO FROM ANSPERS ORDER BY ASS_CODINT")), c.rows)
            << boxes.texts().join(QLatin1Char('|')).toStdString();
    }
}

// "Valori millesimali" opened from the menu, its list of condominiums opened by a click and a name typed into it:
// Tab and Enter take the condominium highlighted, the one typed letter for letter before one that differs in case
// only; Tab goes on to the next control.
TEST_P(GridHandOverTest, AChoiceTypedIntoAnOpenListIsTaken)
{
    addCondo(QStringLiteral("003"), QStringLiteral("CASSA"));
    addCondo(QStringLiteral("004"), QStringLiteral("Cassa"));
    addCondo(QStringLiteral("005"), QStringLiteral("CONDOMINIO A"));
    // The letters of one name are typed at once here, however slow the machine.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(600000);
    main->menuItem(QStringLiteral("mnuArcTamvm"))->trigger();
    QWidget *window = loadedWindow(QStringLiteral("frmMILLGRID"));
    ASSERT_NE(window, nullptr);
    showSettled();
    auto *list = window->findChild<QComboBox *>(QStringLiteral("Combokey(0)"));
    ASSERT_NE(list, nullptr);
    const struct {
        const char *typed;
        Qt::Key key;
        const char *chosen;
    } cases[] = {
        {"CON", Qt::Key_Tab, "CONDOMINIO A"},
        {"Cassa", Qt::Key_Return, "Cassa"},
        {"CASSA", Qt::Key_Tab, "CASSA"},
        {"CON", Qt::Key_Return, "CONDOMINIO A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.key == Qt::Key_Tab ? " Tab" : " Enter"));
        boxes.clear();
        QTest::mouseClick(list, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, 60000));
        typeIntoFocus(QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }, 60000));
        EXPECT_EQ(list->currentText(), QLatin1String(c.chosen));
        EXPECT_EQ(QApplication::focusWidget() == list, c.key != Qt::Key_Tab);
    }
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_TRUE(main->closeChildWindows());
    settle();
}

INSTANTIATE_TEST_SUITE_P(Editions, GridHandOverTest, ::testing::Values(false, true), editionName);

}  // namespace
