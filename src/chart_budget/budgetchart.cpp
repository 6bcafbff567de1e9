/*
 * Maintains the budget chart of a year in ANPREV, where an account is the row with an empty
 * sub-account code and its sub-accounts share its account code. An account's amount is derived
 * from its sub-accounts, "D" adding and the other side subtracting, so saving a sub-account or
 * generating a chart recomputes it in the same transaction as the row changes. Input is checked
 * first, and a refusal or message comes back before anything is written. Whole charts can be built
 * from another year's budget or final accounts, single accounts copied, and the print's query
 * stored under a fixed name.
 */
#include "budgetchart.h"

#include "charts/chartsql.h"

#include "schema/rowwriter.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace BudgetChart {

// The left join keeps accounts that have no millesimal table; their ATB_DESCR is null.
const char *const kAccountsListSql =
    "SELECT ANPREV.APV_CODSUP, ANPREV.APV_CODCON, ANPREV.APV_CODGES, ANPREV.APV_CONTO, ANPREV.APV_SOTTO, "
    "ANPREV.APV_DESCR, ANTBMILL.ATB_DESCR, ANPREV.APV_DAAV, ANPREV.APV_CODTBM, ANPREV.APV_IMPORTO "
    "FROM ANPREV LEFT JOIN ANTBMILL ON ANPREV.APV_CODTBM = ANTBMILL.ATB_CODTBM "
    "WHERE ANPREV.APV_CODGES = ? AND ANPREV.APV_SOTTO = '' ORDER BY ANPREV.APV_CONTO";

// An empty sub-account code sorts before any other text, so each account row comes just ahead of
// its sub-accounts.
const char *const kRowsListSql =
    "SELECT APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, APV_DESCR, APV_DAAV, APV_CODTBM, "
    "APV_IMPORTO, APV_RIFIMP FROM ANPREV WHERE APV_CODGES = ? ORDER BY APV_CONTO, APV_SOTTO";

namespace {

using namespace chartsql;

// Its three placeholders are filled by keyParams, so the key must be bound in this order. Values
// of a SET clause go before it and further conditions after it.
const QString kOwnerKey = QStringLiteral("APV_CODSUP = ? AND APV_CODCON = ? AND APV_CODGES = ?");

bool accountRowExists(platform::Database &db, const ChartKey &key, const QString &conto)
{
    return scalarN(db, QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE ") + kOwnerKey
                         + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ''"),
                     keyParams(key) << conto, 0)
               .toInt()
           > 0;
}

}  // namespace

// The shared reader fills the fields that budget and final-accounts charts have in common, told
// apart by the column prefix. Only the two amounts are read here, and a missing or null one
// becomes 0.
BudgetRow rowFrom(const QVariantMap &values)
{
    auto get = [&](const char *name) { return values.value(QString::fromLatin1(name)); };
    BudgetRow row;
    readChartRow(row, values, QStringLiteral("APV_"));
    row.importo = get("APV_IMPORTO").toDouble();
    row.rifimp = get("APV_RIFIMP").toDouble();
    return row;
}

// Case does not matter here, so "zz" is reserved as well. The list differs from isSkippedBySource:
// "XY" is reserved only for new accounts, and "$" is only skipped when a chart is read as a
// source.
bool isReservedNewAccount(const QString &code)
{
    const QString c = code.toUpper();
    return c == QLatin1String("%") || c == QLatin1String("ZY") || c == QLatin1String("ZZ")
           || c == QLatin1String("XY");
}

// "%" is dropped only when the source is the final accounts; a budget used as source passes it on
// to the new year.
bool isSkippedBySource(const QString &code, bool finalAccountsSource)
{
    if (code == QLatin1String("ZZ") || code == QLatin1String("ZY") || code == QLatin1String("$"))
        return true;
    return finalAccountsSource && code == QLatin1String("%");
}

