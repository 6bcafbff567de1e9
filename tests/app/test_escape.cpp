#include "mainwindowfixture.h"

#include "forms/inputbox.h"
#include "payments/frmRICHPRO.h"
#include "registry/frmCITTA.h"
#include "shell/keyboard.h"

#include "support/apptest.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The windows whose Esc does something: pressed anywhere in the window (no control named) or in the control named,
// it presses the button named, or closes the window where none is.
struct EscapeCloses {
    const char *window;
    const char *control;
    const char *button;
};
const EscapeCloses kEscapeCloses[] = {
    {"frmCES", nullptr, "Cmd_esci"},
    {"frmSTLC", nullptr, "Cmd_esci"},
    {"frmSUD", nullptr, "Cmd_esci"},
    {"frmCLC", nullptr, "Cmd_esci"},
    {"frmDEL", nullptr, "Cmd_esci"},
    {"frmTARACQ", nullptr, "Cmd_annulla"},
    {"frmCAT", nullptr, "Cmd_annulla"},
    {"platform::ReportPreview", nullptr, nullptr},
    {"frmCITTA", "DBGrid1", nullptr},
    {"frmPROV", "DBGrid1", nullptr},
    {"frmTIPOLOG", "DBGrid1", nullptr},
    {"frmSCALE", "DBGrid1", nullptr},
    {"frmCONSUP", "DBGrid1", nullptr},
    {"frmTIPCON", "DBGrid1", nullptr},
    {"frmTIPSUP", "DBGrid1", nullptr},
};

// What Esc pressed in FOCUS does in WINDOW; nullptr when it does nothing.
const EscapeCloses *escapeIn(const QWidget *window, const QWidget *focus)
{
    for (const EscapeCloses &e : kEscapeCloses) {
        if (windowName(window) != QLatin1String(e.window))
            continue;
        if (!e.control)
            return &e;
        for (const QWidget *w = focus; w && w != window; w = w->parentWidget())
            if (w->objectName() == QLatin1String(e.control))
                return &e;
        return nullptr;
    }
    return nullptr;
}

// Qt's own dialogs keep their Esc, as they are.
bool qtsOwn(const QWidget *window)
{
    return qobject_cast<const QMessageBox *>(window) || qobject_cast<const QFileDialog *>(window)
           || qobject_cast<const QInputDialog *>(window) || qobject_cast<const QProgressDialog *>(window);
}

QWidget *focusOf(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus))
        return focus;
    return window->focusWidget() ? window->focusWidget() : window;
}

// Types into the box that holds the focus of WINDOW, presses Esc there and tells what went wrong: a window whose
// Esc is its own (kEscapeCloses) has to close, pressing its button once; any other has to stay open with what was
// typed still there.
QString escapeFault(QWidget *window)
{
    QWidget *focus = focusOf(window);
    QLineEdit *box = textOfBox(focus);
    const bool typing = box && !box->isReadOnly() && box->isEnabled();
    const QString before = typing ? box->text() : QString();
    if (typing)
        QTest::keyClicks(focus, QStringLiteral("1"));
    const QString typed = typing ? box->text() : QString();
    const EscapeCloses *closes = escapeIn(window, focus);
    QPushButton *button = closes && closes->button ? window->findChild<QPushButton *>(QLatin1String(closes->button))
                                                   : nullptr;
    std::unique_ptr<QSignalSpy> pressed(button ? new QSignalSpy(button, &QPushButton::clicked) : nullptr);
    QPointer<QWidget> guard(window);
    QPointer<QLineEdit> typedInto(box);
    const QString where = QStringLiteral("Esc in %1").arg(focus->objectName());
    QTest::keyClick(focus, Qt::Key_Escape);
    processEvents();
    if (closes) {
        if (closes->button && (!pressed || pressed->count() != 1))
            return where + QStringLiteral(" did not press %1").arg(QLatin1String(closes->button));
        if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 60000))
            return where + QStringLiteral(" left the window open");
        return {};
    }
    if (!guard || !guard->isVisible())
        return where + QStringLiteral(" closed the window");
    if (typing && typedInto && typedInto->text() != typed)
        return where + QStringLiteral(" changed '%1' into '%2'").arg(typed, typedInto->text());
    // As the walk found it, for the buttons it presses next.
    if (typing && typedInto)
        typedInto->setText(before);
    return {};
}

using EscapeWalkTest = MainWindowTest;

