/*
 * Deletes the rows holding a code once every dependent table has been probed, all inside one
 * transaction.
 */
#include "deletion.h"

std::optional<Refusal> deleteUnlessReferenced(platform::Database &db, const QString &table,
                                              const QString &codeField, const QString &code,
                                              const std::vector<DependentProbe> &probes)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (const DependentProbe &probe : probes) {
        const QVariant found = db.scalar(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(probe.table, probe.field), {code});
        // SELECT 1 yields null only when no row matches. Returning here skips the commit, and
        // nothing has been written yet.
        if (!found.isNull())
            return Refusal{probe.message};
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, codeField), {code});
    tx.commit();
    return std::nullopt;
}
