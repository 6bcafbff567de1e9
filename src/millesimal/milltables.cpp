/*
 * Keeps the tables of antbmill and their per-unit values in anmill: lists, loads, saves, deletes
 * and prepares them for print. listSql and listParams are built apart but must be used as a pair,
 * as choices does, so that a selector offers what the list shows. save and remove open an
 * immediate transaction before they read what their writes depend on: the next code in one, the
 * references in the other. For a print, mark flags rows through atb_sel, preparePrint stores a
 * named query over the codes handed to it, and clearMarks blanks the flag for all owners at once.
 */
#include "milltables.h"

#include "schema/rowwriter.h"
#include "shell/funzioni.h"
#include "shell/millesimi.h"
#include "shell/newcode.h"

using platform::Database;
using platform::DbError;
using platform::Params;

const QString MillTables::kPrintTitle = QStringLiteral("Stampa tabelle millesimali");

// With an owner the statement has one placeholder, filled by listParams: condominium "012" filters
// atb_codcon, a supercondominium filters atb_codsup whatever the row's atb_codcon holds.
QString MillTables::listSql(const MillOwner &owner)
{
    // Condominium codes have three characters, so the two-character 'xx' matches no row, yet the
    // result still has the columns of antbmill.
    if (!owner.chosen())
        return QStringLiteral("select * from antbmill where atb_codcon = 'xx'");
    return owner.super ? QStringLiteral("select * from antbmill where atb_codsup = ? order by atb_descr")
                       : QStringLiteral("select * from antbmill where atb_codcon = ? order by atb_descr");
}

// Must give as many values as listSql has placeholders: one for a chosen owner, none otherwise.
Params MillTables::listParams(const MillOwner &owner)
{
    return owner.chosen() ? Params{owner.code} : Params{};
}

Choices MillTables::choices(Database &db, const MillOwner &owner)
{
    Choices out;
    // The statement is a select *, so the two columns are found by name and not by position.
    auto q = db.query(listSql(owner), listParams(owner));
    const int descr = q.columnIndex(QStringLiteral("atb_descr"));
    const int code = q.columnIndex(QStringLiteral("atb_codtbm"));
    while (q.next())
        out.push_back({q.text(descr), q.text(code)});
    return out;
}

// Turns 37 into "0037". Two callers could read the same highest code, so a caller that inserts
// must already hold the write transaction, as save does.
QString MillTables::nextCode(Database &db)
{
    const qint64 next = nextCodeNumber(db, QStringLiteral("antbmill"), QStringLiteral("atb_codtbm"));
    // With 9999 in use the next number is 10000, which no longer fits the four characters of a
    // code.
    if (next > 9999)
        throw DbError(DbError::Kind::Constraint, QStringLiteral("Codici delle tabelle millesimali esauriti!"));
    return PadCodice(next, kCodeWidth);
}

namespace {

// tableOf reads these columns by position, so both must change together. The closing blank
// separates the where clause that callers append.
const QString kTableColumns = QStringLiteral(
    "select atb_codtbm, atb_codcon, atb_codsup, atb_descr, atb_mis, atb_decim, atb_tot, atb_contatore from antbmill ");

// The query must already stand on a row; the indexes follow the order of kTableColumns.
MillTable tableOf(platform::Query &q)
{
    MillTable t;
    t.code = q.text(0);
    t.codcon = q.text(1);
    t.codsup = q.text(2);
    t.descr = q.text(3);
    t.mis = q.text(4);
    t.decim = static_cast<int>(q.integer(5));
    t.tot = q.real(6);
    t.contatore = q.text(7);
    return t;
}

}  // namespace

