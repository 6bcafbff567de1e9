#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QRadioButton;

// "Cancellazione dati": deletes a condominium, a supercondominium or one management year of either.
class frmDEL : public QDialog {
    Q_OBJECT

public:
    explicit frmDEL(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void elimina();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
    QRadioButton *complete_;
    QRadioButton *keep_;
};
