#pragma once

#include "assignwindow.h"

class QLineEdit;

// "Assegnazione minimo" / "Assegnazione tariffa base": the units that share a quantity of water. One
// marked unit takes it whole; two or more open the split window.
class frmASSMIN : public AssignWindow {
    Q_OBJECT

public:
    explicit frmASSMIN(platform::Database &db, QWidget *parent = nullptr);
    QLineEdit *quantity() const { return quantity_; }
    void confermaSelezione();

private:
    QLineEdit *quantity_;
};

// "Assegnazione tariffa agevolata": the marked units get the reduced allowance, the others none.
class frmTARAGE : public AssignWindow {
    Q_OBJECT

public:
    explicit frmTARAGE(platform::Database &db, QWidget *parent = nullptr);
    void elabora();
};