// Inserts an account row or updates the description and table of the loaded one. The amount is not
// touched, because it follows from the sub-accounts.
std::optional<Refusal> saveAccount(platform::Database &db, const ChartKey &key, bool insert, const QString &codeTyped,
                    const QString &loadedCode, const QString &descr, const QString &codtbm, const QString &daav)
{
    // Only trailing blanks go: "a1 " becomes "A1", while " a1" keeps its leading blank and is
    // refused on insert by the test for blanks.
    const QString code = trimRight(codeTyped.toUpper());
    if (code.trimmed().isEmpty())
        return refusedBox(QStringLiteral("Inserimento conto obbligatorio !"), ChartBox::Code);
    // Tested on insert only, so that reserved accounts already in the chart can still have their
    // description and table edited.
    if (insert && (isReservedNewAccount(code) || code.contains(QLatin1Char(' '))))
        return refusedBox(QStringLiteral("Conto non inseribile !"), ChartBox::Code);
    // An unchanged code is not looked up on update, since the row would find itself and be refused
    // as a duplicate.
    if ((insert || code != loadedCode) && accountRowExists(db, key, code))
        return refusedBox(QStringLiteral("Conto già esistente !"), ChartBox::Code);

    if (insert) {
        execN(db, QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CODTBM, APV_CONTO, "
                               "APV_DESCR, APV_DAAV, APV_SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
                {key.codsup, key.codcon, key.codges, codtbm, code, descr, daav});
    } else {
        execN(db, QStringLiteral("UPDATE ANPREV SET APV_DESCR = ?, APV_CODTBM = ? WHERE ") + kOwnerKey
                    + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ''"),
                platform::Params{descr, codtbm} + keyParams(key) << loadedCode);
    }
    return std::nullopt;
}

double signedSubAccountSum(platform::Database &db, const ChartKey &key, const QString &conto)
{
    const double sum = scalarN(db, QStringLiteral("SELECT TOTAL(CASE WHEN APV_DAAV = 'D' THEN IFNULL(APV_IMPORTO, 0) "
                                                "ELSE -IFNULL(APV_IMPORTO, 0) END) FROM ANPREV WHERE ")
                                     + kOwnerKey + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO <> ''"),
                                 keyParams(key) << conto, 0.0)
                           .toDouble();
    return Arrotonda(sum, 2);
}

// Reads the sub-accounts back from the table, so it must run after their rows are written and
// inside the same transaction; otherwise the account could be stored with an outdated sum.
void updateAccountTotal(platform::Database &db, const ChartKey &key, const QString &conto)
{
    execN(db, QStringLiteral("UPDATE ANPREV SET APV_IMPORTO = ? WHERE ") + kOwnerKey
                + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ''"),
            platform::Params{signedSubAccountSum(db, key, conto)} + keyParams(key) << conto);
}

// Adjusts a known total without a query, by the same sign rule as signedSubAccountSum. From 120, a
// "D" row going from 50 to 70 gives 140, and a row on the other side going from 30 to 40 gives
// 110. One side serves both amounts, so the result holds only if the side did not change.
double movedTotal(double total, const QString &daav, double previous, double stored)
{
    if (daav == QLatin1String("D"))
        return Arrotonda(total - previous + stored, 2);
    return Arrotonda(total + previous - stored, 2);
}

// Adds account rows only. They already contain their sub-accounts, so including those would count
// every amount twice.
double budgetTotal(platform::Database &db, const QString &codges)
{
    return Arrotonda(scalarN(db, QStringLiteral("SELECT TOTAL(IFNULL(APV_IMPORTO, 0)) FROM ANPREV "
                                              "WHERE APV_CODGES = ? AND APV_SOTTO = ''"),
                               {codges}, 0.0)
                         .toDouble(),
                     2);
}

