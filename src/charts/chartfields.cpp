/*
 * Text helpers for the chart windows' edit boxes.
 */
#include "chartfields.h"

#include "platform/settings.h"
#include "platform/units.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QLineEdit>
#include <QWidget>

void upperCaseAsTyped(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        // setText() does not emit textEdited, so the handler does not call itself; it does move
        // the cursor to the end, hence the saved position.
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

QString reformatAmount(const QString &text)
{
    const std::optional<double> value = parseDecimal(text);
    return value ? FormatoImporto(*value) : text;
}
