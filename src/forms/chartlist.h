#pragma once

#include "listwindow.h"
#include "selectors.h"

#include <QString>

#include <functional>

class QComboBox;
class QDialog;

// Runs a record window modally. Tests install a hook that drives the window instead of exec().
using ModalHook = std::function<void(QDialog &)>;
void setModalHook(ModalHook hook);
void runModal(QDialog &dialog);

// The list window of the four chart lists (budget and final accounts, accounts and sub-accounts):
// a list window under a band that chooses the owner and the year whose rows it shows. The record
// source takes one "?" for the year code; typeAheadField is the account code the search keys look
// for. Exit keeps the chosen condominium as the current one. A subclass adds its buttons and runs
// its own insertion, change and deletion on the year's rows.
class ChartListWindow : public ListWindow {
    Q_OBJECT

public:
    // OWNERS: where the owner and year lists come from.
    ChartListWindow(platform::Database &db, ListWindowParams params, OwnerLists owners, QWidget *parent = nullptr);

    // Public members the record windows read.
    QString txtKeyS, txtKeyC, txtKeyG;
    platform::Recordset &TmpRS() { return MyRS(); }

    OwnerSelection &selection() { return *selection_; }
    QComboBox *combo(int index) const { return combos_[index]; }

    void inserimento() override = 0;
    void modifica() override = 0;
    void elimina() override = 0;
    void esci() override;

protected:
    // What every chart list says when a button needs the owner and the year first.
    static inline const QString kChooseOwnerAndYear =
        QStringLiteral("Selezionare un condominio o un supercondominio e una gestione !");

    // After the rows of a chosen year have been read.
    virtual void yearRead() {}
    // Runs the record window that RUN opens modally, for M_Ins = INSERT; afterwards the list reads
    // its rows again with the row at POSITION current (recordClosed), and the grid has the focus.
    void openRecord(bool insert, int position, const std::function<void()> &run);
    virtual void recordClosed() {}

private:
    // The chart lists run their own insertion, change and deletion on rows of composite keys.
    QString runRecordWindow() final { return {}; }
    std::optional<Refusal> deleteRow(const QString &) final { return std::nullopt; }

    void ownerChosen();
    void yearChosen();

    QComboBox *combos_[3] = {};
    OwnerSelection *selection_ = nullptr;
};
