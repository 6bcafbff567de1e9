#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform { class Database; }

// Generates a series of units in one staircase.
class frmINTA : public QDialog {
    Q_OBJECT
public:
    explicit frmINTA(platform::Database &db, QWidget *parent = nullptr);

    void scegliCondominio();
    void scegliScala();
    void inserimento();
    void esci();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *addField(class QGridLayout *grid, int row, const QString &caption, const QString &name, int maxLength);
    void setLetters(bool letters);

    platform::Database &db_;
    QComboBox *condo_ = nullptr;
    QComboBox *scala_ = nullptr;
    QLineEdit *count_ = nullptr, *first_ = nullptr, *step_ = nullptr, *prefix_ = nullptr, *sezurb_ = nullptr,
              *foglio_ = nullptr, *partic1_ = nullptr, *partic2_ = nullptr;
    QRadioButton *option1_ = nullptr, *option2_ = nullptr, *optionS_ = nullptr, *optionN_ = nullptr;
    QPushButton *ins_ = nullptr;

    QString k_codcon, k_codsup, k_codsca;
    int scalaIndex_ = -1;  // the staircase the series goes to
};
