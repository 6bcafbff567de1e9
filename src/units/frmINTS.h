#pragma once

#include "units.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform { class Database; }

// Sequential insertion of the units of one staircase, one unit at a time.
class frmINTS : public QDialog {
    Q_OBJECT
public:
    explicit frmINTS(platform::Database &db, QWidget *parent = nullptr);

    void scegliCondominio();  // the condominium selector's entry was chosen
    void scegliScala();       // the staircase selector's entry was chosen
    void salva();
    void continua();
    void annulla();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *addField(class QGridLayout *grid, int row, int col, const QString &caption, const QString &name,
                        int maxLength);
    void openRecord();
    void closeRecord();
    void setSaveEnabled(bool on);
    UnitData typed() const;
    bool save();

    platform::Database &db_;
    QComboBox *condo_ = nullptr;
    QComboBox *scala_ = nullptr;
    QLabel *scalaLabel_ = nullptr;
    QLineEdit *descb_ = nullptr, *descr_ = nullptr, *sezurb_ = nullptr, *foglio_ = nullptr, *partic1_ = nullptr,
              *partic2_ = nullptr, *subalt_ = nullptr, *categoria_ = nullptr, *classe_ = nullptr,
              *consistenza_ = nullptr, *vani_ = nullptr;
    QRadioButton *optionS_ = nullptr, *optionN_ = nullptr;
    QPushButton *salva_ = nullptr, *cont_ = nullptr, *annulla_ = nullptr;

    QString k_codcon, k_codsup, k_codsca;
    int scalaIndex_ = -1;   // the staircase whose record is open
    bool recordOpen_ = false;
};
