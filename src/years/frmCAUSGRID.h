#pragma once

#include "causegrid.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The instalment causes of a condominium, a supercondominium or one of its years, edited in the grid
// and written at once; "&Esci" checks the due dates and recounts the year's instalments. Opened by the
// instalment plan (ModoRate "A") it shows the new year alone, its selectors locked.
class frmCAUSGRID : public QWidget {
    Q_OBJECT

public:
    explicit frmCAUSGRID(platform::Database &db, QWidget *parent = nullptr);

    QString txtKeyC;
    QString txtKeyS;
    QString txtKeyG;

    QComboBox *Combokey(int index) const { return combos_[index]; }
    CauseGridModel *model() const { return model_; }
    QTableView *grid() const { return grid_; }
    const std::vector<CauseRow> &rows() const { return rows_; }

    void inserimento();
    void elimina();
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseCondo();
    void chooseSuper();
    void chooseYear();
    void setList(const QString &where, const platform::Params &params, const QString &orderBy);
    void currentRowChanged();
    int currentRow() const;
    bool acceptCell(int row, int column, const QString &text);
    // A failure while a selector choice is handled ends the handling with the one message it has.
    void chooseGuarded(const std::function<void()> &action);

    platform::Database &db_;
    std::vector<CauseRow> rows_;
    CauseGridModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QComboBox *combos_[3] = {};
    QLabel *labelGes_ = nullptr;
    QPushButton *ins_ = nullptr;
    QPushButton *del_ = nullptr;
    bool loading_ = false;
    bool shownOnce_ = false;
};
