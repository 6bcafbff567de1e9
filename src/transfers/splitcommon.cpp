/*
 * Database steps common to both splits, where an empty optional from a check means go on and a
 * Refusal carries the message that stops the work. ground collects the units, the adjustment
 * causal and the chart, and its emptying of TMPSPERS is the one write issued directly here. For an
 * account with a table, table and checkedTotal give the divisor and unitValue the unit's own
 * value; for one without, accountExpenses sums the personal expenses unit by unit. The order of
 * the units matters throughout, since those amounts are matched to them by position.
 */
#include "splitcommon.h"

#include "shares.h"

#include "charts/chartflag.h"
#include "closing_final/causal.h"
#include "shell/funzioni.h"

using platform::Database;

namespace SplitCommon {

// A database Null becomes an empty but not null string. The difference counts here: tableSum and
// personalExpenses read a null QString as "no filter" and an empty one as a value to match.
QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

std::optional<Refusal> checkChoice(Database &db, const Choice &c)
{
    if (c.codges.isEmpty() || (c.datesRequired && (!c.yearStart.isValid() || !c.yearEnd.isValid())))
        return Refusal{QStringLiteral("Selezionare una gestione!"), platform::Icon::Critical, 3};
    if (c.codsca.isEmpty())
        return Refusal{QStringLiteral("Selezionare una scala!"), platform::Icon::Critical, 4};
    // The unit is looked up together with its staircase, so a unit code left over from another
    // staircase is refused like an empty one.
    if (c.codint.isEmpty()
        || db.rows(QStringLiteral("SELECT 1 FROM ANINTER WHERE AIN_CODINT = ? AND AIN_CODSCA = ?"), {c.codint, c.codsca})
               .empty())
        return Refusal{QStringLiteral("Selezionare un interno!"), platform::Icon::Critical, 2};
    return std::nullopt;
}

std::vector<Unit> units(Database &db, const Choice &c)
{
    QString where;
    platform::Params params;
    QString order = QStringLiteral("AIN_CODSCA, AIN_CODINTORD");
    // The supercondominium is tested first, so the staircase flag has no effect while it is
    // chosen. Only fixed SQL text goes into where and order; the codes are bound as parameters.
    if (c.supercondominiumChosen && c.condominiumChosen) {
        where = QStringLiteral("AIN_CODSUP = ? AND AIN_CODCON = ?");
        params = {c.codsup, c.codcon};
    } else if (c.supercondominiumChosen) {
        where = QStringLiteral("AIN_CODSUP = ?");
        params = {c.codsup};
        // This set can span several condominiums, so the condominium leads the order and keeps the
        // units of each together.
        order = QStringLiteral("AIN_CODCON, AIN_CODSCA, AIN_CODINTORD");
    } else if (c.staircaseChosen) {
        where = QStringLiteral("AIN_CODCON = ? AND AIN_CODSCA = ?");
        params = {c.codcon, c.codsca};
    } else {
        where = QStringLiteral("AIN_CODCON = ?");
        params = {c.codcon};
    }
    std::vector<Unit> out;
    auto q = db.query(QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_DESCB FROM ANINTER WHERE ") + where
                          + QStringLiteral(" ORDER BY ") + order,
                      params);
    while (q.next())
        out.push_back({textOf(q.value(0)), textOf(q.value(1)), textOf(q.value(2)), textOf(q.value(3))});
    return out;
}

std::optional<Refusal> causals(Database &db, const Choice &c, QString &adjustment)
{
    AdjustmentCausal::Owner owner;
    owner.supercondominium = c.supercondominiumChosen;
    owner.codsup = c.codsup;
    // A year belongs either to a supercondominium or to a condominium, so the condominium code is
    // blanked when the former is chosen.
    owner.codcon = c.supercondominiumChosen ? QStringLiteral("") : c.codcon;
    owner.codges = c.codges;
    if (!AdjustmentCausal::yearHasCausals(db, owner))
        return Refusal{QStringLiteral("Nessuna causale trovata!")};
    // The adjustment causal is sought in the linked year, not in the chosen one; without a linked
    // year it stays empty and that is no refusal.
    adjustment = c.linkedYear.isEmpty()
        ? QStringLiteral("")
        : AdjustmentCausal::codeOfYear(db, c.supercondominiumChosen, c.supercondominiumChosen ? c.codsup : c.codcon,
                                       c.linkedYear);
    return std::nullopt;
}

std::optional<Refusal> principalOwners(Database &db, const std::vector<Unit> &units)
{
    for (const Unit &u : units) {
        // Two lookups keep the two failures apart: no row marked 'P' for the unit, or an owner
        // code with no person behind it. The first unit that fails ends the check, and an empty
        // set passes.
        const auto owner = db.rows(QStringLiteral("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = ? AND APR_PRISEC = 'P'"),
                                   {u.codint});
        if (owner.empty())
            return Refusal{QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.descb
                           + QStringLiteral("!")};
        if (db.rows(QStringLiteral("SELECT 1 FROM ANPERS WHERE APE_CODPER = ?"), {owner.front().value(0)}).empty())
            return Refusal{QStringLiteral("Non trovato proprietario per l'interno ") + u.descb + QStringLiteral("!")};
    }
    return std::nullopt;
}

std::vector<std::vector<ChartRow>> accounts(Database &db, const QString &codges)
{
    std::vector<std::vector<ChartRow>> out;
    // IFNULL turns a Null sub-account into '', which sorts before any other, so an account's own
    // row leads its group. The grouping below depends on this ORDER BY.
    auto q = db.query(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DESCR, ACN_DAAV, IFNULL(ACN_CODTBM, ''), "
                                     "ACN_SALDO, ACN_PCONDUT FROM ANCONS WHERE ACN_CODGES = ? "
                                     "AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') AND ")
                          + ChartFlag::takesPartSql()
                          + QStringLiteral(" ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                      {codges});
    while (q.next()) {
        // The percentage stays a QVariant so that Null survives: Shares::tenantPercent counts Null
        // as 100 but a stored 0 as 0.
        ChartRow r{textOf(q.value(0)), textOf(q.value(1)), textOf(q.value(2)), textOf(q.value(3)),
                   textOf(q.value(4)), q.value(5).toDouble(), q.value(6)};
        // Only the last group is compared, which is enough because rows of one account arrive
        // together. Rows (10, ''), (10, '01'), (20, '') make two groups, of two rows and one.
        if (out.empty() || out.back().front().conto != r.conto)
            out.emplace_back();
        out.back().push_back(r);
    }
    return out;
}

std::optional<Refusal> ground(Database &db, const Choice &c, Ground &out)
{
    // This looks for any chart row at all and comes before the delete, so a year without closing
    // accounts leaves TMPSPERS as it was. The later refusals return with it already emptied.
    if (db.rows(QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? LIMIT 1"), {c.codges}).empty())
        return Refusal{QStringLiteral("Consuntivo inesistente!")};
    db.exec(QStringLiteral("DELETE FROM TMPSPERS"));
    out.units = units(db, c);
    out.chosen = nullptr;
    // The pointer refers to an element of out.units, so that vector must not be changed or
    // refilled while chosen is in use.
    for (const Unit &u : out.units)
        if (u.codint == c.codint)
            out.chosen = &u;
    if (auto refusal = causals(db, c, out.adjustment))
        return refusal;
    out.chart = accounts(db, c.codges);
    // Reached when the year has chart rows but all of them are reserved or flagged out of the
    // split.
    if (out.chart.empty())
        return Refusal{QStringLiteral("Nessun conto da suddividere!")};
    return std::nullopt;
}

std::optional<Refusal> table(Database &db, const QString &code, Table &out)
{
    const auto rows = db.rows(QStringLiteral("SELECT ATB_DESCR, ATB_TOT, ATB_DECIM, ATB_MIS FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                              {code});
    if (rows.empty())
        return Refusal{QStringLiteral("Tabelle millesimale inesistente!")};
    out.descr = textOf(rows.front().value(0));
    out.total = rows.front().value(1).toDouble();
    out.decimals = rows.front().value(2).toInt();
    out.mis = textOf(rows.front().value(3));
    // The total serves as a divisor, so 0 stops the work here. The other fields of out are already
    // filled by then.
    if (out.total == 0)
        return Refusal{QStringLiteral("Totale millesimi per la tabella millesimale ") + out.descr
                       + QStringLiteral(" uguale a 0!")};
    return std::nullopt;
}

std::optional<double> tableSum(Database &db, const QString &code, const QString &codsup, const QString &codcon,
                               const QString &codsca)
{
    QString sql = QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = ?");
    platform::Params params{code};
    // Each condition is added only for a code that is not null; an empty code still filters, for
    // rows whose column is empty.
    if (!codsup.isNull()) {
        sql += QStringLiteral(" AND AMI_CODSUP = ?");
        params << codsup;
    }
    if (!codcon.isNull()) {
        sql += QStringLiteral(" AND AMI_CODCON = ?");
        params << codcon;
    }
    if (!codsca.isNull()) {
        sql += QStringLiteral(" AND AMI_CODSCA = ?");
        params << codsca;
    }
    const QVariant v = db.scalar(sql, params);
    // SUM over no rows is Null, which comes back as nothing and so stays distinct from values that
    // add up to 0.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

double checkedTotal(Database &db, const Table &t, const QString &code, bool supercondominium, const QString &codsup,
                    const QString &codcon, const Warn &warn)
{
    const auto sum = supercondominium ? tableSum(db, code, codsup, QString(), QString())
                                      : tableSum(db, code, QString(), codcon, QString());
    if (!sum)
        return t.total;
    // The decimals are fixed by the kind of owner, not read from the table. A sum of 1000.000004
    // against a stored 1000 passes at 5 decimals but counts as a difference at 6.
    if (!Shares::totalsDiffer(*sum, t.total, supercondominium ? 6 : 5))
        return t.total;
    // Calling an empty std::function throws, so a caller may pass none; the computed sum is then
    // taken silently.
    if (warn)
        warn(QStringLiteral("Il totale memorizzato e quello calcolato per tabella millesimale ") + t.descr
             + QStringLiteral(" differisce!"));
    return *sum;
}

double unitValue(Database &db, const QString &table, const Unit &unit, bool supercondominium, const QString &codsup)
{
    QString sql = QStringLiteral("SELECT AMI_VALORE FROM ANMILL WHERE AMI_CODCON = ? AND AMI_CODTBM = ? "
                                 "AND AMI_CODSCA = ? AND AMI_CODINT = ?");
    platform::Params params{unit.codcon, table, unit.codsca, unit.codint};
    if (supercondominium) {
        sql += QStringLiteral(" AND AMI_CODSUP = ?");
        params << codsup;
    }
    const auto rows = db.rows(sql + QStringLiteral(" LIMIT 1"), params);
    return rows.empty() ? 0.0 : rows.front().value(0).toDouble();
}

Expenses personalExpenses(Database &db, const QString &codges, const QString &conto, const QString &codint,
                          const QString &daav, const QString &person)
{
    QString sql = QStringLiteral("SELECT ASS_IMPORTO, ASS_DAAV FROM ANSPERS WHERE ASS_CODGES = ? AND ASS_CONTO = ? "
                                 "AND ASS_CODINT = ?");
    platform::Params params{codges, conto, codint};
    // Null means everybody's rows, as accountExpenses wants them; an empty code would match only
    // rows with an empty person.
    if (!person.isNull()) {
        sql += QStringLiteral(" AND ASS_CODPER = ?");
        params << person;
    }
    Expenses e;
    // Rounding after each row makes the result depend on the sequence, so rowid fixes it.
    auto q = db.query(sql + QStringLiteral(" ORDER BY rowid"), params);
    while (q.next()) {
        e.any = true;
        const double amount = q.value(0).toDouble();
        // On a "D" account, rows of 100 D and 30 A give 70. Rows of 50 D and 50 A give 0 with any
        // still true, which tells cancelled expenses from none.
        e.amount = Arrotonda(textOf(q.value(1)) == daav ? e.amount + amount : e.amount - amount, 2);
    }
    return e;
}

AccountExpenses accountExpenses(Database &db, const QString &codges, const ChartRow &account,
                                const std::vector<Unit> &units)
{
    AccountExpenses out;
    for (const Unit &u : units) {
        const Expenses e = personalExpenses(db, codges, account.conto, u.codint, account.daav);
        out.any = out.any || e.any;
        // A unit without expenses still adds its 0, so amounts[i] always belongs to units[i].
        out.amounts.push_back(e.amount);
    }
    return out;
}

std::vector<QVariantList> parties(Database &db, const Choice &c, const QString &columns, const QString &condition,
                                  const platform::Params &params)
{
    // The three fixed values come first because their placeholders precede those of condition. The
    // text of columns stands before them all and must therefore hold no placeholder of its own.
    platform::Params all{c.codint, c.codcon, c.codges};
    all << params;
    // Nine fixed columns lead each row, so the caller's own start at index 9. The joins are inner:
    // an ownership row without its person, staircase or year drops out. condition follows a bare
    // AND, so one containing OR must bring its own parentheses.
    return db.rows(
        QStringLiteral("SELECT ANCONDO.ACO_DESCRB, ANCONDO.ACO_DESCR1, ANCONDO.ACO_DESCR2, ANCONDO.ACO_DESCR3, "
                       "ANCONDO.ACO_CAP, ANCONDO.ACO_CITTA, ANGEST.AGE_DESCR, ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, ")
            + columns
            + QStringLiteral(" FROM ANPROP "
                             "JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANPROP.APR_CODCON "
                             "JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
                             "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
                             "JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA AND ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
                             "JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
                             "JOIN ANGEST ON ANGEST.AGE_CODCON = ANCONDO.ACO_CODCON "
                             "WHERE ANINTER.AIN_CODINT = ? AND ANCONDO.ACO_CODCON = ? AND ANGEST.AGE_CODGES = ? AND ")
            + condition + QStringLiteral(" ORDER BY ANPERS.APE_CODPER"),
        all);
}

}  // namespace SplitCommon
