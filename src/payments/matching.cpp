/*
 * Rebuilds the work tables TMPRICH, TMPPAGA and TMPVERS from the stored requests and payments, and
 * reads TMPVERS back. fill() runs the steps in a fixed order, because the payments' query may look
 * into TMPRICH and the final join needs both tables. requests() then returns the rows in the order
 * they were written, while selected() runs nothing and only builds conditions for a caller's own
 * query. Both depend on a fill() done beforehand.
 */
#include "matching.h"

#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/funzioni.h"
#include "shell/money.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace {

// The values and ANRICH columns of the chain's narrowing at the source, in the order they are bound.
std::vector<std::pair<QString, const char *>> sourceFilters(const Matching::Chain &chain)
{
    // matchRequests() writes one placeholder for each pair and fill() binds one value for each,
    // both walking this list, so the two cannot get out of step. An owner "12" with year "2020"
    // gives ARI_CODPER = ? AND ARI_CODGES = ?, bound to "12" and "2020".
    std::vector<std::pair<QString, const char *>> out;
    if (!chain.owner.isEmpty())
        out.push_back({chain.owner, "ARI_CODPER"});
    if (!chain.codcon.isEmpty())
        out.push_back({chain.codcon, "ARI_CODCON"});
    if (!chain.codsup.isEmpty())
        out.push_back({chain.codsup, "ARI_CODSUP"});
    if (!chain.year.isEmpty())
        out.push_back({chain.year, "ARI_CODGES"});
    return out;
}

// A request belongs to a condominium or to a supercondominium, the other code being ''.
QString matchRequests(const Matching::Chain &chain)
{
    // The inner joins drop a request whose person, cause or year is not on file. %1 stands for two
    // columns, supercondominium then condominium, and each case below supplies both and adds the
    // joins they need.
    QString sql = QStringLiteral(
        "INSERT INTO TMPRICH (ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR, ARI_DTSCAD,"
        " ARI_IMPORTO, ARI_CODINT, APE_CODPER)"
        " SELECT %1, ANGEST.AGE_CODGES, ANCAUS.ACA_CODCAU, ANCAUS.ACA_CODCAU1, ANCAUS.ACA_DESCR, ANRICH.ARI_DTSCAD,"
        " ANRICH.ARI_IMPORTO, ANRICH.ARI_CODINT, ANRICH.ARI_CODPER"
        " FROM ANRICH JOIN ANPERS ON ANPERS.APE_CODPER = ANRICH.ARI_CODPER"
        " JOIN ANCAUS ON ANCAUS.ACA_CODCAU = ANRICH.ARI_CODCAU"
        " JOIN ANGEST ON ANGEST.AGE_CODGES = ANRICH.ARI_CODGES");
    QStringList where;
    switch (chain.groups) {
    // The condominium wins: a request whose two codes are both found gets '' as supercondominium.
    // Left joins keep requests that have only one of them, and the condition drops those with
    // neither.
    case Matching::Groups::Both:
        sql = sql.arg(QStringLiteral("CASE WHEN ANCONDO.ACO_CODCON IS NULL THEN ANSUPER.ASU_CODSUP ELSE '' END,"
                                     " IFNULL(ANCONDO.ACO_CODCON, '')"))
              + QStringLiteral(" LEFT JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANRICH.ARI_CODCON"
                               " LEFT JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANRICH.ARI_CODSUP");
        where << QStringLiteral("(ANCONDO.ACO_CODCON IS NOT NULL OR ANSUPER.ASU_CODSUP IS NOT NULL)");
        break;
    case Matching::Groups::Condominiums:
        // The inner join is the filter here: a request without a known condominium finds no
        // partner and falls out.
        sql = sql.arg(QStringLiteral("'', ANCONDO.ACO_CODCON"))
              + QStringLiteral(" JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANRICH.ARI_CODCON");
        break;
    case Matching::Groups::Supercondominiums:
        // The join alone would also take requests of years that are not the supercondominium's
        // own, hence the added condition on the year.
        sql = sql.arg(QStringLiteral("ANSUPER.ASU_CODSUP, ''"))
              + QStringLiteral(" JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANRICH.ARI_CODSUP");
        where << supercondominiumOwnYear(QStringLiteral("ANGEST"));
        break;
    }
    for (const auto &[value, column] : sourceFilters(chain))
        where << QStringLiteral("ANRICH.%1 = ?").arg(QLatin1String(column));
    // A run over all condominiums without filters has no condition at all, so WHERE is written
    // only when there is one.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // In the order the requests were written, whichever index found them: requests equal in every key
    // of the matching's order keep it.
    return sql + QStringLiteral(" ORDER BY ANRICH.rowid");
}

