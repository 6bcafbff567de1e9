/*
 * Fills, totals and edits the unit values of one table for a grid that works on a copy. fill
 * rebuilds TMPMILL from ANMILL and returns rows that carry their work-table rowid; setValue needs
 * that rowid to change both places, so rows from before a new fill must not be passed to it. total
 * and exitQuestion read ANMILL, not the copy. The set total is a separate figure in ANTBMILL that
 * setValue leaves alone: exitQuestion compares it with the sum and adjust overwrites it.
 */
#include "millvalues.h"

#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QLocale>

using platform::Database;

namespace {

// Gives bare column names, which fill then qualifies. Scala leaves the switch and takes the final
// return. Each order ends with AIN_CODINTORD to settle ties within a staircase.
QString orderBy(MillValues::Order order)
{
    switch (order) {
    case MillValues::Order::Cognome: return QStringLiteral("APE_COGNOME, APE_NOME, ASC_CODSCA, AIN_CODINTORD");
    case MillValues::Order::Valore: return QStringLiteral("AMI_VALORE, ASC_CODCON, ASC_CODSCA, AIN_CODINTORD");
    case MillValues::Order::Descrizione: return QStringLiteral("AIN_DESCR, ASC_CODCON, ASC_CODSCA, AIN_CODINTORD");
    case MillValues::Order::Scala: break;
    }
    return QStringLiteral("ASC_CODCON, ASC_CODSCA, AIN_CODINTORD");
}

}  // namespace

// The order asked is carried by the rowid: the sorted select is inserted into the emptied table,
// so rowids rise in that order and the second query needs to sort by nothing else. A unit without
// a principal ownership row is left out, while one whose owner has no ANPERS row stays, with empty
// names.
std::vector<MillValueRow> MillValues::fill(Database &db, const QString &table, const QString &staircase, Order order)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("delete from TMPMILL"));
    // A unit is listed once, with its first principal ownership row: listing it once per principal
    // row would count its value twice in the total.
    QString sql = QStringLiteral(
        "insert into TMPMILL (ASC_CODCON, ATB_CODTBM, ASC_CODSCA, AIN_CODINT, ATB_TOT, ASC_DESCR, AIN_CODINTORD,"
        " AIN_DESCB, AIN_DESCR, APE_COGNOME, APE_NOME, AMI_VALORE, AMI_CODSUP)"
        " select s.ASC_CODCON, t.ATB_CODTBM, s.ASC_CODSCA, i.AIN_CODINT, t.ATB_TOT, s.ASC_DESCR, i.AIN_CODINTORD,"
        " i.AIN_DESCB, i.AIN_DESCR, ifnull(pe.APE_COGNOME, ''), ifnull(pe.APE_NOME, ''), m.AMI_VALORE, m.AMI_CODSUP"
        " from ANINTER i"
        " join ANSCALE s on s.ASC_CODCON = i.AIN_CODCON and s.ASC_CODSCA = i.AIN_CODSCA"
        " join ANMILL m on m.AMI_CODINT = i.AIN_CODINT and m.AMI_CODCON = i.AIN_CODCON"
        "   and m.AMI_CODSCA = i.AIN_CODSCA and m.AMI_CODTBM = ?"
        " join ANTBMILL t on t.ATB_CODTBM = m.AMI_CODTBM"
        " join ANPROP p on p.rowid = (select min(p2.rowid) from ANPROP p2"
        "   where p2.APR_CODINT = i.AIN_CODINT and p2.APR_PRISEC = 'P')"
        " left join ANPERS pe on pe.APE_CODPER = p.APR_CODPER");
    platform::Params params{table};
    if (!staircase.isEmpty()) {
        sql += QStringLiteral(" where s.ASC_CODSCA = ?");
        params << staircase;
    }
    // Puts the select's aliases before the names: "AMI_VALORE, ASC_CODCON" becomes "m.AMI_VALORE,
    // s.ASC_CODCON". A column with another prefix added to orderBy would need its own replacement
    // here.
    const QString ord = orderBy(order);
    QString qualified = ord;
    qualified.replace(QStringLiteral("APE_"), QStringLiteral("pe.APE_"))
        .replace(QStringLiteral("ASC_"), QStringLiteral("s.ASC_"))
        .replace(QStringLiteral("AIN_"), QStringLiteral("i.AIN_"))
        .replace(QStringLiteral("AMI_"), QStringLiteral("m.AMI_"));
    sql += QStringLiteral(" order by ") + qualified;
    db.exec(sql, params);
    tx.commit();

    std::vector<MillValueRow> rows;
    auto q = db.query(QStringLiteral("select rowid, ASC_CODCON, ATB_CODTBM, ASC_CODSCA, AIN_CODINT, AMI_CODSUP, ASC_DESCR,"
                                     " AIN_DESCB, AIN_DESCR, APE_COGNOME, APE_NOME, AMI_VALORE from TMPMILL order by rowid"));
    while (q.next()) {
        MillValueRow r;
        r.rowid = q.integer(0);
        r.codcon = q.text(1);
        r.codtbm = q.text(2);
        r.codsca = q.text(3);
        r.codint = q.text(4);
        r.codsup = q.text(5);
        r.scala = q.text(6);
        r.descb = q.text(7);
        r.descr = q.text(8);
        r.cognome = q.text(9);
        r.nome = q.text(10);
        r.valore = q.real(11);
        rows.push_back(r);
    }
    return rows;
}

