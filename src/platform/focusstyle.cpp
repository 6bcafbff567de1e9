#include "focusstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace platform {

namespace {

class FocusStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const bool focused = option->state & State_HasFocus;
        if (element == CE_PushButton && focused && (option->state & State_KeyboardFocusChange)) {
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
