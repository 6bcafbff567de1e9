#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

// A search button of a list window: the fields whose joined text is searched, the fields printed
// after CAMPO (the joined text) and the title of the print's window.
struct SearchButton {
    QString caption;
    QString tip;
    QStringList group;
    QStringList outputs;
    QString title;
};

// The search prints of the owners' and suppliers' lists: the typed text is looked for anywhere in
// the group's fields, trimmed and joined with single blanks, and the rows found are printed by a
// template through a stored query.
namespace SearchPrint {

// "SELECT <joined> AS CAMPO, <outputs> FROM <table> WHERE likeCondition(<joined>)": the one
// parameter is the pattern. Table and field names are the program's own.
QString statement(const QString &table, const SearchButton &button);
// The SQL expression of the fields' trimmed values joined with single blanks; an empty (Null)
// field adds nothing but its blank. Field names are the program's own.
QString joined(const QStringList &fields);
// The bound pattern for a typed text: the text anywhere, its wildcards taken literally.
QString pattern(const QString &text);

// Sets the stored query `queryName` to the search for `text`; false, with the stored query left
// as it was, when no row matches.
bool prepare(platform::Database &db, const QString &queryName, const QString &table,
             const SearchButton &button, const QString &text);

}  // namespace SearchPrint
