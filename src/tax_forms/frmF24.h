#pragma once

#include "withholdings.h"

#include "platform/database.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Modello F24": the withholdings due of the condominiums or of the supercondominiums up to a date and
// above a minimum, listed ("E&lenco"), paid ("&Pagamento") or printed on F24 forms ("&Modello").
class frmF24 : public QDialog {
    Q_OBJECT

public:
    explicit frmF24(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int index) const { return lists_[index]; }
    QRadioButton *OptionCS(int index) const { return modes_[index]; }
    QLineEdit *MaskEdFields(int index) const { return dates_[index]; }
    QLineEdit *txtFields() const { return minimum_; }
    QCheckBox *Check(int number) const { return checks_[number - 1]; }

    void elenco();
    void pagamento();
    void modello();
    void esci();

    // Field handlers, as the events run them (tests call them).
    bool minimumLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void load();
    void modeChosen();
    void saveMinimum();
    // The checks every action starts with: "Ritenute al" typed, the minimum a number (an empty one becomes
    // "0,00"). The selection when they pass.
    std::optional<tax_forms::WithholdingFilter> checkedFilter(double &minimum);

    platform::Database &db_;
    QComboBox *lists_[2];
    QRadioButton *modes_[2];
    QLineEdit *dates_[2];
    QLineEdit *minimum_;
    QCheckBox *checks_[4];
    QRadioButton *threeCopies_;
    QRadioButton *oneCopy_;
};
