#include "focusstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace platform {

namespace {

// Qt shows the focus of a drop-down list, a check box or an option only once the user has moved it with
// a key (the window's keyboard-focus-visible state), and forgets that each time a window shows or comes
// back from a message box; a text box shows it always. The program's windows show it always, as a text box
// does: every control drawn with the focus is drawn as after a key.
class KeyboardFocusShown {
public:
    explicit KeyboardFocusShown(const QStyleOption *option) : option_(const_cast<QStyleOption *>(option))
    {
        if (option_ && (option_->state & QStyle::State_HasFocus) && !(option_->state & QStyle::State_KeyboardFocusChange)) {
            option_->state |= QStyle::State_KeyboardFocusChange;
            added_ = true;
        }
    }
    ~KeyboardFocusShown()
    {
        if (added_)
            option_->state &= ~QStyle::State_KeyboardFocusChange;
    }
    KeyboardFocusShown(const KeyboardFocusShown &) = delete;
    KeyboardFocusShown &operator=(const KeyboardFocusShown &) = delete;

private:
    QStyleOption *option_;
    bool added_ = false;
};

class FocusStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const KeyboardFocusShown shown(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const KeyboardFocusShown shown(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const KeyboardFocusShown shown(option);
        QProxyStyle::drawControl(element, option, painter, widget);
        const bool focused = option->state & State_HasFocus;
        if (element == CE_PushButton && focused) {
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(subElementRect(SE_PushButtonFocusRect, option, widget).adjusted(1, 1, -2, -2));
            painter->restore();
        } else if (element == CE_ShapedFrame && focused && qobject_cast<const QAbstractScrollArea *>(widget)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

}  // namespace

void showKeyboardFocus() { QApplication::setStyle(new FocusStyle); }

}  // namespace platform