// Every dialog a menu item opens, and what their buttons open, each kind once, in both editions.
TEST_P(EscapeWalkTest, EscClosesADialogOnlyWhereItIsItsOwn)
{
    QMap<QString, QString> faults;
    QSet<QString> tried;
    const auto check = [&](QWidget *window, const QString &how) {
        const QString name = windowName(window);
        if (!qobject_cast<QDialog *>(window) || qtsOwn(window) || tried.contains(name))
            return;
        tried.insert(name);
        if (const QString fault = escapeFault(window); !fault.isEmpty())
            faults.insert(name, how + QStringLiteral(": ") + fault);
    };
    ButtonWalk walk(*main, boxes, check, supercondominiums());
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    // The dialogs Esc closed, one that only a button opens, windows whose Esc closes them and one that keeps it in
    // its grid.
    for (const char *name : {"frmRICHPRO", "frmVERPROP", "frm770CU", "frmSTACQPP", "frmPROP", "frmDEL",
                             "platform::ReportPreview", "frmCITTA"})
        EXPECT_TRUE(tried.contains(QLatin1String(name))) << name << " never opened";
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << " (" << it.value().toStdString() << ")";
}

INSTANTIATE_TEST_SUITE_P(Editions, EscapeWalkTest, ::testing::Values(false, true), editionName);

// Types TEXT into the grid's current cell as the user does, the first key opening its editor.
void typeIntoCell(QTableView *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grid->isAncestorOf(editor));
    QTest::keyClicks(editor, text.mid(1));
}

class EscapeTest : public AppTest {};

// The requests of payment: a corrected amount stays on screen whatever Esc is pressed in, and Esc in the open cell
// drops what was typed there only.
TEST_F(EscapeTest, TheRequestsWindowKeepsAnAmountTypedOverThroughEsc)
{
    estate().standard();
    estate().cause("C26A", "0001", "001", 35, "2026-03-31");
    estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"}, {"ARI_CODINT", "0001"},
                            {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "C26A"}, {"ARI_IMPORTO", 35},
                            {"ARI_DTSCAD", "2026-03-31"}});
    frmRICHPRO window(db());
    ASSERT_NE(focusOnceShown(&window), nullptr);
    // Esc in the open list of owners closes the list.
    QComboBox *owners = window.DBComboPro();
    owners->setFocus(Qt::TabFocusReason);
    owners->showPopup();
    QWidget *list = owners->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible() && QApplication::focusWidget() == list; }, 60000));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(window.isVisible());

    choose(&window, "DBComboPro", owners->findText("BIANCHI ANNA"));
    click(&window, "Cmd_sel");
    QTableView *grid = window.grid();
    const QModelIndex amount = grid->model()->index(0, 2);
    ASSERT_EQ(amount.data().toString(), "35,00");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(amount);

    typeIntoCell(grid, "36");
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Escape);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(amount.data().toString(), "36,00");

    // Esc in the open cell: the cell shows what it held, the window stays.
    grid->setCurrentIndex(amount);
    typeIntoCell(grid, "37");
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(amount.data().toString(), "36,00");

    // On a button as well.
    auto *save = window.findChild<QPushButton *>("Cmd_salva");
    save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(save, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(amount.data().toString(), "36,00");
    EXPECT_EQ(value("SELECT ARI_IMPORTO FROM ANRICH WHERE ARI_CODCAU = 'C26A'").toDouble(), 35);
}

// The cities: Esc in the grid leaves as "&Annulla" does, dropping every change; elsewhere it does nothing.
TEST_F(EscapeTest, TheCitiesLeaveByEscInTheGridOnly)
{
    for (const auto &[citta, pr] : {std::pair{"MILANO", "MI"}, std::pair{"ROMA", "RM"}})
        estate().row("TBCITTA", {{"CITTA", citta}, {"PR", pr}, {"CODICE", "F205"}});
    frmCITTA window(db());
    ASSERT_NE(focusOnceShown(&window), nullptr);
    auto *grid = window.findChild<QTableView *>("DBGrid1");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    typeIntoCell(grid, "NAPOLI");
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(grid->model()->index(1, 0).data().toString(), "NAPOLI");

    auto *elimina = window.findChild<QPushButton *>("Cmd_del");
    elimina->setFocus(Qt::TabFocusReason);
    QTest::keyClick(elimina, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "NAPOLI");

    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rows("SELECT CITTA FROM TBCITTA ORDER BY CITTA"), QStringList({"MILANO", "ROMA"}));
}

// Qt's own dialogs keep their Esc: the input box gives up what was typed.
TEST_F(EscapeTest, TheInputBoxIsCancelledByEsc)
{
    bool closed = false;
    onNextModal([&closed](QWidget *box) {
        QWidget *focus = focusOf(box);
        QTest::keyClicks(focus, QStringLiteral("ROSSI"));
        QTest::keyClick(focus, Qt::Key_Escape);
        closed = !box->isVisible();
        if (!closed)
            static_cast<QDialog *>(box)->reject();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Caratteri da ricercare"), QStringLiteral("Ricerca")), QString());
    EXPECT_TRUE(closed);
}

}  // namespace
