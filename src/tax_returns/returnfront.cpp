/*
 * Builds one SELECT for the return's front page and uses it twice: count wraps it to see whether
 * the agent is found, and setQuery stores it as QST770SX. Sharing the text keeps the count and the
 * printed rows in agreement.
 */
#include "returnfront.h"

#include "platform/database.h"

namespace ReturnFront {

namespace {

// The agent's columns take the field name less its table's prefix; the administrator's keep theirs. A
// supercondominium has no fiscal domicile: its four columns are empty texts.
QString frontPageSql(bool super)
{
    const QString p = super ? QStringLiteral("ASU_") : QStringLiteral("ACO_");
    const QString table = super ? QStringLiteral("ANSUPER") : QStringLiteral("ANCONDO");
    QString sql = QStringLiteral("SELECT ");
    for (const char *field : {"DESCR1", "CODFISC", "CITTA", "PROV", "DESCR2", "CAP"})
        sql += QStringLiteral("%1.%2%3 AS %3, ").arg(table, p, QLatin1String(field));
    // These come through the left join and are Null when the agent has no administrator.
    for (const char *field : {"AFO_CODFISC", "AFO_COGNOME", "AFO_NOME", "AFO_SESSO", "AFO_NATOIL", "AFO_NATOA",
                              "AFO_NATOPR", "AFO_CITTA", "AFO_PROV", "AFO_CAP", "AFO_INDIRIZA", "AFO_TEL1"})
        sql += QStringLiteral("ANFORN.%1, ").arg(QLatin1String(field));
    const char *domicile[] = {"CITTADF", "DESCRDF", "CAPDF", "PROVDF"};
    for (int i = 0; i < 4; ++i) {
        const QString column = QLatin1String(domicile[i]);
        // Both kinds must yield the same four column names, since one template reads either.
        sql += super ? QStringLiteral("'' AS %1").arg(column) : QStringLiteral("ANCONDO.ACO_%1 AS %1").arg(column);
        sql += i < 3 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    // For a condominium this joins on ANCONDO.ACO_CODAMM and filters on ANCONDO.ACO_CODCON; the
    // code itself is bound by the callers.
    sql += QStringLiteral("FROM %1 LEFT JOIN ANFORN ON %1.%2CODAMM = ANFORN.AFO_CODFOR WHERE %1.%3 = ?")
               .arg(table, p, super ? QStringLiteral("ASU_CODSUP") : QStringLiteral("ACO_CODCON"));
    return sql;
}

}  // namespace

int count(platform::Database &db, bool super, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(frontPageSql(super)), {code}, 0).toInt();
}

void setQuery(platform::Database &db, bool super, const QString &code)
{
    db.setNamedQuery(QStringLiteral("QST770SX"), frontPageSql(super), {code});
}

}  // namespace ReturnFront
