#pragma once

#include <QDialog>

class QSpinBox;

// Utility > "&Parametri posizionamento stampante": the printer offsets, in hundredths of a millimetre,
// kept in the settings "LeftST" and "TopST". They calibrate the prints on pre-printed forms (slips,
// F24, 770 and CU forms); every other print ignores them.
class frmPARSTAMPA : public QDialog {
    Q_OBJECT
public:
    explicit frmPARSTAMPA(QWidget *parent = nullptr);

    void salva();  // Cmd_salva

private:
    QSpinBox *left_ = nullptr;
    QSpinBox *top_ = nullptr;
};

// Makes these the offsets in force: OffsetStampaX, OffsetStampaY and the prints on pre-printed forms.
void setPrinterOffsets(int left, int top);
