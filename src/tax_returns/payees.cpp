#include "payees.h"

#include <QDate>

namespace tax_returns {

namespace {

// The payee's fields, in the order of the stored query's columns.
const char *const kPayeeFields[] = {"AFO_CODFOR", "AFO_CODFISC", "AFO_CFISC", "AFO_NFISC", "AFO_SESSO", "AFO_NATOIL",
                                    "AFO_NATOA",  "AFO_NATOPR",  "AFO_CITTA", "AFO_PROV",  "AFO_INDIRIZA"};

QString payeeColumns()
{
    QString out;
    for (const char *f : kPayeeFields)
        out += QStringLiteral("ANFORN.%1 AS %1, ").arg(QLatin1String(f));
    return out;
}

QString payeeGrouping()
{
    QStringList out;
    for (const char *f : kPayeeFields)
        out << QStringLiteral("ANFORN.") + QLatin1String(f);
    return out.join(QStringLiteral(", "));
}

// COMPENSO adds the two parts invoice by invoice: a line with either part Null adds nothing to it.
const QString kSums = QStringLiteral(
    "SUM(ANMOVIME.AMO_SPESPA + ANMOVIME.AMO_IMPONIB) AS COMPENSO, SUM(ANMOVIME.AMO_SPESPA) AS SommaDiAMO_SPESPA, "
    "SUM(ANMOVIME.AMO_IMPONIB) AS SommaDiAMO_IMPONIB, SUM(ANMOVIME.AMO_RITE) AS SommaDiAMO_RITE, ");

// Ties of the tax-form names keep the supplier's code order, so that a print is the same each time.
const QString kPayeeOrder = QStringLiteral(" ORDER BY ANFORN.AFO_CFISC, ANFORN.AFO_NFISC, ANFORN.AFO_CODFOR");

}  // namespace

platform::Database::NamedQuery payeesQuery(const ReturnKey &key)
{
    const PaidInvoices rule(key);
    const QString sql = QStringLiteral("SELECT %1 AS CODFISC, ").arg(rule.agentField(QStringLiteral("CODFISC")))
                        + payeeColumns() + QStringLiteral("TBCAUSALI.TBC_CODNUM AS TBC_CODNUM, ") + kSums
                        + QStringLiteral("ANFORN.AFO_CODICE AS COD") + rule.fromWhere()
                        + QStringLiteral(" GROUP BY %1, %2, TBCAUSALI.TBC_CODNUM, ANFORN.AFO_CODICE")
                              .arg(rule.agentField(QStringLiteral("CODFISC")), payeeGrouping())
                        + kPayeeOrder;
    return {sql, rule.params()};
}

platform::Database::NamedQuery ssScheduleQuery(const ReturnKey &key)
{
    const PaidInvoices rule(key);
    const QString codfisc = rule.agentField(QStringLiteral("CODFISC"));
    // Grouped, so that a year without payments gives no row rather than one of Nulls.
    const QString sql = QStringLiteral("SELECT %1 AS CODFISC, SUM(ANMOVIME.AMO_RITE) AS SommaDiAMO_RITE").arg(codfisc)
                        + rule.fromWhere() + QStringLiteral(" GROUP BY %1").arg(codfisc);
    return {sql, rule.params()};
}

platform::Database::NamedQuery cuQuery(const ReturnKey &key, const QDate &today)
{
    const PaidInvoices rule(key);
    const auto agent = [&](const char *name) { return rule.agentField(QLatin1String(name)); };
    const QString prefix = key.super ? QStringLiteral("ASU_") : QStringLiteral("ACO_");
    // The agent's name: its two lines joined by a blank, or the one that is there.
    const QString name = QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN COALESCE(%2, '')"
                                        " WHEN COALESCE(%2, '') = '' THEN %1 ELSE %1 || ' ' || %2 END")
                             .arg(agent("DESCR1"), agent("DESCR2"));
    QString agentColumns;
    QStringList agentGrouping;
    for (const char *f : {"CITTA", "CAP", "PROV", "DESCR2"}) {
        agentColumns += QStringLiteral("%1 AS %2%3, ").arg(agent(f), prefix, QLatin1String(f));
        agentGrouping << agent(f);
    }
    // The other kind's four columns, empty, so that one template reads the condominium's and the
    // supercondominium's certifications alike.
    for (const char *f : {"CITTA", "CAP", "PROV", "DESCR2"})
        agentColumns += QStringLiteral("NULL AS %1%2, ").arg(key.super ? QStringLiteral("ACO_") : QStringLiteral("ASU_"),
                                                            QLatin1String(f));
    const QString sql =
        QStringLiteral("SELECT %1 AS CODFISC, ").arg(agent("CODFISC")) + payeeColumns()
        + QStringLiteral("TBCAUSALI.TBC_CODNUM AS TBC_CODNUM, ") + kSums
        + QStringLiteral("ANFORN.AFO_CODICE AS COD, %1 AS NOME, %2 AS COMUNE, ? AS ANNO, ").arg(name, agent("CODCOM"))
        + agentColumns
        + QStringLiteral("ANFORN_1.AFO_TEL1 AS AFO_TEL1, ANFORN_1.AFO_TEL7 AS AFO_TEL7, ? AS DATA")
        + rule.fromWhere().replace(
              QStringLiteral(" WHERE "),
              QStringLiteral(" LEFT JOIN ANFORN AS ANFORN_1 ON ANFORN_1.AFO_CODFOR = %1 WHERE ").arg(agent("CODAMM")))
        + QStringLiteral(" GROUP BY %1, %2, TBCAUSALI.TBC_CODNUM, ANFORN.AFO_CODICE, %3, %4, %5,"
                         " ANFORN_1.AFO_TEL1, ANFORN_1.AFO_TEL7")
              .arg(agent("CODFISC"), payeeGrouping(), agent("DESCR1"), agent("CODCOM"),
                   agentGrouping.join(QStringLiteral(", ")))
        + kPayeeOrder;
    platform::Params params{QString::number(key.year), today.toString(QStringLiteral("dd/MM/yyyy"))};
    params += rule.params();
    return {sql, params};
}

int rowCount(platform::Database &db, const platform::Database::NamedQuery &query)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + query.sql + QLatin1Char(')'), query.params, 0).toInt();
}

void storeQuery(platform::Database &db, const QString &name, const platform::Database::NamedQuery &query)
{
    db.setNamedQuery(name, query.sql, query.params);
}

}  // namespace tax_returns
