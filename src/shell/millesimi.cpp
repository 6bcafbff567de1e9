/*
 * Fills gaps in ANMILL and ANPROP with inserts that leave out the rows already there, so a second
 * run adds nothing. The public functions differ in how they find the table codes and in the
 * condition that picks the units; they all end in completeTable, which runs both inserts for one
 * table. Each opens its transaction before the first insert and commits after the last, and
 * completeTable opens none itself. Conditions and parameter lists are written apart and have to
 * agree in number and order.
 */
#include "millesimi.h"

#include "platform/database.h"
#include "platform/waitcursor.h"

namespace {

using platform::Database;

// Blank codes compare equal to empty ones, and Null counts as empty.
const char *const kMissingValues = R"(
INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE)
SELECT IFNULL(i.AIN_CODSUP, ''), IFNULL(i.AIN_CODCON, ''), ?, IFNULL(i.AIN_CODSCA, ''), IFNULL(i.AIN_CODINT, ''), 0
FROM ANINTER i
WHERE %1
  AND NOT EXISTS (SELECT 1 FROM ANMILL m
                  WHERE m.AMI_CODTBM = ?
                    AND m.AMI_CODINT = IFNULL(i.AIN_CODINT, '')
                    AND TRIM(IFNULL(m.AMI_CODSUP, '')) = TRIM(IFNULL(i.AIN_CODSUP, ''))
                    AND TRIM(IFNULL(m.AMI_CODCON, '')) = TRIM(IFNULL(i.AIN_CODCON, ''))
                    AND TRIM(IFNULL(m.AMI_CODSCA, '')) = TRIM(IFNULL(i.AIN_CODSCA, '')))
)";

// The test names no table code, so the row belongs to the unit and not to a table: when a
// condominium has three tables, the first pass adds the missing rows and the other two find them
// there. One row under the same codes stops the insert, whatever its APR_PRISEC.
const char *const kMissingOwners = R"(
INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_PRISEC, APR_RESID)
SELECT IFNULL(i.AIN_CODINT, ''), IFNULL(i.AIN_CODCON, ''), IFNULL(i.AIN_CODSCA, ''), IFNULL(i.AIN_CODSUP, ''), 'P', 'S'
FROM ANINTER i
WHERE %1
  AND NOT EXISTS (SELECT 1 FROM ANPROP p
                  WHERE p.APR_CODINT = IFNULL(i.AIN_CODINT, '')
                    AND TRIM(IFNULL(p.APR_CODCON, '')) = TRIM(IFNULL(i.AIN_CODCON, ''))
                    AND TRIM(IFNULL(p.APR_CODSCA, '')) = TRIM(IFNULL(i.AIN_CODSCA, '')))
)";

// One of these conditions replaces %1 in both statements above. They compare the code itself,
// without the TRIM of the NOT EXISTS parts, so the value bound must be the code as ANINTER holds
// it.
const char *const kByCondominium = "i.AIN_CODCON = ?";
const char *const kBySuper = "i.AIN_CODSUP = ?";
// The unit code is bound first, then the code of what it belongs to.
const char *const kUnitOfCondominium = "i.AIN_CODINT = ? AND i.AIN_CODCON = ?";
const char *const kUnitOfSuper = "i.AIN_CODINT = ? AND i.AIN_CODSUP = ?";

// Completes one table over the units chosen by `unitCondition`, whose parameters are `unitParams`.
void completeTable(Database &db, const QString &table, const char *unitCondition, const QVariantList &unitParams)
{
    // The table code is bound twice, around the unit parameters, because the marks are filled from
    // left to right: the SELECT list, the condition, the subquery. For table "T1" and condominium
    // "007" the list is T1, 007, T1.
    db.exec(QString::fromLatin1(kMissingValues).arg(QLatin1String(unitCondition)),
            QVariantList{table} + unitParams + QVariantList{table});
    db.exec(QString::fromLatin1(kMissingOwners).arg(QLatin1String(unitCondition)), unitParams);
}

QStringList tablesOf(Database &db, const QString &sql, const QString &code)
{
    QStringList tables;
    for (const auto &row : db.rows(sql, {code}))
        tables << row.at(0).toString();
    return tables;
}

// An empty condominium code would pick the supercondominium's tables: those are read apart.
QStringList condominiumTables(Database &db, const QString &codiceCondominio)
{
    if (codiceCondominio.trimmed().isEmpty())
        return {};
    return tablesOf(db, QStringLiteral("SELECT ATB_CODTBM FROM ANTBMILL WHERE ATB_CODCON = ? ORDER BY ATB_CODTBM"),
                    codiceCondominio);
}

// A blank ATB_CODCON is required as well, so that a table carrying both codes is left to its
// condominium and not completed over the whole supercondominium.
QStringList superTables(Database &db, const QString &codiceSuper)
{
    if (codiceSuper.trimmed().isEmpty())
        return {};
    return tablesOf(db,
                    QStringLiteral("SELECT ATB_CODTBM FROM ANTBMILL WHERE TRIM(IFNULL(ATB_CODCON, '')) = '' "
                                   "AND ATB_CODSUP = ? ORDER BY ATB_CODTBM"),
                    codiceSuper);
}

}  // namespace

void AllineaTabellaMill(Database &db, const QString &codiceTabella)
{
    platform::WaitCursor wait;
    const auto rows = db.rows(QStringLiteral("SELECT ATB_CODCON, ATB_CODSUP FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                              {codiceTabella});
    if (rows.empty())
        return;
    const QString codCon = rows.front().at(0).toString();
    const QString codSup = rows.front().at(1).toString();
    // The condominium wins when both codes are filled: with "007" and "S1" the units of 007 are
    // completed. Trimming serves this test alone; the codes are bound below as read.
    const bool ofSuper = !codSup.trimmed().isEmpty() && codCon.trimmed().isEmpty();
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    if (ofSuper)
        completeTable(db, codiceTabella, kBySuper, {codSup});
    else
        completeTable(db, codiceTabella, kByCondominium, {codCon});
    tx.commit();
}

void AllineaMillesimi(Database &db, const QString &codiceCondominio, const QString &codiceSuper)
{
    platform::WaitCursor wait;
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (const QString &table : condominiumTables(db, codiceCondominio))
        completeTable(db, table, kByCondominium, {codiceCondominio});
    // A blank `codiceSuper` gives an empty list, so the loop needs no test of its own.
    for (const QString &table : superTables(db, codiceSuper))
        completeTable(db, table, kBySuper, {codiceSuper});
    tx.commit();
}

void AllineaMillesimi(Database &db, const QString &codiceCondominio, const QString &codiceSuper,
                      const QStringList &unita)
{
    platform::WaitCursor wait;
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Both lists are read once, being the same for each unit. Three units with two condominium
    // tables and one of the supercondominium make 3 x 3 = 9 calls of completeTable, 18 statements.
    const QStringList ofCondominium = condominiumTables(db, codiceCondominio);
    const QStringList ofSuper = superTables(db, codiceSuper);
    for (const QString &unit : unita) {
        for (const QString &table : ofCondominium)
            completeTable(db, table, kUnitOfCondominium, {unit, codiceCondominio});
        for (const QString &table : ofSuper)
            completeTable(db, table, kUnitOfSuper, {unit, codiceSuper});
    }
    tx.commit();
}
