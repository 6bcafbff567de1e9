#pragma once

#include <QDialog>

class QSpinBox;

// Utility > "&Parametri posizionamento stampante": the printer offsets, in hundredths of a millimetre,
// kept in the settings "LeftST" and "TopST".
class frmPARSTAMPA : public QDialog {
    Q_OBJECT
public:
    explicit frmPARSTAMPA(QWidget *parent = nullptr);

    void salva();  // Cmd_salva

private:
    QSpinBox *left_ = nullptr;
    QSpinBox *top_ = nullptr;
};
