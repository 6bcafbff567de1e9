#pragma once

#include "printframe.h"

// "Stampe fatture da pagare": the movements on the supplier invoices, by supplier, without supplier
// or by condominium or supercondominium, with the totals carried forward.
class frmMOVSTAF : public PrintFrame {
    Q_OBJECT

public:
    frmMOVSTAF(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;
    // A click on "Senza fornitore", ticking or unticking it.
    void withoutSupplierClicked();

protected:
    void listChosen(int index) override;
    void groupChanged(int index, bool on) override;
    const LayoutTable &layoutTable() const override { return LayoutTables::invoices(); }
    LayoutState layoutState() const override;
    void completeRequest(PrintRequest &request) const override;

private:
    void lockOrders();
    bool withoutSupplier() const;
    QString CodFornitore;
};
