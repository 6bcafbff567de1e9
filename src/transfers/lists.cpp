/*
 * Prepares the queries behind two printed lists: the transfers of a year and the landlords or
 * tenants of an owner's units. Both functions work alike: they assemble the SQL from fixed pieces,
 * with the codes as bound parameters, test whether it finds a row, and only then store it under
 * its name with the same parameters. No rows are handed back to the caller; the report runs the
 * stored query itself, so what it prints is read at that moment.
 */
#include "lists.h"

using platform::Database;

namespace {

// Wraps the query as a subselect and stops at the first row, so the whole list isn't fetched just
// for the test. The SQL must therefore be one complete SELECT without a closing semicolon.
bool hasRows(Database &db, const QString &sql, const platform::Params &params)
{
    return !db.rows(QStringLiteral("SELECT 1 FROM (") + sql + QStringLiteral(") LIMIT 1"), params).empty();
}

}  // namespace

namespace TransferLists {

// The inner query has three gaps: the owner's description, the joins that lead to the year, and
// the owner filter. A null date never satisfies BETWEEN, so an owner with neither a purchase nor a
// sale in the year is left out, while one valid date inside it is enough. A supercondominium's
// year is joined through AGE_CODSUP, and its list covers the units of all its condominiums.
std::optional<Refusal> transfers(Database &db, bool supercondominium, const QString &owner, const QString &year)
{
    // The holding is clipped to the year; the days are counted on calendar dates, both ends included.
    const QString inner = QStringLiteral(
        "SELECT %1, ANGEST.AGE_DESCR, ANGEST.AGE_DTINI, ANGEST.AGE_DTFIN, ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, "
        "ANPERS.APE_COGNOME, ANPERS.APE_NOME, "
        "CASE WHEN ANPROP.APR_DTACQ IS NULL OR date(ANPROP.APR_DTACQ) < date(ANGEST.AGE_DTINI) "
        "THEN date(ANGEST.AGE_DTINI) ELSE date(ANPROP.APR_DTACQ) END AS DTACQ, "
        "CASE WHEN ANPROP.APR_DTVEN IS NULL OR date(ANPROP.APR_DTVEN) > date(ANGEST.AGE_DTFIN) "
        "THEN date(ANGEST.AGE_DTFIN) ELSE date(ANPROP.APR_DTVEN) END AS DTVEN, "
        "ANINTER.AIN_CODINT, ANPERS.APE_CODPER, ANCONDO.ACO_CODCON AS ORD_CON, ANINTER.AIN_CODSCA AS ORD_SCA, "
        "ANINTER.AIN_CODINTORD AS ORD_INT, ANPROP.APR_DTACQ AS ORD_ACQ "
        "FROM ANPROP "
        "JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
        "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
        "JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
        "JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANPROP.APR_CODCON %2"
        "WHERE %3 AND ANGEST.AGE_CODGES = ? "
        "AND (date(ANPROP.APR_DTACQ) BETWEEN date(ANGEST.AGE_DTINI) AND date(ANGEST.AGE_DTFIN) "
        "OR date(ANPROP.APR_DTVEN) BETWEEN date(ANGEST.AGE_DTINI) AND date(ANGEST.AGE_DTFIN))");
    // The outer query exists so that the days can be worked out from the clipped dates. In a
    // non-leap calendar year, an owner without a purchase date who sold on 31 March holds from 1
    // January, a difference of 89 days, and the added 1 makes it 90. The order uses the recorded
    // purchase date, not the clipped one.
    const QString sql =
        QStringLiteral("SELECT q.*, CAST(julianday(q.DTVEN) - julianday(q.DTACQ) + 1 AS INTEGER) AS GIORNI FROM (")
        + (supercondominium
               ? inner.arg(QStringLiteral("ANSUPER.ASU_DESCRB"),
                           QStringLiteral("JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANCONDO.ACO_CODSUP "
                                          "JOIN ANGEST ON ANGEST.AGE_CODSUP = ANSUPER.ASU_CODSUP "),
                           QStringLiteral("ANSUPER.ASU_CODSUP = ?"))
               : inner.arg(QStringLiteral("ANCONDO.ACO_DESCRB"),
                           QStringLiteral("JOIN ANGEST ON ANGEST.AGE_CODCON = ANCONDO.ACO_CODCON "),
                           QStringLiteral("ANCONDO.ACO_CODCON = ?")))
        + QStringLiteral(") q ORDER BY q.ORD_CON, q.ORD_SCA, q.ORD_INT, q.ORD_ACQ, q.APE_CODPER");
    // The order must follow the question marks in the text: the owner filter comes before the
    // year.
    const platform::Params params{owner, year};
    if (!hasRows(db, sql, params))
        return Refusal{kNothing};
    db.setNamedQuery(kTransfersQuery, sql, params);
    return std::nullopt;
}

// Picks the units' people by the role recorded on their ANPROP row. Sorting that role in
// descending order puts a unit's landlords, L, before its tenants, C.
std::optional<Refusal> tenancies(Database &db, bool supercondominium, const QString &owner, Roles roles)
{
    // One of three fixed texts chosen by the enum, so the only parameter to bind is the owner
    // code.
    const QString role = roles == Roles::Both        ? QStringLiteral("ANPROP.APR_LOCACOND IN ('L', 'C')")
                         : roles == Roles::Landlords ? QStringLiteral("ANPROP.APR_LOCACOND = 'L'")
                                                     : QStringLiteral("ANPROP.APR_LOCACOND = 'C'");
    // A condominium of no supercondominium is listed too, with an empty supercondominium.
    const QString sql =
        QStringLiteral(
            "SELECT ANSUPER.ASU_DESCRB, ANCONDO.ACO_DESCRB, ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, ANPERS.APE_COGNOME, "
            "ANPERS.APE_NOME, ANINTER.AIN_CODINT, ANPERS.APE_CODPER, ANPROP.APR_LOCACOND, "
            "ANCONDO.ACO_CODCON AS ORD_CON, ANINTER.AIN_CODSCA AS ORD_SCA, ANINTER.AIN_CODINTORD AS ORD_INT "
            "FROM ANPROP "
            "JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANPROP.APR_CODCON "
            "JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
            "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
            "JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA AND ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
            "JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
            "LEFT JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANCONDO.ACO_CODSUP WHERE ")
        + role
        + (supercondominium ? QStringLiteral(" AND ANCONDO.ACO_CODSUP = ?") : QStringLiteral(" AND ANCONDO.ACO_CODCON = ?"))
        + QStringLiteral(" ORDER BY ANCONDO.ACO_CODCON, ANINTER.AIN_CODSCA, ANINTER.AIN_CODINTORD, "
                         "ANPROP.APR_LOCACOND DESC, ANPERS.APE_CODPER");
    // A single value serves both forms, since either filter has exactly one question mark.
    const platform::Params params{owner};
    if (!hasRows(db, sql, params))
        return Refusal{kNothing};
    db.setNamedQuery(kTenancyQuery, sql, params);
    return std::nullopt;
}

}  // namespace TransferLists
