#pragma once

#include "plainprint.h"

// "Stampa conti correnti": one bank account, or the balances of all of them, with the opening balance.
class frmMOVSTAB : public PlainPrintWindow {
    Q_OBJECT

public:
    frmMOVSTAB(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    void listChosen(int index) override;
    void groupChanged(int index, bool on) override;
    const LayoutTable &layoutTable() const override { return LayoutTables::banks(); }
    LayoutState layoutState() const override;
    void completeRequest(PrintRequest &request) const override;
    Choices condominiumEntries() const override;
    Choices supercondominiumEntries() const override;

private:
    void lockAll();
    QString CodTipoMov;
};
