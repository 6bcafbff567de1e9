#pragma once

#include "allocationflow.h"

#include "platform/database.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

// The start of an allocation: the movement typed by its number, euro or lire for the whole allocation;
// "&Ripartizione" checks the movement and opens the unit selection, "A&nteprima" previews the rows
// already written, "&Cerca mov. da ripartire" opens the search of movements still to allocate.
class frmRIPMOV01 : public QDialog {
    Q_OBJECT

public:
    explicit frmRIPMOV01(platform::Database &db, QWidget *parent = nullptr);

    QLineEdit *number() const { return number_; }
    bool euro() const;

    void ripartizione();
    void anteprima();
    void cerca();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After a refusal the number is typed again: the field empties as it takes the focus.
    void backToNumber();

    platform::Database &db_;
    QLineEdit *number_ = nullptr;
    QRadioButton *euro_ = nullptr;
};