std::optional<MillTable> MillTables::load(Database &db, const QString &code)
{
    auto q = db.query(kTableColumns + QStringLiteral("where atb_codtbm = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return tableOf(q);
}

std::vector<MillTable> MillTables::ofOwner(Database &db, const QString &codcon, const QString &codsup)
{
    // A codcon that is given wins, and codsup is then ignored. The other branch also filters on
    // atb_codcon, which listSql does not do, so ofOwner and choices can differ for the same
    // supercondominium.
    auto q = codcon.isEmpty()
        ? db.query(kTableColumns + QStringLiteral("where atb_codsup = ? and atb_codcon = '' order by atb_descr"), {codsup})
        : db.query(kTableColumns + QStringLiteral("where atb_codcon = ? order by atb_descr"), {codcon});
    std::vector<MillTable> out;
    while (q.next())
        out.push_back(tableOf(q));
    return out;
}

// The code is drawn inside the immediate transaction, so no other writer can take it between
// nextCode and the insert. If nextCode throws, nothing has been written yet.
QString MillTables::save(Database &db, MillTable &table, bool insert)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Both statements take these seven values in this order and the code as the eighth. That is
    // why the insert names atb_codtbm last, where the update has its where clause.
    const Params values{table.codcon,  table.codsup, rowwriter::cut(QStringLiteral("ANTBMILL"), QStringLiteral("ATB_DESCR"), table.descr),
                        rowwriter::cut(QStringLiteral("ANTBMILL"), QStringLiteral("ATB_MIS"), table.mis),
                        table.decim, table.tot,    table.contatore};
    if (insert) {
        table.code = nextCode(db);
        db.exec(QStringLiteral("insert into antbmill (atb_codcon, atb_codsup, atb_descr, atb_mis, atb_decim, atb_tot,"
                               " atb_contatore, atb_codtbm) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                values + Params{table.code});
        // Needs the code just assigned, and runs before the commit so that the table and its value
        // rows appear together.
        AllineaTabellaMill(db, table.code);
    } else {
        db.exec(QStringLiteral("update antbmill set atb_codcon = ?, atb_codsup = ?, atb_descr = ?, atb_mis = ?,"
                               " atb_decim = ?, atb_tot = ?, atb_contatore = ? where atb_codtbm = ?"),
                values + Params{table.code});
    }
    tx.commit();
    return table.code;
}

std::optional<double> MillTables::valuesSum(Database &db, const QString &code)
{
    // total() gives 0 both for no rows and for rows that are all zero; the count tells the two
    // apart. An aggregate without group by yields exactly one row, so the result of next() needs
    // no test.
    auto q = db.query(QStringLiteral("select count(*), total(ami_valore) from anmill where ami_codtbm = ?"), {code});
    q.next();
    if (q.integer(0) == 0)
        return std::nullopt;
    return q.real(1);
}

std::optional<Refusal> MillTables::deletionRefusal(Database &db, const QString &code)
{
    // One statement answers for the three referring tables, with the code bound once for each.
    // Rows in anmill do not count as references, since remove deletes them itself.
    if (!db.scalar(QStringLiteral("select exists(select 1 from anprev where apv_codtbm = ?)"
                                  " or exists(select 1 from ancons where acn_codtbm = ?)"
                                  " or exists(select 1 from anlett where ale_codtbm = ?)"),
                   {code, code, code})
             .toBool())
        return std::nullopt;
    return Refusal{QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")};
}

std::optional<Refusal> MillTables::remove(Database &db, const QString &code)
{
    // The immediate transaction keeps other writers from adding a reference between the check and
    // the deletes. A refusal returns before anything is written.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    if (std::optional<Refusal> refusal = deletionRefusal(db, code))
        return refusal;
    db.exec(QStringLiteral("delete from anmill where ami_codtbm = ?"), {code});
    db.exec(QStringLiteral("delete from antbmill where atb_codtbm = ?"), {code});
    tx.commit();
    return std::nullopt;
}

// The test and the change are one statement, and the count of changed rows gives the answer. Null,
// empty and blank atb_sel count as unmarked; a code that does not exist gives false too.
bool MillTables::mark(Database &db, const QString &code)
{
    return db.exec(QStringLiteral("update antbmill set atb_sel = 'S' where atb_codtbm = ?"
                                  " and trim(ifnull(atb_sel, '')) = ''"),
                   {code})
        > 0;
}

namespace {

// In SQL a null joined to text gives null, so ifnull keeps the name when one half is missing. The
// measure is cut to 8 characters: "millesimi" prints as "millesim".
const char *kCondoSelect =
    "SELECT ANCONDO.ACO_DESCR1, ANCONDO.ACO_DESCR2, ANCONDO.ACO_DESCR3, ANCONDO.ACO_CAP, ANCONDO.ACO_CITTA,"
    " ANCONDO.ACO_PROV, ANSCALE.ASC_DESCR, ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB,"
    " ifnull(ANPERS.APE_COGNOME, '') || ' ' || ifnull(ANPERS.APE_NOME, '') AS DENOM, ANTBMILL.ATB_DESCR AS DESCTAB,"
    " substr(ANTBMILL.ATB_MIS, 1, 8) AS MISTAB, ANMILL.AMI_VALORE, ANPERS.APE_INDIRIZA, ANPERS.APE_INDIRIZB,"
    " ANPERS.APE_CAP, ANPERS.APE_CITTA, ANPERS.APE_PROV, ANINTER.AIN_DESCR";

const char *kSuperSelect =
    "SELECT ANSUPER.ASU_DESCR1, ANSUPER.ASU_DESCR2, ANSUPER.ASU_DESCR3, ANSUPER.ASU_CAP, ANSUPER.ASU_CITTA,"
    " ANSUPER.ASU_PROV, ANCONDO.ACO_DESCRB, ANSCALE.ASC_DESCR, ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA,"
    " ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB,"
    " ifnull(ANPERS.APE_COGNOME, '') || ' ' || ifnull(ANPERS.APE_NOME, '') AS DENOM, ANTBMILL.ATB_DESCR AS DESCTAB,"
    " substr(ANTBMILL.ATB_MIS, 1, 8) AS MISTAB, ANMILL.AMI_VALORE, ANTBMILL.ATB_CODTBM, ANMILL.AMI_VALORE,"
    " ANPERS.APE_INDIRIZA, ANPERS.APE_INDIRIZB, ANPERS.APE_CAP, ANPERS.APE_CITTA, ANPERS.APE_PROV, ANINTER.AIN_DESCR";

// A unit's value rows with the unit, its staircase and its principal owners (one output row per owner).
const char *kUnitJoins =
    " FROM ANTBMILL"
    " INNER JOIN ANMILL ON ANTBMILL.ATB_CODTBM = ANMILL.AMI_CODTBM"
    " INNER JOIN ANINTER ON ANINTER.AIN_CODINT = ANMILL.AMI_CODINT AND ANINTER.AIN_CODCON = ANMILL.AMI_CODCON"
    "   AND ANINTER.AIN_CODSCA = ANMILL.AMI_CODSCA"
    " INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON"
    "   AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA"
    " INNER JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER"
    " INNER JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA";

}  // namespace

// For condominium "012" with "0003" and "0007" marked, the query ends in IN (?, ?) and the
// parameters are "012", "0003", "0007". The tables come from `marked` alone; atb_sel is not read
// here.
QString MillTables::preparePrint(Database &db, const MillOwner &owner, const QStringList &marked)
{
    QString sql = QLatin1String(owner.super ? kSuperSelect : kCondoSelect) + QLatin1String(kUnitJoins);
    // A supercondominium is tied to the table through ATB_CODSUP, while the condominium comes from
    // each unit's staircase, so one print can cover several condominiums.
    if (owner.super)
        sql += QStringLiteral(" INNER JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANTBMILL.ATB_CODSUP"
                              " INNER JOIN ANCONDO ON ANSCALE.ASC_CODCON = ANCONDO.ACO_CODCON"
                              " WHERE ANSUPER.ASU_CODSUP = ?");
    else
        sql += QStringLiteral(" INNER JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANTBMILL.ATB_CODCON"
                              " WHERE ANCONDO.ACO_CODCON = ?");
    // The owner's placeholder stands before the IN list in the text, so its code must come first
    // here.
    Params params{owner.code};
    QStringList marks;
    for (const QString &code : marked) {
        marks << QStringLiteral("?");
        params << code;
    }
    sql += QStringLiteral(" AND ANPROP.APR_PRISEC = 'P' AND ANTBMILL.ATB_CODTBM IN (%1)").arg(marks.join(QStringLiteral(", ")));
    sql += owner.super ? QStringLiteral(" ORDER BY ANCONDO.ACO_DESCRB, ANSCALE.ASC_DESCR, ANINTER.AIN_CODINTORD,"
                                        " ANTBMILL.ATB_CODTBM, ANTBMILL.ATB_DESCR")
                       : QStringLiteral(" ORDER BY ANINTER.AIN_CODINTORD, ANTBMILL.ATB_CODTBM, ANTBMILL.ATB_DESCR");
    // The two selects have different columns, so each has its own query name, matched by the
    // template returned below. A query left under that name by an earlier print is replaced.
    const QString name = owner.super ? QStringLiteral("QSTMILL1") : QStringLiteral("QSTMILL");
    if (db.hasNamedQuery(name))
        db.removeNamedQuery(name);
    db.setNamedQuery(name, sql, params);
    return owner.super ? QStringLiteral("stTabMill1") : QStringLiteral("stTabMill");
}

void MillTables::clearMarks(Database &db) { db.exec(QStringLiteral("update antbmill set atb_sel = ''")); }