// Checks the code, the account, duplicates and the amount in that order, and writes only when all
// pass. The row and its account's total are then stored together.
SubAccountSave saveSubAccount(platform::Database &db, const ChartKey &key, bool insert, const QString &conto,
                              const QString &sottoTyped, const QString &descr, const QString &amountText,
                              const QString &daav, const std::optional<BudgetRow> &original)
{
    SubAccountSave result;
    const QString sotto = trimRight(sottoTyped);
    if (sotto.trimmed().isEmpty()) {
        result.refusal = refusedBox(QStringLiteral("Inserimento sottoconto obbligatorio !"), ChartBox::Code);
        return result;
    }
    if (insert && (conto == QLatin1String("ZY") || conto == QLatin1String("ZZ"))) {
        result.refusal = Refusal{QStringLiteral("Conto non modificabile !")};
        return result;
    }
    const QString loadedSotto = original ? original->sotto : QString();
    // An update that keeps its code skips this lookup, which would otherwise count the row being
    // saved.
    if ((insert || sotto != loadedSotto)
        && scalarN(db, QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE ") + kOwnerKey
                         + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ?"),
                     keyParams(key) << trimRight(conto) << sotto, 0)
                   .toInt()
               > 0) {
        result.refusal = refusedBox(QStringLiteral("Sottoconto già esistente !"), ChartBox::Code);
        return result;
    }
    double amount = 0;
    // A blank amount is accepted and stored as 0; only text that does not parse is refused.
    if (!amountText.trimmed().isEmpty()) {
        const std::optional<double> parsed = parseDecimal(amountText);
        if (!parsed) {
            result.refusal = refusedBox(QStringLiteral("Importo non valido !"), ChartBox::Amount);
            return result;
        }
        amount = Arrotonda(*parsed, 2);
    }

    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    if (insert) {
        execN(db, QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_DESCR, "
                               "APV_SOTTO, APV_IMPORTO, APV_DAAV) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {key.codsup, key.codcon, key.codges, trimRight(conto), descr, sotto, amount, daav});
    } else {
        // The row is found by the code it was loaded with, because this same statement may give it
        // a new one.
        execN(db, QStringLiteral("UPDATE ANPREV SET APV_SOTTO = ?, APV_DESCR = ?, APV_IMPORTO = ?, APV_DAAV = ? "
                               "WHERE ")
                    + kOwnerKey + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ?"),
                platform::Params{sotto, descr, amount, daav} + keyParams(key) << trimRight(conto)
                                                                                 << loadedSotto);
    }
    // Has to follow the insert or update, since the sum is taken from the stored rows.
    updateAccountTotal(db, key, trimRight(conto));
    tx.commit();
    result.storedAmount = amount;
    return result;
}

// No condition on the sub-account code: the account row goes together with all its sub-accounts,
// whatever their amounts.
void deleteAccount(platform::Database &db, const BudgetRow &row)
{
    execN(db, QStringLiteral("DELETE FROM ANPREV WHERE ") + kOwnerKey + QStringLiteral(" AND APV_CONTO = ?"),
            keyParams(row.key) << row.conto);
}

void deleteYear(platform::Database &db, const ChartKey &key)
{
    execN(db, QStringLiteral("DELETE FROM ANPREV WHERE ") + kOwnerKey, keyParams(key));
}

// Only sub-accounts at 0 may go. Since such a row adds nothing to its account, deleteSubAccount
// can leave the account's total as it is.
std::optional<Refusal> subAccountDeleteRefusal(const BudgetRow &row)
{
    if (row.sotto.isEmpty())
        return Refusal{QStringLiteral("Selezionare un sottoconto !")};
    if (row.importo != 0)
        return Refusal{QStringLiteral("Selezionare un sottoconto con importo 0 !")};
    return std::nullopt;
}

// If the row has gained an amount, nothing is deleted and the caller is not told; only a fresh
// read shows that the row is still there.
void deleteSubAccount(platform::Database &db, const BudgetRow &row)
{
    // The amount is tested again: another workstation may have given the row one meanwhile.
    execN(db, QStringLiteral("DELETE FROM ANPREV WHERE ") + kOwnerKey
                + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ? AND IFNULL(APV_IMPORTO, 0) = 0"),
            keyParams(row.key) << row.conto << row.sotto);
}

// With an empty sub-account code this changes the account row, otherwise the one sub-account. The
// text goes through cut for its column before it is stored.
void updateDescription(platform::Database &db, const BudgetRow &row, const QString &descr)
{
    execN(db, QStringLiteral("UPDATE ANPREV SET APV_DESCR = ? WHERE ") + kOwnerKey
                + QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ?"),
            platform::Params{rowwriter::cut(QStringLiteral("ANPREV"), QStringLiteral("APV_DESCR"), descr)}
                + keyParams(row.key) << row.conto << row.sotto);
}

// Raises by the percentage, drops the decimals, then rounds down to a multiple of the step:
// 1234.56 with 10 percent and step 10 gives 1358, then 1350. The 0.005 keeps a quotient that falls
// a hair below a whole number from losing a step; it also lifts 1996 to 2000 at step 1000. The
// step must not be 0, and negative amounts move away from zero.
double raisedAmount(double x, double percent, double step)
{
    const double y = std::floor(x + x * percent / 100.0);
    const double z = step * std::floor(y / step + 0.005);
    return Arrotonda(z, 2);
}

// Reads the source chart, plans the target rows in memory, then inserts them and computes the
// account totals in one transaction. Chart and amounts may come from different years, and each
// from either the budget or the final accounts.
GenerationResult generate(platform::Database &db, const GenerationRequest &r)
{
    GenerationResult result;
    const QString ownerField = r.supercondominium ? QStringLiteral("CODSUP") : QStringLiteral("CODCON");
    // Both tables have the same columns under different prefixes, apart from the amount. The
    // column order is fixed, so the code below reads either table by position, with the amount at
    // index 5.
    auto sourceSql = [&](bool final, const QString &extra) {
        const QString p = final ? QStringLiteral("ACN_") : QStringLiteral("APV_");
        const QString table = final ? QStringLiteral("ANCONS") : QStringLiteral("ANPREV");
        const QString amount = final ? QStringLiteral("ACN_SALDO") : QStringLiteral("APV_IMPORTO");
        return QStringLiteral("SELECT %1CONTO, %1SOTTO, %1DESCR, %1DAAV, %1CODTBM, %2 FROM %3 WHERE %1%4 = ? "
                              "AND %1CODGES = ?%5")
            .arg(p, amount, table, ownerField, extra);
    };

    const std::vector<QVariantList> source =
        rowsN(db, sourceSql(r.sourceIsFinal, {}), {r.sourceOwner, r.sourceYear});
    if (source.empty()) {
        result.message = QStringLiteral("Piano dei conti inesistente !");
        return result;
    }

    // For a supercondominium the target owner is the codsup and codcon stays unset; for a
    // condominium the owner is the codcon and its codsup comes separately.
    ChartKey target;
    target.codges = r.targetYear;
    if (r.supercondominium) {
        target.codsup = r.targetOwner;
    } else {
        target.codsup = r.targetSup;
        target.codcon = r.targetOwner;
    }
    const bool sameOwner = r.sourceOwner == r.targetOwner;
    const QString amountsSql =
        sourceSql(r.amountsFromFinal, r.amountsFromFinal ? QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ?")
                                                         : QStringLiteral(" AND APV_CONTO = ? AND APV_SOTTO = ?"));

    // Every row is planned and tested before the first is written, so a clash leaves the year as it was.
    std::vector<BudgetRow> planned;
    QSet<QString> seen;
    for (const QVariantList &s : source) {
        BudgetRow row;
        row.key = target;
        row.conto = textOf(s.value(0));
        row.sotto = textOf(s.value(1));
        if (isSkippedBySource(row.conto, r.sourceIsFinal))
            continue;
        row.descr = textOf(s.value(2));
        row.daav = textOf(s.value(3));
        // The millesimal table code is carried over only within the same owner; under another
        // owner the account starts without a table.
        row.codtbm = sameOwner ? textOf(s.value(4)) : QString();
        // Account rows get no amount here, as theirs is computed from the sub-accounts once all
        // rows are inserted.
        if (r.copyAmounts && !row.sotto.isEmpty()) {
            const std::vector<QVariantList> found =
                rowsN(db, amountsSql, {r.sourceOwner, r.amountsYear, row.conto, row.sotto});
            // A sub-account that the amounts year does not have is left out of the new chart
            // altogether, not entered with 0.
            if (found.empty())
                continue;
            // The source amount is kept beside the raised one, so the new row still shows the
            // figure it started from.
            row.rifimp = found.front().value(5).toDouble();  // a missing amount counts as 0
            row.importo = raisedAmount(row.rifimp, r.percent, r.step);
        }
        // The separator keeps pairs apart that would otherwise join into the same text, such as
        // "A" with "1B" and "A1" with "B".
        const QString id = row.conto.toUpper() + QLatin1Char('\x1f') + row.sotto.toUpper();
        // The set catches doubles within the source, even those differing only in case; the query
        // catches rows the target year already holds.
        const bool clash =
            seen.contains(id)
            || scalarN(db, QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE APV_%1 = ? AND APV_CODGES = ? "
                                        "AND APV_CONTO = ? AND APV_SOTTO = ?")
                             .arg(ownerField),
                         {r.targetOwner, r.targetYear, row.conto, row.sotto}, 0)
                       .toInt()
                   > 0;
        if (clash) {
            result.message = QStringLiteral("Piano dei conti già caricato !");
            return result;
        }
        seen.insert(id);
        planned.push_back(row);
    }

    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (const BudgetRow &row : planned)
        execN(db, QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CODTBM, APV_CONTO, "
                               "APV_SOTTO, APV_DESCR, APV_DAAV, APV_IMPORTO, APV_RIFIMP) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {row.key.codsup, row.key.codcon, row.key.codges, row.codtbm, row.conto, row.sotto, row.descr,
                 row.daav, row.importo, row.rifimp});

    // The same signed rule as the sub-account record: "D" adds, the other side subtracts.
    double total = 0;
    // Read back from the table, so accounts that were in the target year before this run are
    // totalled again and counted in the result too.
    const std::vector<QVariantList> accounts =
        rowsN(db, QStringLiteral("SELECT APV_CONTO FROM ANPREV WHERE ") + kOwnerKey
                    + QStringLiteral(" AND APV_SOTTO = '' ORDER BY APV_CONTO"),
                keyParams(target));
    for (const QVariantList &a : accounts) {
        const QString conto = textOf(a.value(0));
        total += signedSubAccountSum(db, target, conto);
        updateAccountTotal(db, target, conto);
    }
    tx.commit();

    result.written = true;
    result.total = Arrotonda(total, 2);
    result.message = r.copyAmounts ? QStringLiteral("Piano dei conti preventivo caricato, totale ")
                                         + FormatoImporto(result.total) + QStringLiteral(" !")
                                   : QStringLiteral("Piano dei conti preventivo caricato !");
    return result;
}

