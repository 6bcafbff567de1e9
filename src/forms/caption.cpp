/*
 * Makes the bold captions of fields; index 3 gives the object name lbl(3).
 */
#include "caption.h"

#include <QFont>
#include <QLabel>

QLabel *makeCaption(QWidget *window, int index, const QString &text)
{
    auto *label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
