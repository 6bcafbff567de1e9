#pragma once

#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The record window of one supercondominium: base data, headings of its documents and fiscal data
// on three pages; while a new one is typed, its name and address fill the headings.
class frmSUPCONDOMINI : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the supercondominium to modify; ignored when inserting.
    frmSUPCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    QWidget *field(const QString &name) const;  // by upper-case field name (ASU_DESCRB ...)
    QComboBox *administratorList() const { return administrators_; }
    QRadioButton *option(int n) const;  // Option1 "Destra" ... Option4 "Giuridica"

protected:
    QString save() override;
    void beginNewRow() override {}
    QWidget *firstField() const override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void fillLists();
    void connectSteps();
    void load(const QVariantMap &record);
    QVariantMap gather() const;
    QString text(const QString &name) const;
    void set(const QString &name, const QString &value);
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }

    platform::Database &db_;
    QString code_;
    QHash<QString, QWidget *> fields_;
    QComboBox *administrators_ = nullptr;
    QRadioButton *options_[4] = {};
    QString cirds_, codamm_, pfpg_;
    bool loading_ = false;
};
