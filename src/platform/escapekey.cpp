#include "platform/escapekey.h"

#include "platform/appfilter.h"

#include <QDialog>
#include <QKeyEvent>

namespace platform {

namespace {

constexpr char kKeepsEscape[] = "keepsEscape";

// Qt alone names its classes with a leading Q: a dialog of Qt's own, or one of the program's built on it, answers
// Esc as Qt made it answer.
bool builtOnQtDialog(const QDialog *dialog)
{
    for (const QMetaObject *m = dialog->metaObject(); m && m != &QDialog::staticMetaObject; m = m->superClass())
        if (m->className()[0] == 'Q')
            return true;
    return false;
}

// Whether the Esc that reached DIALOG was pressed where the dialog keeps it: its control that holds the focus (where
// the keys go) is the place marked, or stands inside it.
bool pressedWhereKept(const QDialog *dialog)
{
    for (const QWidget *w = dialog->focusWidget() ? dialog->focusWidget() : dialog; w; w = w->parentWidget()) {
        if (w->property(kKeepsEscape).toBool())
            return true;
        if (w == dialog)
            break;
    }
    return false;
}

// Sees an Esc that reached a dialog itself: no control of it took the key, and Qt would reject the dialog.
class EscapeConduct : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || builtOnQtDialog(dialog) || pressedWhereKept(dialog))
            return false;
        event->accept();
        return true;
    }
};

}  // namespace

void installEscapeConduct() { installApplicationFilter<EscapeConduct>("escapeConduct"); }

void keepEscape(QWidget *where) { where->setProperty(kKeepsEscape, true); }

}  // namespace platform
