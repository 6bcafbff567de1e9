#pragma once

#include "recordwindow.h"

#include "platform/database.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The record window of one person: base data, phones, other data and the two postal addresses on
// four pages; the second address and the names for prints and allocations follow the base data
// while the user types.
class frmPROP : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the person to modify; ignored when inserting.
    frmPROP(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    bool mod_tel = false;  // a key was typed into a phone-label field

    // A field by its upper-case field name (APE_COGNOME ...); the read-only copies of the first
    // address are named after their field with "_ind1".
    QWidget *field(const QString &name) const;

protected:
    QString save() override;
    void beginNewRow() override;
    QWidget *firstField() const override;
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBasePage(QWidget *page);
    void buildPhonesPage(QWidget *page);
    void buildOtherPage(QWidget *page);
    void buildAddressesPage(QWidget *page);
    void fillLists();
    void connectSteps();
    void load(const QVariantMap &record);
    QVariantMap gather() const;
    QString text(const char *fieldName) const;
    void set(const char *fieldName, const QString &value);
    void follow(const char *source, const char *copy, const char *insertCopy);
    void lookUpProvince(const char *city, const char *province);
    void namesChanged();
    void addressChanged();
    bool checkBirthDate();
    bool checkSex();
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    QComboBox *list(const QString &name, int maxLength, bool upperCase = false);
    QLineEdit *copyOf(const QString &name);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }

    platform::Database &db_;
    QString code_;
    QHash<QString, QWidget *> fields_;
    QLineEdit *natoil_ = nullptr;
    QComboBox *sesso_ = nullptr;
    QLineEdit *nazione_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    bool loading_ = false;
};