// Payments grouped by cause, unit and person; the last payment date of a group is its latest. A run
// narrowed at the source reads only the payments on the causes of its requests: no other could match.
QString matchPayments(const Matching::Chain &chain)
{
    // The owner is the only bound value, and fill() passes it under the same test. The subquery on
    // TMPRICH has no placeholder, but it needs that table filled already.
    QStringList where;
    if (!chain.owner.isEmpty())
        where << QStringLiteral("ANPAGAM.APA_CODPER = ?");
    if (chain.filtered())
        where << QStringLiteral("ANPAGAM.APA_CODCAU IN (SELECT ACA_CODCAU FROM TMPRICH)");
    // Grouping leaves at most one row per cause, unit and person, so the later join cannot
    // multiply a request: payments of 100 and 50 on one cause become a single row of 150. The join
    // with ANCAUS leaves out payments on unknown causes.
    return QStringLiteral(
               "INSERT INTO TMPPAGA (APA_CODCAU, APA_CODINT, APA_CODPER, SOMMADIAPA_IMPORTO, ULTIMODIAPA_DTPAGA)"
               " SELECT ANPAGAM.APA_CODCAU, ANPAGAM.APA_CODINT, ANPAGAM.APA_CODPER, SUM(ANPAGAM.APA_IMPORTO), %1"
               " FROM ANPAGAM JOIN ANCAUS ON ANCAUS.ACA_CODCAU = ANPAGAM.APA_CODCAU%2"
               " GROUP BY ANPAGAM.APA_CODCAU, ANPAGAM.APA_CODINT, ANPAGAM.APA_CODPER")
        .arg(chain.lastPaid ? QStringLiteral("MAX(ANPAGAM.APA_DTPAGA)") : QStringLiteral("NULL"),
             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
}

// IS NULL gives 0 for a dated request and 1 for an undated one, which puts the undated last.
// fill() and requests() share this text; changing it for one alone would break the match between
// written and read order.
const QString kMatchOrder = QStringLiteral(
    " ORDER BY ARI_DTSCAD IS NULL, ARI_DTSCAD, AGE_CODGES, ACA_CODCAU, ARI_CODINT, ASU_CODSUP, ACO_CODCON");

QDate matchDate(const QVariant &value)
{
    // Only the first ten characters count, so "2024-03-05 00:00:00" reads as 5 March 2024. A text
    // that is no ISO date gives an invalid date.
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

}  // namespace

namespace Matching {

void fill(platform::Database &db, const QString &owner, bool lire)
{
    // The values follow the order of Chain's fields, so a field added in the middle of the struct
    // shifts them.
    fill(db, Chain{owner, Groups::Both, true, lire, {}, {}, {}});
}

void fill(platform::Database &db, const Chain &chain)
{
    platform::Params requestValues;
    for (const auto &filter : sourceFilters(chain))
        requestValues << filter.first;
    const platform::Params owner =
        chain.owner.isEmpty() ? platform::Params() : platform::Params{chain.owner};
    const bool lire = chain.lire;
    // One transaction covers emptying and refilling all three tables, so other connections do not
    // see requests of one run beside payments of another.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPRICH"));
    db.exec(matchRequests(chain), requestValues);
    db.exec(QStringLiteral("DELETE FROM TMPPAGA"));
    db.exec(matchPayments(chain), owner);

    db.exec(QStringLiteral("DELETE FROM TMPVERS"));
    // Both inserts below list their values in this order. CONFERMATO and V are not among the
    // columns, so a fresh fill carries over no confirmation made earlier.
    const QString columns = QStringLiteral(
        "ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR, ARI_DTSCAD, ARI_IMPORTO,"
        " ARI_CODINT, APE_CODPER, APA_IMPORTO, DOVUTO, APA_DTPAGA");
    // The left join keeps a request nobody has paid on, with PAID 0 and LASTPAID null. The lire
    // branch reads these columns by position: 0 to 9 are the request, 10 is PAID and 11 LASTPAID.
    const QString select = QStringLiteral(
        "SELECT ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR, ARI_DTSCAD,"
        " ARI_IMPORTO, ARI_CODINT, APE_CODPER, IFNULL(SOMMADIAPA_IMPORTO, 0) AS PAID, ULTIMODIAPA_DTPAGA AS LASTPAID"
        " FROM TMPRICH LEFT JOIN TMPPAGA ON TMPPAGA.APA_CODINT = TMPRICH.ARI_CODINT"
        " AND TMPPAGA.APA_CODCAU = TMPRICH.ACA_CODCAU AND TMPPAGA.APA_CODPER = TMPRICH.APE_CODPER")
        + kMatchOrder + QStringLiteral(", TMPRICH.rowid");
    // A null amount counts as 0 in what is due, so 30 paid on it gives -30, a credit.
    if (!lire) {
        // Euro as stored: still due is not rounded.
        db.exec(QStringLiteral("INSERT INTO TMPVERS (") + columns
                + QStringLiteral(") SELECT ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR,"
                                 " ARI_DTSCAD, ARI_IMPORTO, ARI_CODINT, APE_CODPER, PAID, IFNULL(ARI_IMPORTO, 0) - PAID,"
                                 " LASTPAID FROM (")
                + select + QStringLiteral(")"));
        tx.commit();
        return;
    }
    // Whole lire are rounded half to even, which SQL does not offer: the rows go through here.
    const QString insert = QStringLiteral("INSERT INTO TMPVERS (") + columns
                           + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto rows = db.rows(select);
    for (const QVariantList &row : rows) {
        QVariantList values = row.mid(0, 10);
        // Asked and paid are converted separately and then subtracted, so the three figures of a
        // row agree. With 100 euro asked and 50 paid, 193627 less 96814 leaves 96813, whereas
        // converting the remaining 50 would give 96814.
        const double asked = EuroInLire(row[7].toDouble());
        const double paid = EuroInLire(row[10].toDouble());
        values[7] = asked;
        values << paid << asked - paid << row[11];
        db.exec(insert, values);
    }
    tx.commit();
}

void clear(platform::Database &db)
{
    // No transaction is opened here; Payment::post() calls this inside its own, so the tables
    // empty together with the posting.
    for (const char *table : {"TMPRICH", "TMPPAGA", "TMPVERS"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

bool settled(double owed)
{
    // This limit is wider than the one in selected(): a cent owed is settled here, yet a print of
    // owed rows keeps it.
    return money::compare(std::fabs(owed), 0.02) <= 0;
}

// Values are appended in the order of their placeholders, so a caller must already have added
// those for placeholders standing earlier in its query, and adds later ones afterwards.
QString selected(const Selection &selection, QVariantList &params)
{
    // Any other value of groups, Both included, makes a given group compare with the condominium
    // column.
    const bool super = selection.groups == Groups::Supercondominiums;
    // Rounded to cents, half to even: 0,005 either way is still nothing owed.
    QString sql = selection.kept == Kept::Owed ? QStringLiteral("ABS(TMPVERS.DOVUTO) > 0.005")
                                               : QStringLiteral("IFNULL(TMPVERS.CONFERMATO, 0) = 0");
    if (super)
        sql += QStringLiteral(" AND ") + supercondominiumOwnYear(QStringLiteral("ANGEST"));
    // With only one of the dates given there is no date filter. substr drops the time, so
    // "2024-03-31 00:00:00" still falls within a range ending on 31 March; requests without a due
    // date fall outside any range.
    if (selection.from.isValid() && selection.to.isValid()) {
        sql += QStringLiteral(" AND substr(TMPVERS.ARI_DTSCAD, 1, 10) BETWEEN ? AND ?");
        params << selection.from.toString(Qt::ISODate) << selection.to.toString(Qt::ISODate);
    }
    if (!selection.group.isEmpty()) {
        sql += super ? QStringLiteral(" AND TMPVERS.ASU_CODSUP = ?") : QStringLiteral(" AND TMPVERS.ACO_CODCON = ?");
        params << selection.group;
    }
    if (!selection.year.isEmpty()) {
        sql += QStringLiteral(" AND TMPVERS.AGE_CODGES = ?");
        params << selection.year;
    }
    return sql;
}

std::vector<Request> requests(platform::Database &db, const Scope &scope)
{
    // The condition 1 = 1 lets each filter below start with AND. The loop reads columns by
    // position, so a column put in the middle of this list moves the indexes after it.
    QString sql = QStringLiteral(
        "SELECT ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR, ARI_DTSCAD, ARI_IMPORTO,"
        " ARI_CODINT, APA_IMPORTO, DOVUTO, APA_DTPAGA, CONFERMATO, rowid, V FROM TMPVERS WHERE 1 = 1");
    platform::Params params;
    if (!scope.unit.isEmpty()) {
        sql += QStringLiteral(" AND ARI_CODINT = ?");
        params << scope.unit;
    }
    if (!scope.year.isEmpty()) {
        sql += QStringLiteral(" AND AGE_CODGES = ?");
        params << scope.year;
    }
    if (scope.from.isValid() && scope.to.isValid()) {
        sql += QStringLiteral(" AND substr(ARI_DTSCAD, 1, 10) BETWEEN ? AND ?");
        params << scope.from.toString(Qt::ISODate) << scope.to.toString(Qt::ISODate);
    }
    // Rows equal in every key come in the order they were written.
    sql += kMatchOrder + QStringLiteral(", rowid");

    std::vector<Request> out;
    auto q = db.query(sql, params);
    while (q.next()) {
        // A settled row is left before its texts are read.
        const double owed = q.real(10);
        if (scope.openOnly && settled(owed))
            continue;
        Request r;
        r.codsup = q.text(0);
        r.codcon = q.text(1);
        r.codges = q.text(2);
        r.codcau = q.text(3);
        r.codcau1 = q.text(4);
        r.descr = q.text(5);
        r.due = matchDate(q.value(6));
        r.asked = q.real(7);
        r.unit = q.text(8);
        r.paid = q.real(9);
        r.owed = owed;
        r.lastPaid = matchDate(q.value(11));
        r.confirmed = q.real(12);
        // Payment::confirm() and distribute() update the row by this rowid, so it holds only until
        // the next fill().
        r.id = q.integer(13);
        r.covered = q.text(14) == QLatin1String("V");
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace Matching
