#pragma once

#include "registry/lookups.h"

#include <QDialog>

class QPushButton;
class QTableView;

// Archivi > "C&ittà/provincie": the cities and their provinces, corrected and deleted in a grid.
// Nothing reaches the table until "&Salva"; every other way out drops the changes.
class frmCITTA : public QDialog {
    Q_OBJECT

public:
    explicit frmCITTA(platform::Database &db, QWidget *parent = nullptr);
    ~frmCITTA() override;

    void salva();    // Cmd_salva
    void elimina();  // Cmd_del

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    CityList list_;
    LookupModel *model_ = nullptr;
    LookupDelegate *delegate_ = nullptr;
    QTableView *grid_ = nullptr;
    QPushButton *annulla_ = nullptr;
};
