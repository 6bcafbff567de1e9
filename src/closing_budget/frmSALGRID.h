#pragma once

#include "instalmentgrid.h"

#include "platform/database.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The requests of one instalment cause, one row per unit, with the amount asked editable in place
// ("Modifica importi rate"); in the closed-year mode ("Saldi gestione chiusa") the amounts are the
// balances of a year entered as closed and its balancing movement follows their total.
class frmSALGRID : public QWidget {
    Q_OBJECT

public:
    // The mode is the one TipoSaldi names when the window opens, and stays for its whole life.
    explicit frmSALGRID(platform::Database &db, QWidget *parent = nullptr);

    bool closedMode() const { return closed_; }
    QComboBox *Combokey(int i) const { return lists_[i]; }
    QRadioButton *OptionTBP(int i) const { return options_[i]; }
    QLineEdit *Text1() const { return search_; }
    QPushButton *Cmd_seek() const { return seek_; }
    QTableWidget *grid() const { return grid_; }
    QLabel *Labeltot() const { return total_; }
    const std::vector<InstalmentGrid::Row> &rows() const { return rows_; }

    QString Consup, txtKey, txtKeyS, txtKeyG, txtKey1;
    QDate txtDate;
    double Totaleval = 0;

    // The choices of the four lists, as the user makes them (index -1: none).
    void chooseCondo(int index);
    void chooseSuper(int index);
    void chooseYear(int index);
    void chooseCause(int index);
    void chooseOrder(int option);
    void cerca();
    // The text the grid hands over when the user leaves an edited amount cell.
    void amountEdited(int row, const QString &text);
    void inizializza();
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCondos();
    void fillSupers();
    void clearGrid();
    void loadRows(InstalmentGrid::Order order, bool withTotal);
    void showRows();
    void showAmount(int row);
    void showTotal();
    bool ownerChosen() const;
    InstalmentGrid::Scope scope() const;

    platform::Database &db_;
    const bool closed_;
    QComboBox *lists_[4] = {};
    QRadioButton *options_[2] = {};
    QLineEdit *search_ = nullptr;
    QPushButton *seek_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QLabel *total_ = nullptr;
    std::vector<InstalmentGrid::Row> rows_;
    InstalmentGrid::Order order_ = InstalmentGrid::Order::Scala;
    bool prima_ = true;  // until the opening is over
    bool filling_ = false;
    bool shownOnce_ = false;
};
