#pragma once

#include "recordwindow.h"

#include "platform/database.h"
#include "platform/msgbox.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The record window of one supplier: base data, phones, fiscal data and the two mailing addresses
// on four pages. The supplier's flags lock one another as they are chosen; while inserting, the
// second address and the names for the tax forms follow the base data.
class frmFORN : public RecordWindow {
    Q_OBJECT

public:
    // `code` names the supplier to modify; ignored when inserting.
    frmFORN(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    bool mod_tel = false;  // a key was typed into a phone-label field

    // A field by its upper-case field name (AFO_COGNOME ...); the read-only copies of the first
    // address on the addresses page are named after their field with "_ind1".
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
    void buildNotePage(QWidget *page);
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
    void professionalRule();
    void withholdingRule();
    bool checkFlag(QComboBox *flag);
    bool checkSex();
    bool checkBirthDate();
    QString stop(const QString &message, platform::Icon icon, int tab, QWidget *focus);
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    QComboBox *list(const QString &name, int maxLength, bool upperCase = false);
    QLineEdit *copyOf(const QString &name);
    QComboBox *flag(const QString &name);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }

    platform::Database &db_;
    QString code_;
    QHash<QString, QWidget *> fields_;
    QLineEdit *cognome_ = nullptr;
    QLineEdit *nazione_ = nullptr;
    QLineEdit *natoil_ = nullptr;
    QComboBox *causale_ = nullptr;
    QComboBox *resitalia_ = nullptr;
    QComboBox *prof_ = nullptr;
    QComboBox *tipfat_ = nullptr;
    QComboBox *elencof_ = nullptr;
    QComboBox *sesso_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    bool loading_ = false;
};
