#pragma once

#include "millvalues.h"

#include "platform/database.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The value of every unit in one millesimal table, edited one at a time, with the computed total
// beside the table's set total.
class frmMILLGRID : public QWidget {
    Q_OBJECT

public:
    explicit frmMILLGRID(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int i) const { return lists_[i]; }
    QRadioButton *OptionTBP(int i) const { return options_[i]; }
    QTableWidget *grid() const { return grid_; }
    QLabel *Labeltot(int i) const { return totals_[i]; }
    const std::vector<MillValueRow> &rows() const { return rows_; }
    int currentRow() const;

    QString txtKey, txtKeyS, txtKeySc, txtKey1;
    double Totaleval = 0;
    double Totaletab = 0;

    // The choices of the four lists (index -1: no choice), as the user makes them.
    void chooseCondo(int index);
    void chooseSuper(int index);
    void chooseStaircase(int index);
    void chooseTable(int index);
    void chooseOrder(int option);
    void cerca();
    // A value typed into the row's value cell, as the grid hands it over when the row is left.
    void valueEdited(int row, const QString &text);
    void adegua();
    void esci();


protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCondos();
    void fillSupers();
    void clearGrid();
    void fillGrid(MillValues::Order order);
    void showRows();
    void showTotals();
    bool ownerChosen() const;
    QString staircase() const;  // the chosen staircase's code, empty when none is chosen

    platform::Database &db_;
    QComboBox *lists_[4] = {};
    QRadioButton *options_[4] = {};
    QLineEdit *search_ = nullptr;
    QPushButton *seek_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QLabel *totals_[2] = {};
    std::vector<MillValueRow> rows_;
    MillValues::Order order_ = MillValues::Order::Scala;
    bool prima_ = true;  // until the opening is over
    bool filling_ = false;
    bool shownOnce_ = false;
};