// Sums ANMILL without looking at owners, so a unit that fill leaves out for want of a principal
// one still counts. No matching rows give 0.
double MillValues::total(Database &db, const QString &table, const QString &staircase)
{
    QString sql = QStringLiteral("select total(AMI_VALORE) from ANMILL where AMI_CODTBM = ?");
    platform::Params params{table};
    if (!staircase.isEmpty()) {
        sql += QStringLiteral(" and AMI_CODSCA = ?");
        params << staircase;
    }
    return db.scalar(sql, params).toDouble();
}

std::optional<double> MillValues::parseValue(const QString &text)
{
    return parseDecimal(text, false);
}

// ANMILL is found by the unit's full key and the work row by its rowid, in one transaction, so
// grid and stored value cannot part. Null, empty and blank AMI_CODSUP are taken as equal.
void MillValues::setValue(Database &db, const MillValueRow &row, double value)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("update ANMILL set AMI_VALORE = ? where trim(ifnull(AMI_CODSUP, '')) = trim(?)"
                           " and AMI_CODCON = ? and AMI_CODTBM = ? and AMI_CODSCA = ? and AMI_CODINT = ?"),
            {value, row.codsup, row.codcon, row.codtbm, row.codsca, row.codint});
    db.exec(QStringLiteral("update TMPMILL set AMI_VALORE = ? where rowid = ?"), {value, row.rowid});
    tx.commit();
}

double MillValues::adjust(Database &db, const QString &table, double computed)
{
    // A computed 999.9999996 is stored as 1000. The caller gets the stored figure back, so it can
    // show the same number.
    const double stored = Arrotonda(computed, 6);
    db.exec(QStringLiteral("update ANTBMILL set ATB_TOT = ? where ATB_CODTBM = ?"), {stored, table});
    return stored;
}

QString MillValues::exitQuestion(Database &db, const QString &table)
{
    auto q = db.query(QStringLiteral("select ATB_DESCR, ATB_TOT, (select count(*) from ANMILL where AMI_CODTBM = ?),"
                                     " (select total(AMI_VALORE) from ANMILL where AMI_CODTBM = ?)"
                                     " from ANTBMILL where ATB_CODTBM = ?"),
                      {table, table, table});
    // Without value rows the sum would be 0 and differ from a set total such as 1000, so such a
    // table raises no question.
    if (!q.next() || q.integer(2) == 0)
        return {};
    // Sums of binary fractions can miss by a tiny amount: 1000 against 999.9999999 is equal after
    // rounding, 1000 against 999.5 is not. The sum covers the whole table, whatever staircase the
    // grid shows.
    if (Arrotonda(q.real(1), 6) == Arrotonda(q.real(3), 6))
        return {};
    return QStringLiteral("Per la tabella ") + q.text(0)
           + QStringLiteral(" il totale impostato non coincide con il totale calcolato: vuoi adeguarlo?");
}

QString MillValues::format(double value)
{
    QLocale locale(QLocale::Italian, QLocale::Italy);
    // Without this option the Italian locale would write 1.000,000000.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Arrotonda(value, 6), 'f', 6);
}

// Writes at most 15 significant digits and no trailing zeros: 12.5 gives "12,5", where format
// gives "12,500000".
QString MillValues::searchText(double value)
{
    // As the database writes a number as text, with the decimal comma the user types.
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}
