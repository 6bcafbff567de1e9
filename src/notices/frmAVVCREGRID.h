#pragma once

#include "forms/listwindow.h"

class QComboBox;

// The stored letter texts of one condominium or supercondominium: the list, from which the editor
// frmAVVCRE creates and changes them.
class frmAVVCREGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmAVVCREGRID(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    QString txtKey;  // the chosen condominium's (3) or supercondominium's (2) code

    void inserimento() override;
    void esci() override;
    void choose(int selector, int index);

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;

private:
    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
};
