#pragma once

#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QChar>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;

// The record window of one access device: its code, its kind, the owner charged and the unit the
// charge goes to, and for the kinds that have them a supplier and a period of validity. It edits a
// copy of the device and writes it back by its code through the save of devicecharge.h, which also
// charges the owner.
class frmTPB : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the device to modify; ignored when inserting.
    frmTPB(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    // The Olmeto keys of the requests, and the unit chosen ("" until one is).
    QString txtKeyS, txtKeyC, txtKeyG, txtKeyI;

    QChar kind() const { return kind_; }
    QLineEdit *codeBox() const { return code_; }
    QLineEdit *topUpBox() const { return topUp_; }
    QLineEdit *dateBox(int index) const { return dates_[index]; }
    QComboBox *ownerBox() const { return owner_; }
    QComboBox *supplierBox() const { return supplier_; }
    QComboBox *unitBox() const { return unit_; }
    // The option of a kind: "T", "P", "B", "E", "A", "H".
    QRadioButton *option(QChar kind) const;

    // The clicks, as the user makes them (tests call these too).
    void chooseKind(QChar kind);
    void chooseOwner(int index);
    void chooseUnit(int index);

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override { return code_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const QString &code);
    void topUpLeft();
    QWidget *fieldOf(int field) const;

    platform::Database &db_;
    QString originalCode_;
    QChar kind_;
    QLineEdit *code_ = nullptr;
    QLineEdit *topUp_ = nullptr;
    QLineEdit *dates_[2] = {};
    QComboBox *owner_ = nullptr;
    QComboBox *supplier_ = nullptr;
    QComboBox *unit_ = nullptr;
    QRadioButton *options_[6] = {};
};
