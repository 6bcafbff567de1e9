#pragma once

#include "allinstalments.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The instalment causes of every condominium falling due in a range of dates. Changes are kept in
// memory from "Sele&ziona" on: "&Salva" writes them all in one transaction, "&Esci" and the close box
// drop them.
class frmCAUSGRIDT : public QWidget {
    Q_OBJECT

public:
    explicit frmCAUSGRIDT(platform::Database &db, QWidget *parent = nullptr);

    bool No_selez = true;
    CauseGridModel *model() const { return model_; }
    QTableView *grid() const { return grid_; }
    AllInstalments &instalments() { return data_; }

    void seleziona();
    void elimina();
    void salva();
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool acceptCell(int row, int column, const QString &text);
    void currentRowChanged();
    int currentRow() const;
    void leave();

    platform::Database &db_;
    AllInstalments data_;
    CauseGridModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QLineEdit *from_ = nullptr;
    QLineEdit *to_ = nullptr;
    QLabel *labelGes_ = nullptr;
    QLabel *labelCon_ = nullptr;
    QLabel *labelSup_ = nullptr;
    QPushButton *sel_ = nullptr;
    bool shownOnce_ = false;
};
