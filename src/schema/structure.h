#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The one declaration of the database structure: every table, column, index and the upgrade step
// that brought each in. A new database and the upgrade of an older one are both derived from it.
namespace schema {

enum class ColType { Text, Memo, Int16, Long, Double, Date, Bool };

struct Column {
    QString name;
    ColType type = ColType::Text;
    int width = 0;           // characters, for Text
    QString defaultSql;      // SQL literal, or empty for no default (Null)
    int addedBy = 0;         // upgrade step that added the column; 0 = in the base structure
    int changedBy = 0;       // upgrade step that changed its type (0 = never)
    ColType oldType = ColType::Text;  // type before changedBy
    int oldWidth = 0;

    QString sqlType(bool before = false) const;   // declared type, e.g. "TEXT(35)"
    QString definition(bool before = false) const; // name, type, collation, default
};

struct Index {
    QString name;
    bool unique = false;
    QStringList columns;
    int addedBy = 0;
};

enum class TableKind {
    Permanent,     // in the main file, or in the linked second file when there is one
    KeptLinked,    // work table read in a later run: in the file, beside the permanent tables
    KeptMain,      // work table read in a later run: always in the main file
    MainSettings,  // own settings of the main file (the linked file's path)
    Work,          // TEMP table of each connection, created at every open
};

struct Table {
    QString name;
    TableKind kind = TableKind::Permanent;
    int createdBy = 0;  // upgrade step that created the table; 0 = in the base structure
    std::vector<Column> columns;  // in declaration order
    std::vector<Index> indexes;

    bool inFile() const { return kind != TableKind::Work; }
    const Column *column(const QString &name) const;
    // The columns a table has after the given step (0 = base structure), in their physical order:
    // a file table has its creation columns first and then those each later step appended.
    std::vector<const Column *> columnsAt(int step) const;
};

constexpr int kLastStep = 45;

const std::vector<Table> &tables();
const Table *table(const QString &name);

// The short title of each upgrade step (1..kLastStep), shown when the step changed something.
QString stepTitle(int step);

// Alias under which the linked second file is attached.
inline QString linkedAlias() { return QStringLiteral("collegato"); }

}  // namespace schema
