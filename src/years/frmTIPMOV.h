#pragma once

#include "forms/fieldwidgets.h"
#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QLineEdit>

class QComboBox;
class QLineEdit;
class QRadioButton;

// The record of one account on which movements are recorded: a bank or postal current account, a
// cash account or another account, with its bank and payment-slip data.
class frmTIPMOV : public RecordWindow {
    Q_OBJECT

public:
    // code: the account modified; ignored when inserting. bankName: the bank shown by the list.
    frmTIPMOV(platform::Database &db, bool insert, const QString &code, const QString &bankName,
              QWidget *parent = nullptr);

    QLineEdit *txtFields(int index) const { return fields_[index]; }
    void chooseKind(const QString &kind);
    void chooseBank(int index);

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override { return fields_[0]; }
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load(const QString &bankName);
    void applyLayout();

    platform::Database &db_;
    QString code_;
    QString kind_;     // ATI_BCA
    QString bankCode_; // ATI_CODBAN
    QLineEdit *fields_[11] = {};
    DateField *date_ = nullptr;
    QRadioButton *options_[3] = {};
    QComboBox *bank_ = nullptr;
};
