#pragma once

#include "forms/recordwindow.h"

#include "platform/database.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the record windows of an owner and of a supplier have in common: their fields share names
// but for the prefix ("APE_", "AFO_"), the first address is copied read-only onto the addresses
// page and, while inserting, onto the second address, a typed city brings its province, and the
// birth date and the sex are checked alike.
class PersonWindow : public RecordWindow {
    Q_OBJECT

public:
    bool mod_tel = false;  // a key was typed into a phone-label field

    // A field by its upper-case field name (APE_COGNOME ...); the read-only copies of the first
    // address on the addresses page are named after their field with "_ind1".
    QWidget *field(const QString &name) const;

protected:
    // `code` names the row to modify (ignored when inserting); `fields` are the record's fields, the
    // code `codeField` excluded.
    PersonWindow(RecordWindowParams params, platform::Database &db, bool insert, const QString &code,
                 const QString &prefix, const QString &codeField, const QStringList &fields, QWidget *parent);

    using Loader = QVariantMap (*)(platform::Database &, const QString &);
    using NameCheck = bool (*)(platform::Database &, const QString &, const QString &);
    using Writer = QString (*)(platform::Database &, QVariantMap &, bool, bool);

    // The caption, and the names for prints that follow the surname and the name.
    virtual void namesChanged() = 0;

    static QLabel *addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int column = 0,
                          int span = 1);
    QLineEdit *line(const QString &name, int maxLength, bool upperCase = false);
    QComboBox *list(const QString &name, int maxLength, bool upperCase = false);
    QLineEdit *copyOf(const QString &name);
    template <class W> W *add(W *widget) { fields_.insert(widget->objectName().toUpper(), widget); return widget; }
    // The code and the address joined from street and number: kept in the row but not shown.
    void addHiddenFields();
    QLineEdit *addBirthDate();
    QPlainTextEdit *addNote();
    // The phones page's layout with the headings of its two columns of numbers and labels.
    static QGridLayout *phonesGrid(QWidget *page);
    // The labels of the e-mail addresses (DT7 to DT10): kept with the row but not shown.
    void addHiddenMailLabels();
    // "Indirizzo 1" of the addresses page: the names for prints and the copies of the first address.
    QGroupBox *firstAddressGroup(QWidget *page, int namesWidth);

    // The cities, titles, phone labels and sexes of the list fields.
    void fillCommonLists();
    static void fillList(QComboBox *combo, const QStringList &items);
    void onText(const QString &fieldName, const std::function<void()> &slot);
    void connectCommonSteps();

    // The end of the construction: an empty birth date when inserting, else the stored row.
    void showStored(Loader loadRow);
    void load(const QVariantMap &record);
    QVariantMap gather() const;
    // Empties every field for a new row, no step following.
    void clearFields();

    QString text(const char *fieldName) const { return text(QLatin1String(fieldName)); }
    QString text(const QString &fieldName) const;
    void set(const char *fieldName, const QString &value) { set(QLatin1String(fieldName), value); }
    void set(const QString &fieldName, const QString &value);
    // `copy` always, `insertCopy` while inserting, take the text of `source`; an empty name is none.
    void follow(const QString &source, const QString &copy, const QString &insertCopy);
    void lookUpProvince(const QString &city, const QString &province);
    void addressChanged();
    bool checkBirthDate();
    // The sex typed: M, F or nothing; anything else is refused and the box given back selected.
    bool checkSex();

    // The checks and the write shared by both saves, after each window's own checks: a name already
    // there is inserted only on the user's word; the phone labels are offered when asked for.
    QString confirmAndWrite(NameCheck nameExists, Writer write);

    platform::Database &db_;
    QString code_;
    QLineEdit *natoil_ = nullptr;
    QComboBox *sesso_ = nullptr;
    QLineEdit *nazione_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    bool loading_ = false;

private:
    QString name(const char *suffix) const { return prefix_ + QLatin1String(suffix); }
    QString widgetName(const char *suffix) const { return name(suffix).toLower(); }

    QString prefix_;
    QString codeField_;
    const QStringList &recordFields_;
    QHash<QString, QWidget *> fields_;
};
