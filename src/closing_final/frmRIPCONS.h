#pragma once

#include "closing_budget/allocationlists.h"
#include "finallisting.h"
#include "finalrun.h"
#include "finalscope.h"

#include "platform/database.h"

#include <QDate>
#include <QDialog>
#include <QVariant>

class QCheckBox;
class QComboBox;

// Allocation of a year's final accounts to the units: the choice of condominium or supercondominium
// (narrowed to a staircase or to one of its condominiums) and year, and the run of "&Ripartisci", which
// hands each unit's balance under the year's adjustment causal to the balance generation.
class frmRIPCONS : public QDialog {
    Q_OBJECT

public:
    explicit frmRIPCONS(platform::Database &db, QWidget *parent = nullptr);

    // Window state: the lists and their codes, the adjustment causal of the last run and the print options.
    AllocationLists &lists() { return lists_; }
    QString Ccodcau;
    QDate Cdscad;
    QString sTiposel = QStringLiteral("A4");
    QString sTipoPO = QStringLiteral("V");

    QComboBox *combo(int index) const { return lists_.combo(index); }
    QCheckBox *check(int index) const { return checks_[index]; }

    void ripartisci();
    // "R&iparto €" and "Ri&parto £": print the listing file of the choices now on the window.
    void stampaEuro();
    void stampaLire();
    void annulla();
    void esci();

    FinalScope::Choice choice() const;
    // The texts the lists show, which name the listing files.
    FinalListing::ListTexts listTexts() const;
    // The allocation table and units of the last run that got past the allocation.
    const FinalRun::Run &lastRun() const { return run_; }

private:
    void build();
    void runSteps();
    void printListing(const QString &path);
    // The year's adjustment causal and its due date, asked for when the year has none; false stops the run.
    bool resolveCausal(const FinalScope::Choice &choice);

    platform::Database &db_;
    AllocationLists lists_;
    QCheckBox *checks_[4] = {};  // index 2 is not used
    FinalRun::Run run_;
};
