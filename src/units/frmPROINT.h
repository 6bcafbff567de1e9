#pragma once

#include "forms/fieldwidgets.h"

#include <QDialog>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class frmPROINTGRID;
namespace platform { class Database; }

// One ownership row of the owners-of-units list: person, role, dates, residence, typology,
// deduction. Moving to another row and leaving both write the row shown.
class frmPROINT : public QDialog {
    Q_OBJECT
public:
    frmPROINT(platform::Database &db, frmPROINTGRID &list, QWidget *parent = nullptr);

    void precedente();
    void successivo();
    void esci();
    // The date check of a date field (0 purchase, 1 sale); false after "Data non corretta !".
    bool controllaData(int field);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showRow();
    void saveRow();
    void move(int delta);
    bool datesValid();
    bool deductionValid();
    QRadioButton *option(QGroupBox *box, const char *name, const QString &caption, QLineEdit *hidden,
                         const QString &value);

    platform::Database &db_;
    frmPROINTGRID &list_;
    int row_ = -1;
    qint64 rowid_ = -1;
    QLabel *lblCondominio_ = nullptr, *lblScala_ = nullptr, *lblInterno_ = nullptr;
    QComboBox *person_ = nullptr;
    QComboBox *tipol_ = nullptr;
    DateField *dates_[2] = {};
    QLineEdit *detrazione_ = nullptr;
    QLineEdit *txtkey_[4] = {};  // locacond, prisec, resid, tipobenefic
    QGroupBox *residBox_ = nullptr;
    QGroupBox *groups_[4] = {};   // option group of each hidden field
    QVariant values_[4];          // the values the hidden fields give the row
    QVariant codper_;
};
