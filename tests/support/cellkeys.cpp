/*
 * Plays the user's keyboard against a grid with an open cell and puts what goes wrong into words,
 * an empty result meaning no fault. One path opens a cell and presses a button's access key from
 * inside its editor, counting commits and clicks to learn whether the cell was stored before the
 * button acted. The other types a value the window refuses and compares the cell before and after.
 * Both drive real focus and key events, so the window must be shown, and both take the focus
 * widget inside the grid's viewport as the sign that an editor opened.
 */
#include "cellkeys.h"

#include "shell/keyboard.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Searches row by row, left to right, so the topmost usable row wins. The result is an invalid
// index when there is no model, when the grid has no edit triggers, or when no shown cell
// qualifies.
QModelIndex typingCell(const QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return {};
    for (int row = 0; row < model->rowCount(grid->rootIndex()); ++row) {
        if (grid->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(grid->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, grid->rootIndex());
            // Both flags are required: a cell that is editable but disabled gives only part of the
            // mask and is passed over.
            const Qt::ItemFlags typing = Qt::ItemIsEditable | Qt::ItemIsEnabled;
            if (!grid->isColumnHidden(column) && (cell.flags() & typing) == typing)
                return cell;
        }
    }
    return {};
}

}  // namespace

std::pair<QTableView *, QModelIndex> typingGrid(QWidget *window)
{
    for (QTableView *grid : window->findChildren<QTableView *>())
        if (canBeShown(grid, window) && grid->isVisible() && grid->isEnabled())
            if (const QModelIndex cell = typingCell(grid); cell.isValid())
                return {grid, cell};
    return {};
}

QString accessKeyFromOpenCellFault(QWidget *window, QTableView *grid, const QModelIndex &cell, QPushButton *button)
{
    // The key comes from the ampersand in the caption: "&Salva" gives Alt+S, and a caption without
    // one gives an empty sequence, reported below as no access key.
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    const QString caption = QStringLiteral("\"%1\" (%2)").arg(button->text(), key.toString());
    const QList<AccessKey> keys = accessKeys(window);
    const AccessKey *own = key.isEmpty() ? nullptr : accessKeyFor(keys, key);
    if (!own || own->owner != button)
        return caption + QStringLiteral(" is no access key of the button alone, shown and enabled");
    // Back in front after what an earlier button opened, as the user starts typing again.
    if (!window->window()->isActiveWindow())
        window->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window->window(), 60000))
        return caption + QStringLiteral(": the window does not come back in front");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !grid->viewport()->isAncestorOf(editor))
        return caption + QStringLiteral(": no cell opens for typing");
    QObject watch;
    // -1 means no press was seen yet, 0 that the press came before any commit. The two must stay
    // apart, because only the first press may record the count.
    int committed = 0, committedAtPress = -1, clicks = 0;
    QObject::connect(grid->itemDelegateForIndex(cell), &QAbstractItemDelegate::commitData, &watch,
                     [&] { ++committed; });
    QObject::connect(button, &QAbstractButton::pressed, &watch, [&] {
        if (committedAtPress < 0)
            committedAtPress = committed;
    });
    QObject::connect(button, &QAbstractButton::clicked, &watch, [&] { ++clicks; });
    // What the click sets off may delete the button. The guard then turns null and ends the wait
    // early instead of letting it run its full 10 seconds.
    QPointer<QPushButton> guard(button);
    QTest::keyClick(editor, key[0].key(), Qt::AltModifier);
    const bool pressed = QTest::qWaitFor([&] { return clicks > 0 || !guard; }, 10000);
    // A second click still waiting in the event queue gets counted here, before the number of
    // clicks is judged.
    QApplication::processEvents();
    if (!pressed || clicks == 0)
        return caption + QStringLiteral(" pressed in an open cell does not press the button");
    if (committedAtPress <= 0)
        return caption + QStringLiteral(" pressed in an open cell acts before the cell is stored");
    if (clicks > 1)
        return caption + QStringLiteral(" pressed in an open cell presses the button %1 times").arg(clicks);
    return {};
}