// Leaves out the codes that isSkippedBySource drops for a budget source; "%" is therefore offered
// for copying.
QStringList copyableAccounts(platform::Database &db, const QString &codges)
{
    QStringList codes;
    for (const QVariantList &r : rowsN(db, QStringLiteral("SELECT APV_CONTO FROM ANPREV WHERE APV_CODGES = ? "
                                                        "AND APV_SOTTO = '' ORDER BY APV_CONTO"),
                                         {codges})) {
        const QString code = textOf(r.value(0));
        if (code != QLatin1String("ZZ") && code != QLatin1String("ZY") && code != QLatin1String("$"))
            codes << code;
    }
    return codes;
}

QString accountDescription(platform::Database &db, const QString &codges, const QString &conto)
{
    return textOf(scalarN(db, QStringLiteral("SELECT APV_DESCR FROM ANPREV WHERE APV_CODGES = ? AND APV_CONTO = ? "
                                           "AND APV_SOTTO = ''"),
                            {codges, conto}));
}

// Copies the account row and its sub-accounts under a new code in the same year. The amounts are
// copied as they stand, the account's total among them, so nothing is recomputed. The millesimal
// table is not copied.
CopyResult copyAccount(platform::Database &db, const QString &codges, const QString &fromCode,
                       const QString &newCodeTyped)
{
    CopyResult result;
    if (fromCode.isEmpty()) {
        result.message = QStringLiteral("Selezionare conto da copiare!");
        return result;
    }
    // From here on a refusal concerns the new code, so the caller is told to put the focus there;
    // it is cleared again after a successful copy.
    result.focusNewCode = true;
    const QString newCode = trimRight(newCodeTyped.toUpper());
    if (newCode.isEmpty()) {
        result.message = QStringLiteral("Indicare sigla nuovo conto!");
        return result;
    }
    // The same code rules as the account record.
    if (isReservedNewAccount(newCode) || newCode.contains(QLatin1Char(' '))) {
        result.message = QStringLiteral("Conto non inseribile !");
        return result;
    }
    if (scalarN(db, QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = ? AND APV_CONTO = ? "
                                 "AND APV_SOTTO = ''"),
                  {codges, newCode}, 0)
            .toInt()
        > 0) {
        result.message = QStringLiteral("Conto già presente!");
        return result;
    }

    // The source rows are read inside the transaction, so no other writer can change them between
    // the read and the inserts.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const std::vector<QVariantList> rows =
        rowsN(db, QStringLiteral("SELECT APV_CODSUP, APV_CODCON, APV_CODGES, APV_SOTTO, APV_DESCR, APV_DAAV, "
                               "APV_IMPORTO FROM ANPREV WHERE APV_CODGES = ? AND APV_CONTO = ? "
                               "ORDER BY APV_SOTTO"),
                {codges, fromCode});
    for (const QVariantList &r : rows) {
        if (r.value(3).isNull())
            continue;  // a row without sub-account code would become a second account row
        execN(db, QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, "
                               "APV_DESCR, APV_DAAV, APV_IMPORTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {textOf(r.value(0)), textOf(r.value(1)), textOf(r.value(2)), newCode, textOf(r.value(3)),
                 textOf(r.value(4)), textOf(r.value(5)), r.value(6).toDouble()});
    }
    tx.commit();
    result.copied = true;
    result.focusNewCode = false;
    result.message = QStringLiteral("Conto e sottoconti copiati!");
    return result;
}

