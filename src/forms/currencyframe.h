#pragma once

#include <Qt>

#include <functional>

class QGroupBox;
class QObject;
class QRadioButton;
class QWidget;

// The frame choosing the currency amounts are shown in: FrameEL holding "Euro" (OptionEL(0)) and
// "Lire" (OptionEL(1)), each with its access key; Tab reaches the chosen one, the arrows the other.
// Neither option is chosen here: each window decides when euro is chosen.
struct CurrencyFrame
{
    QGroupBox *frame;
    QRadioButton *euro;
    QRadioButton *lire;
};

// The options sit side by side unless ORIENTATION says otherwise.
CurrencyFrame makeCurrencyFrame(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);

// Calls CHANGED(toEuro) when the user moves the choice to the other currency (a click, Space or an arrow
// key), never when he chooses the option already chosen: amounts shown in one currency are converted once.
// CONTEXT owns the connections.
void onCurrencyChanged(QRadioButton *euro, QRadioButton *lire, QObject *context,
                       const std::function<void(bool toEuro)> &changed);
