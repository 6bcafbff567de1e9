/*
 * Builds the Quadro AC schedule in two stages. select sums the year's invoices by supplier and
 * keeps the result in memory; fill later lays that selection out through scheduleRows and replaces
 * the content of TMP770AC. The threshold is applied in the layout, not in the query, so a
 * selection with suppliers can still give no rows. The column arrays below fix one order shared by
 * the query, the row layout and the insert, and must change together with them.
 */
#include "purchases.h"

#include "amounttext.h"
#include "tax_forms/invoicetotal.h"

#include "platform/database.h"
#include "shell/funzioni.h"
#include "shell/money.h"

#include <QDate>

#include <iterator>

namespace Purchases {

namespace {

// The first name is filled with the administrator's tax code and the second with the agent's own;
// select reads the query's columns by position in this order.
const char *const kAgentColumns[] = {"CODFISC", "CCODFISC", "DESCR1", "DESCR2", "CITTA", "PROV", "CODCOM",
                                     "TU", "IP", "SEZURB", "FOGLIO", "PARTIC1", "PARTIC2", "SUBALT"};
// Same order as the values array in scheduleRows: AFO_COGNOME and AFO_NOME receive the tax-form
// names cfisc and nfisc.
const char *const kSlotColumns[] = {"AFO_CODFISC", "AFO_COGNOME", "AFO_NOME", "AFO_SESSO", "AFO_NATOIL",  "AFO_NATOA",
                                    "AFO_NATOPR",  "AFO_CITTA",   "AFO_PROV", "AFO_INDIRIZA", "SAMO_TOTFAT"};
constexpr int kAgentCount = int(std::size(kAgentColumns));
// A row has 14 agent values and 5 slots of 11, so 14 + 55 = 69 values.
constexpr int kSlotCount = int(std::size(kSlotColumns));

QString purchasesSql(bool super)
{
    const QString agentTable = super ? QStringLiteral("ANSUPER") : QStringLiteral("ANCONDO");
    const QString p = super ? QStringLiteral("ASU_") : QStringLiteral("ACO_");
    const QString key = super ? QStringLiteral("ASU_CODSUP") : QStringLiteral("ACO_CODCON");
    const QString movementKey = super ? QStringLiteral("AMO_CODSUP") : QStringLiteral("AMO_CODCON");

    QString grouped = QStringLiteral("ANFORN_1.AFO_CODFISC");
    // Starts at 1 because the administrator's code already stands first. CCODFISC exists only in
    // the work table: for a condominium its source is A.ACO_CODFISC.
    for (int i = 1; i < kAgentCount; ++i) {
        const QString column = QLatin1String(kAgentColumns[i]);
        grouped += QStringLiteral(", A.%1%2").arg(p, i == 1 ? QStringLiteral("CODFISC") : column);
    }
    for (const char *field : {"AFO_CODFISC", "AFO_CFISC", "AFO_NFISC", "AFO_SESSO", "AFO_NATOIL", "AFO_NATOA",
                              "AFO_NATOPR", "AFO_CITTA", "AFO_PROV", "AFO_INDIRIZA"})
        grouped += QStringLiteral(", F.%1").arg(QLatin1String(field));

    // The same list serves SELECT and GROUP BY, so the agent's columns repeat on each supplier's
    // row. The left join keeps an agent without an administrator. The third bound value is 1 up to
    // 2006 and lets in the suppliers subject to withholding; from 2007 it is 0 and that branch
    // matches nothing.
    return QStringLiteral("SELECT %1, SUM(%2) AS SommaDiAMO_TOTFAT "
                          "FROM ANMOVIME M "
                          "JOIN ANFORN F ON F.AFO_CODFOR = M.AMO_CODFOR "
                          "JOIN %3 A ON A.%4 = M.%5 "
                          "LEFT JOIN ANFORN ANFORN_1 ON A.%6CODAMM = ANFORN_1.AFO_CODFOR "
                          "WHERE A.%4 = ? AND CAST(strftime('%Y', M.AMO_DDFATT) AS INTEGER) = ? "
                          "AND M.AMO_CONTO <> '$' "
                          "AND ((F.AFO_ELENCOF = 'SI' AND F.AFO_PROF = 'NO' AND F.AFO_TIPFAT = 'NO') "
                          "OR (? = 1 AND F.AFO_ELENCOF = 'NO' AND F.AFO_PROF = 'NO' AND F.AFO_TIPFAT = 'SI')) "
                          "GROUP BY %1 "
                          "ORDER BY F.AFO_CFISC, F.AFO_NFISC")
        .arg(grouped, tax_forms::invoiceTotalSql(QStringLiteral("M")), agentTable, key, movementKey, p);
}

}  // namespace

Selection select(platform::Database &db, bool super, const QString &code, int year)
{
    Selection out;
    platform::Query q = db.query(purchasesSql(super),
                                 {code, year, year <= kLastYearWithWithholdingSuppliers ? 1 : 0});
    while (q.next()) {
        // The query's agent columns: the administrator's tax code, then the agent's fields in the
        // order CCODFISC, DESCR1, DESCR2, ... as kAgentColumns names them.
        if (out.agent.values.isEmpty())
            for (int i = 0; i < kAgentCount; ++i)
                out.agent.values << q.text(i);
        // Supplier fields follow the 14 agent columns: positions 14 to 23 are the ten texts and 24
        // is the sum.
        int c = kAgentCount;
        Supplier s;
        for (QString *field : {&s.codfisc, &s.cfisc, &s.nfisc, &s.sesso, &s.natoil, &s.natoa, &s.natopr, &s.citta,
                               &s.prov, &s.indiriza})
            *field = q.text(c++);
        s.total = q.real(c);
        out.suppliers.push_back(s);
    }
    return out;
}

QStringList columnNames()
{
    QStringList names;
    for (const char *column : kAgentColumns)
        names << QLatin1String(column);
    for (int slot = 1; slot <= kSlotsPerRow; ++slot)
        for (const char *column : kSlotColumns)
            names << QLatin1String(column) + QString::number(slot);
    return names;
}

std::vector<QStringList> scheduleRows(const Selection &selection)
{
    std::vector<QStringList> rows;
    QStringList row;
    int slot = 0;
    const auto startRow = [&] {
        // Unused slots must hold empty texts, so the row gets its full width before any supplier
        // is placed.
        row = selection.agent.values;
        for (int i = 0; i < kSlotsPerRow * kSlotCount; ++i)
            row << QString(QLatin1String(""));
        slot = 0;
    };
    for (const Supplier &s : selection.suppliers) {
        // A total of 25822 cents is skipped and one of 25823 is kept.
        if (money::cents(s.total) < kThresholdCents)
            continue;
        if (slot == 0)
            startRow();
        const QString values[] = {s.codfisc, s.cfisc, s.nfisc, s.sesso, birthDateText(s.natoil), s.natoa,
                                  s.natopr, s.citta, s.prov, s.indiriza, tax_returns::truncatedEuroText(s.total)};
        // For the second supplier slot is 1, so its fields start at 14 + 11 = 25; the fifth one's
        // last field lands at 14 + 44 + 10 = 68, the end of the row.
        for (int i = 0; i < kSlotCount; ++i)
            row[kAgentCount + slot * kSlotCount + i] = values[i];
        // A full row is stored at once, and the next supplier that reaches the threshold starts a
        // new one. Seven such suppliers give a row of five and a row of two, the latter stored
        // after the loop.
        if (++slot == kSlotsPerRow) {
            rows.push_back(row);
            slot = 0;
        }
    }
    if (slot > 0)
        rows.push_back(row);
    return rows;
}

void fill(platform::Database &db, const Selection &selection)
{
    const QStringList names = columnNames();
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // Plain bound values: a total of eleven characters or a long registry text is stored whole.
    const QString insert =
        QStringLiteral("INSERT INTO TMP770AC (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(QLatin1Char(',')));
    // Emptying and refilling share one commit, so the old rows are not given up without the new
    // ones.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMP770AC"));
    for (const QStringList &row : scheduleRows(selection)) {
        platform::Params params;
        for (const QString &value : row)
            params << QVariant(value.isNull() ? QString(QLatin1String("")) : value);
        db.exec(insert, params);
    }
    tx.commit();
}

QString birthDateText(const QString &isoDate)
{
    // The first ten characters drop any time part. An empty or unreadable date is invalid and
    // gives an empty text.
    const QDate date = QDate::fromString(isoDate.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd MM yyyy")) : QString(QLatin1String(""));
}

}  // namespace Purchases
