#include "mainwindowfixture.h"

#include "shell/keyboard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

// The boxes of WINDOW the user types into, shown now: line edits, editable drop-down lists, spin boxes; not a
// grid's cell editor.
QList<QPointer<QWidget>> typingBoxes(QWidget *window)
{
    QList<QPointer<QWidget>> found;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
            || !canBeShown(w, window))
            continue;
        bool inGrid = false;
        for (QWidget *p = w->parentWidget(); p && p != window && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<QAbstractItemView *>(p) != nullptr;
        if (inGrid)
            continue;
        QWidget *box = nullptr;
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
            box = combo;
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w); spin && !spin->isReadOnly())
            box = spin;
        else if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->isReadOnly() && !edit->focusProxy()
                 && !qobject_cast<QComboBox *>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            box = edit;
        if (box && !found.contains(box))
            found << box;
    }
    return found;
}

using AccessKeyTest = MainWindowTest;

// Every button of every window and dialog the walk reaches, in both editions, is pressed by its access key from each
// box the user types into, as it is pressed after typing there; the button's own action is held back meanwhile, and
// the walk then presses it once as usual. The key does what a click does: the box is left first, so that its check
// runs (its message, its refusal, the boxes that follow from it). A key that leaves the focus in the box with no
// message told has pressed the button from inside it, the box's check never run.
TEST_P(AccessKeyTest, EveryButtonsAccessKeyLeavesTheBoxFirstAsAClickDoes)
{
    QMap<QString, QStringList> faults;
    int pressedFromABox = 0;
    ButtonWalk walk(*main, boxes, [](QWidget *, const QString &) {}, supercondominiums());
    walk.setPress([&](QWidget *window, QPushButton *button, const QString &) {
        QPointer<QWidget> guard(window);
        QPointer<QPushButton> pressed(button);
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        const QList<AccessKey> keys = accessKeys(window);
        const AccessKey *own = key.isEmpty() ? nullptr : accessKeyFor(keys, key);
        if (own && own->owner == button) {
            const QSignalBlocker held(button);
            for (const QPointer<QWidget> &box : typingBoxes(window)) {
                if (!guard || !pressed || !pressed->isVisible() || !pressed->isEnabled())
                    break;
                if (!box || !box->isVisible() || !box->isEnabled())
                    continue;
                box->setFocus(Qt::TabFocusReason);
                processEvents();
                const auto inBox = [&box] {
                    const QWidget *focus = QApplication::focusWidget();
                    return box && focus && (focus == box || box->isAncestorOf(focus));
                };
                if (!guard || !inBox())
                    continue;
                const std::size_t before = boxes.shown().size();
                QTest::keyClick(QApplication::focusWidget(), key[0].key(), Qt::AltModifier);
                processEvents();
                if (!guard || !pressed)
                    break;
                ++pressedFromABox;
                if (inBox() && boxes.shown().size() == before)
                    faults[windowName(window)] << QStringLiteral("%1 by Alt+%2 from %3: the box is never left")
                                                      .arg(pressed->objectName(), key.toString().right(1),
                                                           box->objectName());
            }
        }
        if (guard && pressed && pressed->isVisible() && pressed->isEnabled())
            pressed->click();
    });
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    EXPECT_GT(pressedFromABox, 0);
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        QStringList unique = it.value();
        unique.removeDuplicates();
        if (!unique.isEmpty())
            ADD_FAILURE() << it.key().toStdString() << ":\n  " << unique.join(QStringLiteral("\n  ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, AccessKeyTest, ::testing::Values(false, true), editionName);

}  // namespace
