#pragma once

#include "personwindow.h"

// The record window of one person: base data, phones, other data and the two postal addresses on
// four pages; the second address and the names for prints and allocations follow the base data
// while the user types.
class frmPROP : public PersonWindow {
    Q_OBJECT

public:
    // `code` names the person to modify; ignored when inserting.
    frmPROP(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

protected:
    QString save() override;
    void beginNewRow() override;
    QWidget *firstField() const override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void namesChanged() override;

private:
    void buildBasePage(QWidget *page);
    void buildPhonesPage(QWidget *page);
    void buildOtherPage(QWidget *page);
    void buildAddressesPage(QWidget *page);
};
