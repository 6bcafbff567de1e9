#include "currencyframe.h"

#include "shell/keyboard.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QRadioButton>

#include <memory>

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
    for (QRadioButton *o : {made.euro, made.lire}) {
        options->addWidget(o);
        enterOnChosenOption(o);
    }
    return made;
}

void onCurrencyChanged(QRadioButton *euro, QRadioButton *lire, QObject *context,
                       const std::function<void(bool toEuro)> &changed)
{
    // A click presses the option, then checks it, then reports the click: the choice changed only when the
    // check moved in between. A choice made by the program (no press) is no change of the user's.
    auto moved = std::make_shared<bool>(false);
    QObject::connect(euro, &QRadioButton::toggled, context, [moved] { *moved = true; });
    for (QRadioButton *option : {euro, lire}) {
        QObject::connect(option, &QRadioButton::pressed, context, [moved] { *moved = false; });
        QObject::connect(option, &QRadioButton::clicked, context, [moved, changed, toEuro = option == euro] {
            if (!*moved)
                return;
            *moved = false;
            changed(toEuro);
        });
    }
}
