#pragma once

#include "personwindow.h"

#include "platform/msgbox.h"

// The record window of one supplier: base data, phones, fiscal data and the two mailing addresses
// on four pages. The supplier's flags lock one another as they are chosen; while inserting, the
// second address and the names for the tax forms follow the base data.
class frmFORN : public PersonWindow {
    Q_OBJECT

public:
    // `code` names the supplier to modify; ignored when inserting.
    frmFORN(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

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
    void buildNotePage(QWidget *page);
    void buildAddressesPage(QWidget *page);
    void fillLists();
    void professionalRule();
    void withholdingRule();
    // SI or NO typed in FLAG; anything else is refused and the box given back selected.
    bool checkFlag(QComboBox *flag);
    QString stop(const QString &message, platform::Icon icon, int tab, QWidget *focus);
    QComboBox *flag(const QString &name);

    QLineEdit *cognome_ = nullptr;
    QComboBox *causale_ = nullptr;
    QComboBox *resitalia_ = nullptr;
    QComboBox *prof_ = nullptr;
    QComboBox *tipfat_ = nullptr;
    QComboBox *elencof_ = nullptr;
};
