/*
 * Declares a plain print window with one more list, the account, whose choice unlocks the rest and
 * goes into the request.
 */
#pragma once

#include "plainprint.h"

// The print of one "other" account with its opening balance.
class frmMOVSTAA : public PlainPrintWindow {
    Q_OBJECT

public:
    frmMOVSTAA(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    void listChosen(int index) override;
    void groupChanged(int index, bool on) override;
    const LayoutTable &layoutTable() const override { return LayoutTables::others(); }
    LayoutState layoutState() const override;
    void completeRequest(PrintRequest &request) const override;

private:
    void fillLists();
    void lockAll(bool dates);
    // Code of the account last chosen in list 3; out of date once that list is emptied.
    QString CodTipoMov;
};