// Leaves behind a named query that repeats the heading and the year's description on every chart
// row, so the print gets all it needs from one source.
void preparePrint(platform::Database &db, bool supercondominium, const QString &ownerCode,
                  const QString &yearCode, const QString &yearDescr)
{
    const std::vector<QVariantList> heading =
        supercondominium
            ? rowsN(db, QStringLiteral("SELECT ASU_DESCR1, ASU_DESCR2, ASU_DESCR3 FROM ANSUPER WHERE ASU_CODSUP = ?"),
                      {ownerCode})
            : rowsN(db, QStringLiteral("SELECT ACO_DESCR1, ACO_DESCR2, ACO_DESCR3 FROM ANCONDO WHERE ACO_CODCON = ?"),
                      {ownerCode});
    // Three blank lines stand in when the owner has no heading row, so the query still gets all
    // its values.
    QStringList lines{QString(), QString(), QString()};
    if (!heading.empty())
        for (int i = 0; i < 3; ++i)
            lines[i] = textOf(heading.front().value(i));
    const QString name = QStringLiteral("QSTPCP");
    // Any query left by an earlier print is removed first, since its heading and year belong to
    // that print.
    if (db.hasNamedQuery(name))
        db.removeNamedQuery(name);
    // The values follow the placeholders: three heading lines, the year's description, and last
    // the year code for the WHERE clause.
    db.setNamedQuery(name,
                     QStringLiteral("SELECT ? AS D1, ? AS D2, ? AS D3, ? AS D4, APV_CONTO, APV_SOTTO, APV_DESCR, "
                                    "APV_DAAV FROM ANPREV WHERE APV_CODGES = ? ORDER BY APV_CONTO, APV_SOTTO"),
                     texts({lines[0], lines[1], lines[2], yearDescr, yearCode}));
}

}  // namespace BudgetChart
