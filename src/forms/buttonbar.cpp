/*
 * Adds buttons to a window's bar and gives Enter and Esc to two of them. An event filter on the
 * window sees the key presses that reach the window itself, picks the button the key stands for
 * and hands it to pressAsClicked. pressOnEnterAndEsc creates that filter as a child of the window,
 * so it lasts as long as the window does.
 */
#include "buttonbar.h"

#include "shell/keyboard.h"

#include "platform/escapekey.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

QPushButton *addButton(QWidget *window, QHBoxLayout *bar, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, window);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

namespace {

// Sees the keys the window's controls leave unused, before the window's own handling of them.
class EnterAndEsc : public QObject {
public:
    EnterAndEsc(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
        : QObject(window), default_(defaultButton), cancel_(cancelButton)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the keypad carries KeypadModifier, so that bit is ignored; Ctrl+Enter or
        // Shift+Esc passes through.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QPushButton *pressed = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            pressed = default_;
        else if (key->key() == Qt::Key_Escape)
            pressed = cancel_;
        // Only a missing or hidden button leaves the key to the window; a visible but disabled one
        // still uses it up.
        if (!pressed || !pressed->isVisible())
            return false;
        // As a click: the box the key was pressed in is left first, and its refusal stops the button.
        pressAsClicked(pressed);
        return true;
    }

private:
    QPointer<QPushButton> default_;
    QPointer<QPushButton> cancel_;
};

}  // namespace

void pressOnEnterAndEsc(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
{
    if (defaultButton)
        defaultButton->setDefault(true);
    if (cancelButton)
        platform::keepEscape(window);
    new EnterAndEsc(window, defaultButton, cancelButton);
}
