#include "currencyframe.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QRadioButton>

CurrencyFrame makeCurrencyFrame(QWidget *parent, Qt::Orientation orientation)
{
    CurrencyFrame made{};
    made.frame = new QGroupBox(parent);
    made.frame->setObjectName(QStringLiteral("FrameEL"));
    made.euro = new QRadioButton(QStringLiteral("E&uro"), made.frame);
    made.euro->setObjectName(QStringLiteral("OptionEL(0)"));
    made.lire = new QRadioButton(QStringLiteral("Li&re"), made.frame);
    made.lire->setObjectName(QStringLiteral("OptionEL(1)"));
    QBoxLayout *options = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(made.frame))
                                                        : new QVBoxLayout(made.frame);
    for (QRadioButton *o : {made.euro, made.lire})
        options->addWidget(o);
    return made;
}
