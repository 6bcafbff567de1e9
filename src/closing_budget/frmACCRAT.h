#pragma once

#include "merging.h"

#include "forms/unitgrid.h"

#include <vector>

class QLineEdit;
class QPushButton;

// "Accorpa rate": two instalments of a condominium or supercondominium marked in the list of its
// causes, the giving one merged unit by unit into the receiving one up to a maximum amount.
class frmACCRAT : public OwnerGridWindow {
    Q_OBJECT

public:
    explicit frmACCRAT(platform::Database &db, QWidget *parent = nullptr);

    QLineEdit *txtFields() const { return maximum_; }
    const std::vector<Merging::CauseRow> &rows() const { return rows_; }

    QString txtKeyC, txtKeyS;

    // The choices of the two lists, as the user makes them (index -1: none).
    void chooseCondo(int index) override;
    void chooseSuper(int index);
    // Marks the grid's current row ("1" receiving, "2" giving) and moves to the next one.
    void markCurrent(const QString &sel);
    void accorpa();
    void annulla();
    void esci();

private:
    void reload(int currentRow);
    void afterChoice();

    QLineEdit *maximum_ = nullptr;
    QPushButton *sel1_ = nullptr;
    QPushButton *sel2_ = nullptr;
    std::vector<Merging::CauseRow> rows_;
};
