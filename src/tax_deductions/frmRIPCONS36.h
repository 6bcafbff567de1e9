#pragma once

#include "deductionfiles.h"
#include "deductionrun.h"

#include "closing_budget/allocationlists.h"

#include "platform/database.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// The deduction allocation of a management year for building works: the choice of condominium or
// supercondominium (narrowed to a staircase or one of its condominiums), deduction year, tax year and the
// window of payments on account; "&Ripartisci" runs the allocation, writes its print files and hands the
// deduction data and the balances over; the other buttons print the files and check the owners' names.
class frmRIPCONS36 : public QDialog {
    Q_OBJECT

public:
    explicit frmRIPCONS36(platform::Database &db, QWidget *parent = nullptr);

    // Window state: the lists and their codes, the tax year of the last run and the print options.
    AllocationLists &lists() { return lists_; }
    QString sAnno;
    QString sTiposel = QStringLiteral("A4");
    QString sTipoPO = QStringLiteral("V");

    QComboBox *combo(int index) const { return lists_.combo(index); }
    QCheckBox *check(int index) const { return checks_[index]; }
    QLineEdit *yearBox() const { return text1_; }
    QLineEdit *dateField(int index) const { return dates_[index]; }
    QGroupBox *frame2012() const { return frame2012_; }

    // Text1 losing the focus: the dates of the typed year and the 2012 periods.
    void yearLeft();

    void ripartisci();
    // "R&iparto €" and "Ri&parto £": print the file of the choices now on the window.
    void stampa(bool lire);
    void nominativi();
    void annulla();
    void esci();

    DeductionRun::Choice choice() const;
    DeductionFiles::ListTexts listTexts() const;
    // The working set of the last run that got past the set-up.
    const DeductionRun::Working &lastRun() const { return work_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void runSteps();
    void setYearText();

    platform::Database &db_;
    AllocationLists lists_;
    QCheckBox *checks_[4] = {};  // indexes 2 and 3 are not used
    QLineEdit *text1_ = nullptr;
    QLineEdit *dates_[2] = {};
    QGroupBox *frame2012_ = nullptr;
    QRadioButton *options2012_[3] = {};
    DeductionRun::Working work_;
};
