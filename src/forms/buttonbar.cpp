#include "buttonbar.h"

#include <QHBoxLayout>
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
