#pragma once

#include "years.h"

#include "forms/listwindow.h"

class QComboBox;

// The management years of one condominium or supercondominium: the only place where years are
// inserted (plain or already closed), modified and deleted.
class frmGESTGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmGESTGRID(platform::Database &db, QWidget *parent = nullptr);

    QString txtKey;       // the chosen owner's code (3 digits or 2)
    bool bCondo = true;   // the last selector handled was the condominium one
    bool bGC = false;     // the record window inserts a closed year

    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    bool hasChoice() const;
    YearOwner owner() const;

    void inserimento() override;
    void gestChiusa();
    void modifica() override;
    void esci() override;

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int selector);
    void insertYear(bool closed);
    void openCausesOfNewYear();

    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
    bool planStored_ = false;
};
