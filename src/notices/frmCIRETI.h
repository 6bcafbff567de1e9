#pragma once

#include "circulars.h"
#include "texts.h"

#include "platform/database.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// Where the recipients of circulars, registered-letter lists, labels and registered-mail files are
// chosen: the owners of a condominium, staircase or supercondominium, marked one by one in a grid.
class frmCIRETI : public QWidget {
    Q_OBJECT

public:
    explicit frmCIRETI(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int index) const { return boxes_[index]; }
    QTableView *DBGrid1() const { return grid_; }
    QRadioButton *Option1() const { return all_; }
    QRadioButton *Option2() const { return principal_; }
    QRadioButton *Option3(int index) const { return residence_[index]; }
    QRadioButton *OptionTBP(int index) const { return order_[index]; }
    QLabel *lbl(int index) const { return index == 8 ? markedLabel_ : unmarkedLabel_; }

    // The choices, as a click on the lists and options makes them.
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseStaircase(int index);
    void ownersChanged();
    void orderChanged();

    // The grid: a double click marks the current row and moves on; a typed "S" marks an empty cell.
    void doubleClick();
    void typed(const QString &text);
    void ContaSelUI();

    void invertiSelezione();
    void annullaSelezione();
    void annulla();
    void esci();

    void circolari();
    void distinta();
    void etichette();
    void rol();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild(Circulars::Scope scope);
    void rebuildForChoice();
    void readGrid(bool bySurname = false);
    void setColumnOneHeading(bool super);
    Circulars::Residence residence() const;
    bool anyMarked();
    bool run(const std::function<void()> &action);

    platform::Database &db_;
    QComboBox *boxes_[4];
    QRadioButton *all_;
    QRadioButton *principal_;
    QRadioButton *residence_[3];
    QRadioButton *order_[2];
    QTableView *grid_;
    QStandardItemModel *model_;
    QLabel *markedLabel_;
    QLabel *unmarkedLabel_;
    QString codcon_, codsup_, codsca_;
    Texts::Heading heading_;
    int total_ = 0;
};
