#pragma once

#include "forms/recordwindow.h"
#include "forms/selectors.h"

#include "platform/database.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The record window of one utility supply: its code and, through lists that depend on one another,
// its condominium or supercondominium, year, supplier, bank or cash type and sub-account.
class frmENEL : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the supply to modify; ignored when inserting.
    frmENEL(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    QLineEdit *codeBox() const { return code_; }
    QComboBox *list(int index) const { return lists_[index]; }
    QLabel *accountLabel() const { return account_; }
    OwnerSelection &owner() { return *owner_; }

    // The choices, as a click on the lists makes them (the modify's presets run them too).
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseYear(int index);
    void chooseSubAccount(int index);

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override;
    void done(int result) override;

private:
    void ownerChanged();
    void preset(const QString &code);
    bool step(const std::function<void()> &action);

    platform::Database &db_;
    QLineEdit *code_ = nullptr;
    QComboBox *lists_[6] = {};
    QLabel *account_ = nullptr;
    OwnerSelection *owner_ = nullptr;
};