std::string accessKeysFromOpenCellFaults(QWidget *window, QTableView *grid, const QStringList &buttons)
{
    QStringList faults;
    // A button may close and destroy the window itself. The remaining names are then reported as
    // missing instead of being looked up through a dangling pointer.
    QPointer<QWidget> guard(window);
    for (const QString &name : buttons) {
        auto *button = guard ? window->findChild<QPushButton *>(name) : nullptr;
        if (!button) {
            faults << name + QStringLiteral(": no such button in the window");
            continue;
        }
        // Looked up anew for each button, since the one before may have changed the rows and left
        // an older index stale.
        const QModelIndex cell = typingCell(grid);
        if (!cell.isValid()) {
            faults << name + QStringLiteral(": the grid has no cell to type into");
            continue;
        }
        // A dialog the button opens is closed at once, as a user who only wanted to see it; so is a window in front
        // that it leaves open (a preview).
        const auto closeInFront = [window] {
            // Stops at the window itself, so that a window under test that is modal is not closed
            // along with what it opened.
            for (QWidget *front = QApplication::activeModalWidget(); front && front != window->window();
                 front = QApplication::activeModalWidget()) {
                front->close();
                QApplication::processEvents();
            }
        };
        // A button that runs a dialog's own event loop does not return from the key press until
        // the dialog closes. The timer fires inside that nested loop and closes it from there.
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, closeInFront);
        closer.start();
        if (const QString fault = accessKeyFromOpenCellFault(window, grid, cell, button); !fault.isEmpty())
            faults << fault;
        closer.stop();
        // Catches what opened after the timer's last tick, so the next button starts with nothing
        // modal in front.
        closeInFront();
    }
    return faults.join(QLatin1Char('\n')).toStdString();
}

QString shownText(const QTableView *grid, const QModelIndex &cell)
{
    const QVariant value = cell.data(Qt::DisplayRole);
    if (const auto *delegate = qobject_cast<const QStyledItemDelegate *>(grid->itemDelegateForIndex(cell)))
        return delegate->displayText(value, grid->locale());
    return value.toString();
}

QString refusedCellFault(QTableView *grid, const QModelIndex &cell, const QString &text,
                         const std::function<bool()> &refused)
{
    const QString stored = shownText(grid, cell);
    const QString typed = QStringLiteral("\"%1\" typed into the cell showing \"%2\"").arg(text, stored);
    // Follows the cell if the refusal makes the model move rows, and turns invalid if the row is
    // removed, which the check after Enter relies on.
    const QPersistentModelIndex place(cell);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(cell);
    // The focus widget is asked for again at each character: the first key goes to the grid and
    // opens the editor, the following ones must go to that editor. TEXT has to stay within
    // Latin-1, as toLatin1 turns other characters into 0.
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !grid->viewport()->isAncestorOf(editor))
        return typed + QStringLiteral(": no cell opens for typing");
    QTest::keyClick(editor, Qt::Key_Return);
    if (!QTest::qWaitFor(refused, 60000))
        return typed + QStringLiteral(", Enter: no refusal told");
    QApplication::processEvents();
    if (!place.isValid())
        return typed + QStringLiteral(", Enter: the row is gone");
    QStringList faults;
    if (const QString shown = shownText(grid, place); shown != stored)
        faults << QStringLiteral("the cell shows \"%1\"").arg(shown);
    if (grid->indexWidget(place))
        faults << QStringLiteral("the cell stays open");
    // A grid that opens each cell it moves to has the focus in that cell's editor.
    if (QWidget *focus = QApplication::focusWidget(); focus != grid && !grid->isAncestorOf(focus))
        faults << QStringLiteral("the focus is on %1, not in the grid")
                      .arg(focus ? focus->metaObject()->className() + QStringLiteral(" ") + focus->objectName()
                                 : QStringLiteral("nothing"));
    if (faults.isEmpty())
        return {};
    return typed + QStringLiteral(", Enter, refused: ") + faults.join(QStringLiteral(", "));
}
