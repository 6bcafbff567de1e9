#pragma once

#include "milltables.h"

#include "forms/recordwindow.h"

class QLineEdit;
class QRadioButton;

// The record window of one millesimal table, opened by the tables list to insert or to change.
class frmTBMILL : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the table to change (ignored when inserting); `owner` is the list's choice, which
    // every save writes into the owner codes; `bConta` is the list's meter flag of the last new table.
    frmTBMILL(platform::Database &db, bool insert, const QString &code, const MillOwner &owner, bool *bConta,
              QWidget *parent = nullptr);

    QLineEdit *txtFields(int i) const { return fields_[i]; }

protected:
    QString save() override;
    void beginNewRow() override;
    QWidget *firstField() const override;
    void activated() override;

private:
    void presetNew();

    platform::Database &db_;
    MillOwner owner_;
    bool *bConta_;
    MillTable table_;
    QLineEdit *fields_[4] = {};
    QRadioButton *si_ = nullptr;
    QRadioButton *no_ = nullptr;
    QString lastMis_;  // unit of measure of the last table saved while the window is open
};
