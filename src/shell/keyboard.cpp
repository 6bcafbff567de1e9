#include "keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

bool canBeShown(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        // A dialog or pop-up of the window is a window of its own.
        if (!w || w->isWindow())
            return false;
        if (!w->isHidden())
            continue;
        // The pages of a tab widget behind the one in front are hidden, not gone; so are those of
        // a tab that the window shows only for some rows.
        const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
        const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
        if (!tabs || tabs->indexOf(const_cast<QWidget *>(w)) < 0)
            return false;
    }
    return true;
}

QList<AccessKey> accessKeys(const QWidget *window)
{
    QList<AccessKey> keys;
    auto add = [&](const QString &caption, QWidget *owner, int tab = -1) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            keys.append(AccessKey{key, owner, tab});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!canBeShown(w, window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(button->text(), button);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy())
                add(label->text(), label);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(group->title(), group);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i), bar, i);
        }
    }
    return keys;
}

namespace {

bool pressable(const AccessKey &k)
{
    if (!k.owner->isVisible() || !k.owner->isEnabled())
        return false;
    const auto *bar = qobject_cast<const QTabBar *>(k.owner);
    return !bar || (bar->isTabVisible(k.tab) && bar->isTabEnabled(k.tab));
}

}  // namespace

const AccessKey *accessKeyFor(const QList<AccessKey> &keys, const QKeySequence &key)
{
    const AccessKey *found = nullptr;
    for (const AccessKey &k : keys) {
        if (k.key != key || !pressable(k))
            continue;
        if (found)
            return nullptr;
        found = &k;
    }
    return found;
}

void pressAccessKey(const AccessKey &key)
{
    QWidget *owner = key.owner;
    if (auto *bar = qobject_cast<QTabBar *>(owner)) {
        bar->setCurrentIndex(key.tab);
    } else if (auto *button = qobject_cast<QAbstractButton *>(owner)) {
        button->animateClick();
    } else if (auto *label = qobject_cast<QLabel *>(owner)) {
        QWidget *buddy = label->buddy();
        if (buddy->focusPolicy() != Qt::NoFocus)
            buddy->setFocus(Qt::ShortcutFocusReason);
        if (auto *buddyButton = qobject_cast<QAbstractButton *>(buddy))
            buddyButton->animateClick();
    } else if (auto *group = qobject_cast<QGroupBox *>(owner)) {
        if (group->isCheckable()) {
            group->setChecked(!group->isChecked());
            group->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        for (QWidget *w = group->nextInFocusChain(); w != group && group->isAncestorOf(w); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::ShortcutFocusReason);
                return;
            }
    }
}

void focusFirstControl(QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus))
        return;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || qobject_cast<QTabBar *>(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && canBeShown(w, window)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    window->setFocus();
}
