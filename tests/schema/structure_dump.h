#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

// A readable account of one file schema: per table its columns (name, declared type, default) in
// order, and its indexes with their columns. Two databases with equal dumps have the same structure.
inline QStringList structureDump(platform::Database &db, const QString &schemaName)
{
    QStringList out;
    const QStringList tables = db.tables(schemaName);
    for (const QString &t : tables) {
        platform::Query cols = db.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaName, t));
        while (cols.next())
            out << QStringLiteral("%1.%2 %3 default=%4")
                       .arg(t.toUpper(), cols.value(1).toString(), cols.value(2).toString(),
                            cols.value(4).isNull() ? QStringLiteral("null") : cols.value(4).toString());
        QStringList indexes;
        platform::Query ix = db.query(QStringLiteral("PRAGMA %1.index_list(%2)").arg(schemaName, t));
        while (ix.next()) {
            QStringList ixCols;
            platform::Query ic =
                db.query(QStringLiteral("PRAGMA %1.index_info(%2)").arg(schemaName, ix.value(1).toString()));
            while (ic.next())
                ixCols << ic.value(2).toString();
            indexes << QStringLiteral("%1 index %2%3(%4)")
                           .arg(t.toUpper(), ix.value(2).toInt() ? QStringLiteral("unique ") : QString(),
                                ix.value(1).toString(), ixCols.join(QLatin1Char(',')));
        }
        indexes.sort();
        out << indexes;
    }
    return out;
}

// Every row of every table of a schema, for before/after comparisons.
inline QStringList contentDump(platform::Database &db, const QString &schemaName)
{
    QStringList out;
    for (const QString &t : db.tables(schemaName)) {
        QStringList rows;
        for (const QVariantList &r : db.rows(QStringLiteral("SELECT * FROM %1.%2").arg(schemaName, t))) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}
