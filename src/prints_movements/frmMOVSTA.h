#pragma once

#include "printframe.h"

// "Stampa movimenti": the movements of every or one condominium or supercondominium, by year, account
// or sub-account.
class frmMOVSTA : public PrintFrame {
    Q_OBJECT

public:
    frmMOVSTA(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;
    // A click on "Condominio" or "Supercondominio".
    void optionClicked();

protected:
    void listChosen(int index) override;
    void groupChanged(int index, bool on) override;
    const LayoutTable &layoutTable() const override { return LayoutTables::movements(); }
    LayoutState layoutState() const override;
    void completeRequest(PrintRequest &request) const override;

private:
    void resetLists();
    QString CodConto;
    QString CodSottoconto;
};
