#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

struct SearchButton;

// The data work on one person's row, shared by the owners (ANPERS) and the suppliers (ANFORN): the
// two tables name their common fields alike but for the prefix ("APE_", "AFO_"). A record is a map
// from upper-case field name to value: texts (an empty text stands for Null) and the birth date
// <prefix>NATOIL as a QDate (null when not given).
class PersonRecord {
public:
    // `fields` are those the record window edits, the code excluded. Names are the program's own.
    PersonRecord(QString table, QString prefix, QString codeField, int codeWidth, QStringList fields);

    const QStringList &fields() const { return fields_; }

    QString nextCode(platform::Database &db) const;
    // A person with this surname and name already exists (letter case aside; an empty name matches
    // a person without one).
    bool nameExists(platform::Database &db, const QString &surname, const QString &name) const;
    // The person's row, or an empty map when there is none.
    QVariantMap load(platform::Database &db, const QString &code) const;
    // Writes the person: inserting, under a new code put into the record; modifying, over the row
    // whose code the record holds. First offers the cities, titles and (when asked) phone labels to
    // their tables; all of it in one transaction. Texts are cut to their columns' widths. Returns
    // the code.
    QString save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels) const;

private:
    QString field(const char *suffix) const { return prefix_ + QLatin1String(suffix); }

    QString table_;
    QString prefix_;
    QString codeField_;
    int codeWidth_;
    QStringList fields_;
    QString birthDate_;
};

// The nine search prints of a person list, in button order, over the fields named with `prefix`:
// the names button searches `names`, the fiscal-code button `fiscal`.
std::vector<SearchButton> personSearches(const QString &prefix, const QStringList &names, const QStringList &fiscal);
