#pragma once

#include "millvalues.h"

#include "forms/unitgrid.h"

#include <vector>

class QLabel;

// The value of every unit in one millesimal table, edited one at a time, with the computed total
// beside the table's set total.
class frmMILLGRID : public UnitGridWindow {
    Q_OBJECT

public:
    explicit frmMILLGRID(platform::Database &db, QWidget *parent = nullptr);

    QLabel *Labeltot(int i) const { return totals_[i]; }
    const std::vector<MillValueRow> &rows() const { return rows_; }
    int currentRow() const;

    QString txtKey, txtKeyS, txtKeySc, txtKey1;
    double Totaleval = 0;
    double Totaletab = 0;

    // The choices of the four lists (index -1: no choice), as the user makes them.
    void chooseCondo(int index) override;
    void chooseSuper(int index);
    void chooseStaircase(int index);
    void chooseTable(int index);
    void chooseOrder(int option) override;
    // A value typed into the row's value cell, as the grid hands it over when the row is left.
    void valueEdited(int row, const QString &text);
    void adegua();
    void esci();

protected:
    QString searchKey(int row) const override;
    void cellEdited(int row, const QString &text) override { valueEdited(row, text); }
    QString storedText(int row) const override;
    void condosChosen() override;

private:
    void clearGrid();
    void fillGrid(MillValues::Order order);
    void showRows();
    void showTotals();
    QString staircase() const;  // the chosen staircase's code, empty when none is chosen

    QLabel *totals_[2] = {};
    std::vector<MillValueRow> rows_;
    MillValues::Order order_ = MillValues::Order::Scala;
};
