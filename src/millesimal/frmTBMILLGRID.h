#pragma once

#include "milltables.h"

#include "forms/listwindow.h"

class QComboBox;

// The millesimal tables of one condominium or supercondominium: create, change, delete, mark for
// the print and print.
class frmTBMILLGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmTBMILLGRID(platform::Database &db, QWidget *parent = nullptr);

    QString txtKey() const { return owner_.code; }
    const MillOwner &owner() const { return owner_; }
    bool bConta = false;  // meter flag of the last new table saved while the window is open

    QComboBox *Combokey(int i) const { return i == 0 ? condo_ : super_; }
    // Chooses the item at `index` of selector 0 (condominium) or 1 (supercondominium); -1 clears it.
    void choose(int selector, int index);

    void inserimento() override;
    void elimina() override;
    void esci() override;
    void anteprima();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillSelectors();
    void ownerChanged();
    bool markKey(const QString &text);

    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
    MillOwner owner_;
};
