#pragma once

#include "forms/listwindow.h"

// The list of the supercondominiums, with their member condominiums.
class frmSUPGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmSUPGRID(platform::Database &db, QWidget *parent = nullptr);

    QString Filsupe;  // the supercondominium whose condominiums frmCONSUP lists
    QString Dessupe;  // its short description

    // "&Condominii": the member condominiums of the current supercondominium.
    void condominii();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;
    // After a deletion the list is read again from its first row.
    void rowDeleted() override;
};
