/*
 * Stores a movement row and, through record, also adds its amount to the chart totals kept by
 * Posting. insert writes the row alone and leaves those totals as they were.
 */
#include "movements.h"

#include "schema/rowwriter.h"
#include "shell/funzioni.h"

#include <optional>

namespace Movements {

QString storedNumber(const QString &number) { return AllineaDestra(number.trimmed(), 7); }

void insert(platform::Database &db, const QVariantMap &fields)
{
    // The code is passed apart as the key, so it is taken out of this copy and does not appear
    // again among the columns to write.
    QVariantMap row = fields;
    const QString code = row.take(QStringLiteral("AMO_CODMOV")).toString();
    rowwriter::write(db, QStringLiteral("ANMOVIME"), QStringLiteral("AMO_CODMOV"), code, row.keys(), row, true);
}

void record(platform::Database &db, const QVariantMap &fields)
{
    // As a posting: its own transaction only when the caller has none.
    std::optional<platform::Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db, platform::Transaction::Mode::Immediate);
    insert(db, fields);
    Posting::post(db, fields.value(QStringLiteral("AMO_CODGES")).toString(),
                  fields.value(QStringLiteral("AMO_CONTO")).toString(),
                  fields.value(QStringLiteral("AMO_SOTTO")).toString(),
                  fields.value(QStringLiteral("AMO_IMPORTO")).toDouble(),
                  Posting::sideOf(fields.value(QStringLiteral("AMO_DAAV")).toString()));
    if (tx)
        tx->commit();
}

}  // namespace Movements
