#pragma once

#include <Qt>

class QGroupBox;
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
