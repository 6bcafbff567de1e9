#pragma once

#include "instalmentgrid.h"

#include "forms/unitgrid.h"

#include <QDate>

#include <vector>

class QLabel;

// The requests of one instalment cause, one row per unit, with the amount asked editable in place
// ("Modifica importi rate"); in the closed-year mode ("Saldi gestione chiusa") the amounts are the
// balances of a year entered as closed and its balancing movement follows their total.
class frmSALGRID : public UnitGridWindow {
    Q_OBJECT

public:
    // The mode is the one TipoSaldi names when the window opens, and stays for its whole life.
    explicit frmSALGRID(platform::Database &db, QWidget *parent = nullptr);

    bool closedMode() const { return closed_; }
    QLabel *Labeltot() const { return total_; }
    const std::vector<InstalmentGrid::Row> &rows() const { return rows_; }

    QString Consup, txtKey, txtKeyS, txtKeyG, txtKey1;
    QDate txtDate;
    double Totaleval = 0;

    // The choices of the four lists, as the user makes them (index -1: none).
    void chooseCondo(int index) override;
    void chooseSuper(int index);
    void chooseYear(int index);
    void chooseCause(int index);
    void chooseOrder(int option) override;
    // The text the grid hands over when the user leaves an edited amount cell.
    void amountEdited(int row, const QString &text);
    void inizializza();
    void esci();

protected:
    QString searchKey(int row) const override;
    void cellEdited(int row, const QString &text) override { amountEdited(row, text); }
    QString storedText(int row) const override;
    void opened() override;

private:
    void clearGrid();
    void loadRows(InstalmentGrid::Order order, bool withTotal);
    void showRows();
    void showTotal();
    InstalmentGrid::Scope scope() const;

    const bool closed_;
    QLabel *total_ = nullptr;
    std::vector<InstalmentGrid::Row> rows_;
    InstalmentGrid::Order order_ = InstalmentGrid::Order::Scala;
};
