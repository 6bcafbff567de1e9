#pragma once

#include "platform/database.h"

#include <QDialog>

class QTableView;

// The condominiums that belong to one supercondominium, by condominium code; read only.
class frmCONSUP : public QDialog {
    Q_OBJECT

public:
    // Filsupe and Dessupe of the supercondominiums' list.
    frmCONSUP(platform::Database &db, const QString &Filsupe, const QString &Dessupe, QWidget *parent = nullptr);

    QTableView *grid() const { return grid_; }
    QStringList members() const;  // the short descriptions as the grid lists them

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *grid_ = nullptr;
};
