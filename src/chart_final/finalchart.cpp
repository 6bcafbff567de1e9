/*
 * Reads, checks and changes the final-accounts chart kept in ANCONS, where an account is the row
 * with an empty ACN_SOTTO and its sub-accounts share its ACN_CONTO. List rows become a FinalRow
 * through rowFrom and go to the delete and description functions; typed input goes to the save
 * functions, which return a Refusal before writing or nothing on success. The delete functions
 * check nothing themselves, so the caller asks the matching refusal function first. preparePrint
 * stores the print query, copyAccount duplicates an account within its year, and generate builds a
 * year's chart from another chart.
 */
#include "finalchart.h"

#include "charts/chartflag.h"
#include "charts/chartsql.h"

#include "schema/rowwriter.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QLocale>

#include <cmath>

namespace FinalChart {

// Account rows only, without '$' and '%'. The LEFT JOIN keeps an account that has no table, with a
// null ATB_DESCR.
const char *const kAccountsListSql =
    "SELECT ANCONS.ACN_CODSUP, ANCONS.ACN_CODCON, ANCONS.ACN_CODGES, ANCONS.ACN_CONTO, ANCONS.ACN_SOTTO, "
    "ANCONS.ACN_DESCR, ANTBMILL.ATB_DESCR, ANCONS.ACN_DAAV, ANCONS.ACN_CODTBM, ANCONS.ACN_FLAG, "
    "ANCONS.ACN_DETTAGLIO, ANCONS.ACN_IMPORTOA, ANCONS.ACN_IMPORTOD, ANCONS.ACN_INICOMP, ANCONS.ACN_FINCOMP, "
    "ANCONS.ACN_PCONDUT FROM ANCONS LEFT JOIN ANTBMILL ON ANCONS.ACN_CODTBM = ANTBMILL.ATB_CODTBM "
    "WHERE ANCONS.ACN_CODGES = ? AND ANCONS.ACN_SOTTO = '' AND ANCONS.ACN_CONTO <> '$' "
    "AND ANCONS.ACN_CONTO <> '%' ORDER BY ANCONS.ACN_CONTO";

#define FINAL_ROW_FIELDS                                                                                      \
    "SELECT ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM, "      \
    "ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO, ACN_DETTAGLIO, ACN_FLAG, ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, "   \
    "ACN_PCONDUT FROM ANCONS "

#define SPLIT_VIEW "(SELECT V FROM temp.COSOVISTA) = 1"

// One statement serves two views, chosen by the number in temp.COSOVISTA, so setSubAccountsView
// must have run on this connection before. With 1 it lists the '%' rows and the rows linked to
// them, ordered by link; with another value, or an empty table, it lists everything but '$'. A
// CASE without ELSE gives NULL, so in the plain view the first two sort keys tie and ACN_CONTO,
// ACN_SOTTO decide the order.
const char *const kSubAccountsListSql =
    FINAL_ROW_FIELDS "WHERE ACN_CODGES = ? AND CASE WHEN " SPLIT_VIEW " THEN (ACN_CONTO = '%' OR ACN_CONTOF = '%') "
    "ELSE ACN_CONTO <> '$' END ORDER BY CASE WHEN " SPLIT_VIEW " THEN ACN_CONTOF END, "
    "CASE WHEN " SPLIT_VIEW " THEN ACN_SOTTOF END, ACN_CONTO, ACN_SOTTO";

// Keeps exactly one row, which the list statement reads as a single value. The table is temporary,
// so the choice belongs to this connection and is gone when it closes.
void setSubAccountsView(platform::Database &db, int view)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS COSOVISTA (V INTEGER)"));
    db.exec(QStringLiteral("DELETE FROM temp.COSOVISTA"));
    db.exec(QStringLiteral("INSERT INTO temp.COSOVISTA (V) VALUES (?)"), {view});
}

#undef SPLIT_VIEW
#undef FINAL_ROW_FIELDS

namespace {

using namespace chartsql;

// Holds three placeholders: a statement using it binds the owner key in this order and at this
// position, which in an UPDATE is after the values of SET.
const QString kOwnerKey = QStringLiteral("ACN_CODSUP = ? AND ACN_CODCON = ? AND ACN_CODGES = ?");

// An empty sotto asks for the account row itself, as saveAccount does.
bool rowExists(platform::Database &db, const ChartKey &key, const QString &conto, const QString &sotto)
{
    return exists(db, QStringLiteral("SELECT 1 FROM ANCONS WHERE ") + kOwnerKey
                          + QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                  keyParams(key) << conto << sotto);
}

// True when a row of the year points at this '%' sub-account through ACN_CONTOF and ACN_SOTTOF.
bool splitLinked(platform::Database &db, const QString &codges, const QString &sotto)
{
    return exists(db, QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTOF = '%' AND ACN_SOTTOF = ?"),
                  {codges, sotto});
}

bool supplyUses(platform::Database &db, const QString &codges, const QString &conto, const QString &sotto)
{
    return exists(db, QStringLiteral("SELECT 1 FROM TBENEL WHERE TEN_CODGES = ? AND TEN_CONTO = ? AND TEN_SOTTO = ?"),
                  {codges, conto, sotto});
}

// The reference checks of a sub-account row (totals read with the list, the rest read now).
std::optional<Refusal> referenceRefusal(platform::Database &db, const FinalRow &row)
{
    // Split links can only point at '%' sub-accounts, so other rows skip that query. The first
    // reference found gives the message.
    if (row.conto == QLatin1String("%") && splitLinked(db, row.key.codges, row.sotto))
        return Refusal{QStringLiteral("Impossibile cancellare il sottoconto: sono presenti riferimenti nel piano dei conti consuntivo!")};
    if (hasMovements(db, row.key.codges, row.conto, row.sotto))
        return Refusal{QStringLiteral("Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio movimenti!")};
    if (supplyUses(db, row.key.codges, row.conto, row.sotto))
        return Refusal{QStringLiteral("Impossibile cancellare il sottoconto: sono presenti riferimenti nell'archivio utenze!")};
    return std::nullopt;
}

}  // namespace

// Serves both list statements although their columns differ: a number missing from the map becomes
// 0 and a missing date an invalid QDate. The accounts list, for instance, has no ACN_SALDO, so
// saldo is 0 there and says nothing about the stored value.
FinalRow rowFrom(const QVariantMap &values)
{
    auto get = [&](const char *name) { return values.value(QString::fromLatin1(name)); };
    FinalRow row;
    readChartRow(row, values, QStringLiteral("ACN_"));
    row.flag = ChartFlag::takesPart(get("ACN_FLAG")) ? QStringLiteral("S") : QStringLiteral("N");
    row.dettaglio = textOf(get("ACN_DETTAGLIO"));
    row.pcondut = get("ACN_PCONDUT");
    // The first ten characters are the ISO date, so "2023-05-01 00:00:00" is read as 2023-05-01;
    // text that is no date gives an invalid QDate.
    row.inicomp = QDate::fromString(textOf(get("ACN_INICOMP")).left(10), Qt::ISODate);
    row.fincomp = QDate::fromString(textOf(get("ACN_FINCOMP")).left(10), Qt::ISODate);
    row.contof = textOf(get("ACN_CONTOF"));
    row.sottof = textOf(get("ACN_SOTTOF"));
    row.quotaf = get("ACN_QUOTAF").toInt();
    row.importod = get("ACN_IMPORTOD").toDouble();
    row.importoa = get("ACN_IMPORTOA").toDouble();
    row.saldo = get("ACN_SALDO").toDouble();
    return row;
}

// An empty box counts as 0, while nullopt means text that can't be read, which the save functions
// turn into a refusal. Callers must keep the two apart.
std::optional<double> parsePercent(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;  // the box turns a point into a comma: a point can only be pasted
    return parseDecimal(text);
}

QString percentText(const QVariant &value)
{
    if (value.isNull() || !value.canConvert<double>())
        return {};
    // Italian number format puts a point between thousands, which parsePercent would refuse, so it
    // is taken out: 12345.5 is formatted as "12.345,5" and returned as "12345,5".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value.toDouble(), 'g', 15).remove(QLatin1Char('.'));
}

// True when the table exists with ATB_CONTATORE set to either N or S; an empty code, an unknown
// table or another value gives false.
bool tableHasMeterFlag(platform::Database &db, const QString &codtbm)
{
    if (codtbm.isEmpty())
        return false;
    const QString flag = textOf(db.scalar(QStringLiteral("SELECT ATB_CONTATORE FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                                          {codtbm}));
    return flag == QLatin1String("N") || flag == QLatin1String("S");
}

// Runs the checks first, in the order the user meets the messages, and writes only when they have
// passed. loadedCode is the code the record was opened with; the update finds its rows by it,
// since the typed code may differ.
std::optional<Refusal> saveAccount(platform::Database &db, const AccountInput &in)
{
    const QString code = trimRight(in.code.toUpper());
    if (code.trimmed().isEmpty())
        return refusedBox(QStringLiteral("Inserimento conto obbligatorio !"), ChartBox::Code);
    // Applies to inserts only, so an existing ZY or ZZ account can still be opened and saved under
    // its own code.
    if (in.insert && (code == QLatin1String("ZY") || code == QLatin1String("ZZ") || code.contains(QLatin1Char(' '))))
        return refusedBox(QStringLiteral("Conto non inseribile !"), ChartBox::Code);
    // An unchanged code is not looked up, because the row being saved would be found as its own
    // duplicate.
    if ((in.insert || code != in.loadedCode) && rowExists(db, in.key, code, QString()))
        return refusedBox(QStringLiteral("Conto già esistente !"), ChartBox::Code);
    QDate start, end;
    // With the dates switched off, start and end stay invalid and go to isoOrNull as such. The
    // last number of these refusals tells the two dates apart, 0 for the start and 1 for the end.
    if (in.datesEnabled) {
        if (noDateTyped(in.start))
            return Refusal{QStringLiteral("Inserire data inizio competenza!"), platform::Icon::Critical, 0};
        if (noDateTyped(in.end))
            return Refusal{QStringLiteral("Inserire data fine competenza!"), platform::Icon::Critical, 1};
        start = typedDate(in.start);
        if (!start.isValid())
            return Refusal{kBadDate, platform::Icon::None, 0};
        end = typedDate(in.end);
        if (!end.isValid())
            return Refusal{kBadDate, platform::Icon::None, 1};
        if (end < start)
            return Refusal{
                QStringLiteral("La data di fine competenza deve essere maggiore di quella di inizio competenza!"),
                platform::Icon::Critical, 1};
    }
    const std::optional<double> percent = parsePercent(in.percent);
    if (!percent)
        return refusedBox(QStringLiteral("Percentuale conduttore non corretta !"), ChartBox::Percent);

    // The update path writes up to three sets of rows, the account, its sub-accounts and its
    // movements; one transaction keeps them in step.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    if (in.insert) {
        db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CODTBM, ACN_CONTO, ACN_DESCR, "
                               "ACN_DAAV, ACN_SOTTO, ACN_FLAG, ACN_PCONDUT, ACN_INICOMP, ACN_FINCOMP) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"),
                texts({in.key.codsup, in.key.codcon, in.key.codges, in.codtbm, code, in.descr, in.daav, in.flag,
                       *percent, isoOrNull(start), isoOrNull(end)}));
    } else {
        db.exec(QStringLiteral("UPDATE ANCONS SET ACN_CONTO = ?, ACN_DESCR = ?, ACN_CODTBM = ?, ACN_FLAG = ?, "
                               "ACN_PCONDUT = ?, ACN_INICOMP = ?, ACN_FINCOMP = ? WHERE ")
                    + kOwnerKey + QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
                texts({code, in.descr, in.codtbm, in.flag, *percent, isoOrNull(start), isoOrNull(end), in.key.codsup,
                       in.key.codcon, in.key.codges, in.loadedCode}));
        // Sub-accounts hold their own copy of table, flag and percentage, so the account's values
        // are passed down to the rows under loadedCode. A percentage given to one sub-account by
        // saveSubAccount is overwritten here.
        db.exec(QStringLiteral("UPDATE ANCONS SET ACN_CODTBM = ?, ACN_FLAG = ?, ACN_PCONDUT = ? WHERE ") + kOwnerKey
                    + QStringLiteral(" AND ACN_CONTO = ?"),
                texts({in.codtbm, in.flag, *percent, in.key.codsup, in.key.codcon, in.key.codges, in.loadedCode}));
        // The account's movements in this year are marked to match the table: S without one, Z
        // with one. AMO_SOTTO is not tested, so movements on its sub-accounts change too.
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_RIP = ? WHERE AMO_CODGES = ? AND AMO_CONTO = ?"),
                texts({in.codtbm.isEmpty() ? QStringLiteral("S") : QStringLiteral("Z"), in.key.codges, in.loadedCode}));
    }
    tx.commit();
    return std::nullopt;
}

// Returns the first reason against deleting the account, or nothing. As deleteAccount takes the
// sub-accounts away as well, they are examined along with the account.
std::optional<Refusal> accountDeleteRefusal(platform::Database &db, const FinalRow &row)
{
    if (row.conto == QLatin1String("ZZ"))
        return Refusal{QStringLiteral("Impossibile eliminare il conto !")};
    if (row.importod != 0 || row.importoa != 0)
        return Refusal{QStringLiteral("Selezionare un conto con importo 0 !")};
    const std::vector<QVariantList> rows =
        db.rows(QStringLiteral("SELECT ACN_SOTTO, ACN_IMPORTOD, ACN_IMPORTOA FROM ANCONS WHERE ") + kOwnerKey
                    + QStringLiteral(" AND ACN_CONTO = ? ORDER BY ACN_SOTTO"),
                texts(keyParams(row.key) << row.conto));
    // The query has no condition on ACN_SOTTO, so the account's own row comes round too, with an
    // empty sotto. Amounts are tested again here as stored now, since those in row date from the
    // reading of the list.
    for (const QVariantList &r : rows) {
        if (r.value(1).toDouble() != 0 || r.value(2).toDouble() != 0)
            return Refusal{QStringLiteral("Selezionare un conto con importo 0 !")};
        // A copy of the account's row lends its key and conto, the fields referenceRefusal needs
        // besides sotto.
        FinalRow each = row;
        each.sotto = textOf(r.value(0));
        if (auto refusal = referenceRefusal(db, each))
            return refusal;
    }
    return std::nullopt;
}

// Removes the account and its sub-accounts in one statement, with no check of amounts or
// references: accountDeleteRefusal must have returned nothing just before.
void deleteAccount(platform::Database &db, const FinalRow &row)
{
    db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ") + kOwnerKey + QStringLiteral(" AND ACN_CONTO = ?"),
            texts(keyParams(row.key) << row.conto));
}

// Works on the amounts read with the list and queries the database only for references, last,
// after the cheap tests have passed.
std::optional<Refusal> subAccountDeleteRefusal(platform::Database &db, const FinalRow &row)
{
    if (row.sotto.isEmpty())
        return Refusal{QStringLiteral("Selezionare un sottoconto !")};
    if (row.conto == QLatin1String("ZZ"))
        return Refusal{QStringLiteral("Impossibile cancellare un sottoconto ZZ!")};
    if (row.importod != 0 || row.importoa != 0)
        return Refusal{QStringLiteral("Selezionare un sottoconto con importo 0 !")};
    return referenceRefusal(db, row);
}

// The sotto must not be empty: the condition would then match the account's own row and leave its
// sub-accounts without it. subAccountDeleteRefusal rules this out.
void deleteSubAccount(platform::Database &db, const FinalRow &row)
{
    db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ") + kOwnerKey + QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
            texts(keyParams(row.key) << row.conto << row.sotto));
}

// Changes one row, the account itself when sotto is empty. The text passes through rowwriter::cut
// for this column before it is stored.
void updateDescription(platform::Database &db, const FinalRow &row, const QString &descr)
{
    db.exec(QStringLiteral("UPDATE ANCONS SET ACN_DESCR = ? WHERE ") + kOwnerKey
                + QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
            texts(platform::Params{rowwriter::cut(QStringLiteral("ANCONS"), QStringLiteral("ACN_DESCR"), descr)} << keyParams(row.key) << row.conto << row.sotto));
}

bool hasMovements(platform::Database &db, const QString &codges, const QString &conto, const QString &sotto)
{
    return exists(db, QStringLiteral("SELECT 1 FROM ANMOVIME WHERE AMO_CODGES = ? AND AMO_CONTO = ? AND AMO_SOTTO = ?"),
                  {codges, conto, sotto});
}

// Movements, split links and supplies name a sub-account by its code, and saveSubAccount doesn't
// carry a new code over to them. The same three references also block a delete in
// referenceRefusal.
bool subAccountCodeLocked(platform::Database &db, const FinalRow &row)
{
    return hasMovements(db, row.key.codges, row.conto, row.sotto)
           || (row.conto == QLatin1String("%") && splitLinked(db, row.key.codges, row.sotto))
           || supplyUses(db, row.key.codges, row.conto, row.sotto);
}

// parseTargetEntry takes this text apart again by its blanks, so the two must change together.
QString SplitTarget::text() const { return conto + QLatin1Char(' ') + sotto + QLatin1Char(' ') + descr; }

// Offers the sub-accounts of '%' in this year; the '%' account row is left out by its empty
// ACN_SOTTO.
std::vector<SplitTarget> splitTargets(platform::Database &db, const QString &codges)
{
    std::vector<SplitTarget> out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? "
                                "AND ACN_CONTO = '%' AND ACN_SOTTO <> '' ORDER BY ACN_CONTO, ACN_SOTTO"),
                 texts({codges})))
        out.push_back({textOf(r.value(0)), textOf(r.value(1)), textOf(r.value(2))});
    return out;
}

// Undoes SplitTarget::text by position: a code of one or two characters, a blank, a code of one to
// three, a blank, then the description. It relies on codes holding no blanks. "% A12 Acqua" gives
// "%", "A12" and "Acqua"; "AB C1 Gas" gives "AB", "C1" and "Gas".
SplitTarget parseTargetEntry(const QString &entry)
{
    SplitTarget t;
    const bool oneChar = entry.size() > 1 && entry.at(1) == QLatin1Char(' ');
    t.conto = entry.left(oneChar ? 1 : 2);
    const QString rest = entry.mid(oneChar ? 2 : 3);
    // Three characters is the assumption until a blank turns up earlier, at index 1 or 2 of the
    // rest.
    int n = 3;
    if (rest.size() > 1 && rest.at(1) == QLatin1Char(' '))
        n = 1;
    else if (rest.size() > 2 && rest.at(2) == QLatin1Char(' '))
        n = 2;
    t.sotto = rest.left(n);
    // Skips the blank after the code, so blanks inside the description survive.
    t.descr = rest.mid(n + 1);
    return t;
}

// Checks quota, code and percentage, then inserts or updates a single ANCONS row, found by
// loadedSotto when it is changed. One statement does the write, so no transaction is opened.
std::optional<Refusal> saveSubAccount(platform::Database &db, const SubAccountInput &in)
{
    // A quota divides the utility bills of its target: a whole number of at least 1 when a target is chosen.
    const std::optional<qint64> typedQuota = parseWholeNumber(in.quota, true);
    const qint64 quota = typedQuota.value_or(0);
    // With the quota switched off, the typed text isn't judged, and one that can't be read is
    // stored as 0. When it is on, 1 to 32767 is accepted.
    if (in.quotaEnabled && (!typedQuota || quota < 1 || quota > 32767))
        return refusedBox(QStringLiteral("Inserire quota maggiore di 0 !"), ChartBox::Quota);
    const QString sotto = trimRight(in.sotto.toUpper());
    if (sotto.trimmed().isEmpty())
        return refusedBox(QStringLiteral("Inserimento sottoconto obbligatorio !"), ChartBox::Code);
    if (in.insert && (in.conto == QLatin1String("ZY") || in.conto == QLatin1String("ZZ")))
        return Refusal{QStringLiteral("Sottoconto non inseribile!")};
    if (sotto.contains(QLatin1Char(' ')))
        return refusedBox(QStringLiteral("Sottoconto non inseribile!"), ChartBox::Code);
    // As for accounts, an unchanged code is not looked up, or the row would clash with itself.
    if ((in.insert || sotto != in.loadedSotto) && rowExists(db, in.key, in.conto, sotto))
        return refusedBox(QStringLiteral("Sottoconto già esistente !"), ChartBox::Code);
    const std::optional<double> percent = parsePercent(in.percent);
    if (!percent)
        return refusedBox(QStringLiteral("Percentuale conduttore non corretta !"), ChartBox::Percent);

    if (in.insert) {
        db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_DESCR, ACN_SOTTO, "
                               "ACN_DAAV, ACN_DETTAGLIO, ACN_FLAG, ACN_CODTBM, ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, "
                               "ACN_PCONDUT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                texts({in.key.codsup, in.key.codcon, in.key.codges, in.conto, in.descr, sotto, in.daav, in.dettaglio,
                       in.flag, in.codtbm, in.contof, in.sottof, quota, *percent}));
    } else {
        // Table, flag and D/A are not written on a change: the table and flag of existing
        // sub-accounts are set from the account by saveAccount.
        db.exec(QStringLiteral("UPDATE ANCONS SET ACN_SOTTO = ?, ACN_DESCR = ?, ACN_DETTAGLIO = ?, ACN_CONTOF = ?, "
                               "ACN_SOTTOF = ?, ACN_QUOTAF = ?, ACN_PCONDUT = ? WHERE ")
                    + kOwnerKey + QStringLiteral(" AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                texts({sotto, in.descr, in.dettaglio, in.contof, in.sottof, quota, *percent, in.key.codsup,
                       in.key.codcon, in.key.codges, in.conto, in.loadedSotto}));
    }
    return std::nullopt;
}

}  // namespace FinalChart

namespace FinalChart {

// Replaces the named query QSTPCC with one bound to this owner and year. The three heading lines
// travel as constant columns D1 to D3 beside the year's description in D4, so they are repeated on
// every row of the chart.
void preparePrint(platform::Database &db, bool supercondominium, const QString &ownerCode, const QString &yearCode,
                  const QString &yearDescr)
{
    const std::vector<QVariantList> heading =
        supercondominium
            ? db.rows(QStringLiteral("SELECT ASU_DESCR1, ASU_DESCR2, ASU_DESCR3 FROM ANSUPER WHERE ASU_CODSUP = ?"),
                      texts({ownerCode}))
            : db.rows(QStringLiteral("SELECT ACO_DESCR1, ACO_DESCR2, ACO_DESCR3 FROM ANCONDO WHERE ACO_CODCON = ?"),
                      texts({ownerCode}));
    // An owner code without a row leaves three empty heading lines, and the query is still stored.
    QStringList lines{QString(), QString(), QString()};
    if (!heading.empty())
        for (int i = 0; i < 3; ++i)
            lines[i] = textOf(heading.front().value(i));
    const QString name = QStringLiteral("QSTPCC");
    // A definition left by an earlier print holds that print's headings and year, so it is removed
    // before the new one is set.
    if (db.hasNamedQuery(name))
        db.removeNamedQuery(name);
    // The values are bound in the order of the placeholders: four headings first, the year code
    // last.
    db.setNamedQuery(name,
                     QStringLiteral("SELECT ? AS D1, ? AS D2, ? AS D3, ? AS D4, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, "
                                    "ACN_DETTAGLIO, ACN_PCONDUT, ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF FROM ANCONS "
                                    "WHERE ACN_CODGES = ? ORDER BY ACN_CONTO, ACN_SOTTO"),
                     texts({lines[0], lines[1], lines[2], yearDescr, yearCode}));
}

}  // namespace FinalChart

namespace FinalChart {

// Leaves out ZZ, ZY and '$' but keeps '%', unlike the accounts list.
QStringList copyableAccounts(platform::Database &db, const QString &codges)
{
    QStringList codes;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT ACN_CONTO FROM ANCONS WHERE ACN_CODGES = ? "
                                                        "AND ACN_SOTTO = '' ORDER BY ACN_CONTO"),
                                         texts({codges}))) {
        const QString code = textOf(r.value(0));
        if (code != QLatin1String("ZZ") && code != QLatin1String("ZY") && code != QLatin1String("$"))
            codes << code;
    }
    return codes;
}

QString accountDescription(platform::Database &db, const QString &codges, const QString &conto)
{
    return textOf(db.scalar(QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? "
                                           "AND ACN_SOTTO = ''"),
                            texts({codges, conto})));
}

// Copies an account with its sub-accounts to a new code in the same year. A problem comes back as
// a message with copied left unset, and nothing is written in that case.
ChartCopyResult copyAccount(platform::Database &db, const QString &codges, const QString &fromCode,
                                    const QString &newCodeTyped)
{
    ChartCopyResult result;
    if (fromCode.isEmpty()) {
        result.message = QStringLiteral("Selezionare conto da copiare!");
        return result;
    }
    // Set from here on, so every later result, success included, asks for the focus on the new
    // code; a missing source account does not.
    result.focusNewCode = true;
    const QString newCode = trimRight(newCodeTyped.toUpper());
    if (newCode.trimmed().isEmpty()) {
        result.message = QStringLiteral("Indicare sigla nuovo conto!");
        return result;
    }
    // The same code rules as the account record.
    if (newCode == QLatin1String("ZZ") || newCode == QLatin1String("ZY") || newCode.contains(QLatin1Char(' '))) {
        result.message = QStringLiteral("Conto non inseribile !");
        return result;
    }
    if (exists(db, QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
               {codges, newCode})) {
        result.message = QStringLiteral("Conto già presente!");
        return result;
    }
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // The first placeholder stands in the SELECT list, so the new code is bound before the year
    // and source code. Amounts and split links (ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF) are not among
    // the columns, so the copy doesn't take them over. Null texts become empty and a null
    // percentage 0, while null dates stay null.
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CODTBM, ACN_CONTO, ACN_SOTTO, "
                           "ACN_DESCR, ACN_DAAV, ACN_FLAG, ACN_DETTAGLIO, ACN_PCONDUT, ACN_INICOMP, ACN_FINCOMP) "
                           "SELECT IFNULL(ACN_CODSUP, ''), IFNULL(ACN_CODCON, ''), ACN_CODGES, IFNULL(ACN_CODTBM, ''), ?, "
                           "RTRIM(IFNULL(ACN_SOTTO, ''), ' '), IFNULL(ACN_DESCR, ''), IFNULL(ACN_DAAV, ''), "
                           "IFNULL(ACN_FLAG, ''), IFNULL(ACN_DETTAGLIO, ''), IFNULL(ACN_PCONDUT, 0), ACN_INICOMP, "
                           "ACN_FINCOMP FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? ORDER BY ACN_SOTTO"),
            texts({newCode, codges, fromCode}));
    tx.commit();
    result.message = QStringLiteral("Conto e sottoconti copiati!");
    result.copied = true;
    return result;
}

// Reads the source chart, from ANCONS or ANPREV, prepares one insert per row it keeps, and writes
// them only after the whole source has been gone through. An empty source or a single row already
// present in the target year ends it with a message and no change.
GenerationResult generate(platform::Database &db, const GenerationRequest &r)
{
    // The same column ending completes both the ACN_ and APV_ names: CODSUP for a
    // supercondominium, CODCON for a condominium.
    const QString ownerField = r.supercondominium ? QStringLiteral("CODSUP") : QStringLiteral("CODCON");
    const std::vector<QVariantList> source =
        r.sourceIsFinal
            ? db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM, ACN_DETTAGLIO, "
                                     "ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, ACN_PCONDUT FROM ANCONS WHERE ACN_")
                          + ownerField + QStringLiteral(" = ? AND ACN_CODGES = ? ORDER BY ACN_CONTO, ACN_SOTTO"),
                      texts({r.sourceOwner, r.sourceYear}))
            : db.rows(QStringLiteral("SELECT APV_CONTO, APV_SOTTO, APV_DESCR, APV_DAAV, APV_CODTBM FROM ANPREV WHERE APV_")
                          + ownerField + QStringLiteral(" = ? AND APV_CODGES = ? ORDER BY APV_CONTO, APV_SOTTO"),
                      texts({r.sourceOwner, r.sourceYear}));
    if (source.empty())
        return {QStringLiteral("Piano dei conti inesistente !")};

    // Decides two things below: table codes are kept, and supplies can move, only between years of
    // one owner. For another owner the new rows get an empty table code.
    const bool sameOwner = r.sourceOwner == r.targetOwner;
    const std::vector<QVariantList> year =
        db.rows(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"), texts({r.targetYear}));
    // A target year not found in ANGEST gives null dates, and the rows are still generated.
    const QVariant start = year.empty() ? QVariant() : year.front().value(0);
    const QVariant end = year.empty() ? QVariant() : year.front().value(1);
    // A supercondominium's rows carry its code in ACN_CODSUP and none in ACN_CODCON; a
    // condominium's rows carry both its own code and targetSup.
    const QString codsup = r.supercondominium ? r.targetOwner : r.targetSup;
    const QString codcon = r.supercondominium ? QString() : r.targetOwner;

    std::vector<platform::Params> inserts;
    for (const QVariantList &s : source) {
        const QString conto = textOf(s.value(0));
        const QString sotto = textOf(s.value(1));
        if (conto == QLatin1String("ZZ") || conto == QLatin1String("ZY") || conto == QLatin1String("$"))
            continue;
        // From a final chart the '%' account row is not copied, yet its sub-accounts are, so the
        // links that point at them keep their targets.
        if (r.sourceIsFinal && conto == QLatin1String("%") && sotto.isEmpty())
            continue;
        // Checked before anything is written, so a stop leaves no partial chart.
        if (exists(db, QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_") + ownerField
                           + QStringLiteral(" = ? AND ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                   {r.targetOwner, r.targetYear, conto, sotto}))
            return {QStringLiteral("Piano dei conti già caricato !")};
        const QString codtbm = sameOwner ? textOf(s.value(4)) : QString();
        // Only a row whose table has ATB_CONTATORE N receives the target year's dates as its
        // period; without a table, or with another value, both dates stay null.
        const bool period =
            !codtbm.isEmpty()
            && textOf(db.scalar(QStringLiteral("SELECT ATB_CONTATORE FROM ANTBMILL WHERE ATB_CODTBM = ?"), {codtbm}))
                   == QLatin1String("N");
        // Sixteen values in the column order of the INSERT below, so a change to one list needs
        // the same change to the other. A budget row has no detail, link or quota to pass on and
        // gets 100 as its percentage; a final row keeps its own. The flag is S whatever the source
        // row had.
        inserts.push_back(
            {codsup, codcon, r.targetYear, codtbm, conto, sotto, textOf(s.value(2)), textOf(s.value(3)),
             r.sourceIsFinal ? textOf(s.value(5)) : QString(), QStringLiteral("S"), period ? start : QVariant(),
             period ? end : QVariant(), r.sourceIsFinal ? textOf(s.value(6)) : QVariant(),
             r.sourceIsFinal ? textOf(s.value(7)) : QVariant(), r.sourceIsFinal ? QVariant(s.value(8).toInt()) : QVariant(),
             r.sourceIsFinal ? s.value(9).toDouble() : 100.0});
    }
    // The new rows and the move of the supplies to the target year are committed together, so
    // supplies can't end up in a year whose chart was not written.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (const platform::Params &p : inserts)
        db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CODTBM, ACN_CONTO, ACN_SOTTO, "
                               "ACN_DESCR, ACN_DAAV, ACN_DETTAGLIO, ACN_FLAG, ACN_INICOMP, ACN_FINCOMP, ACN_CONTOF, "
                               "ACN_SOTTOF, ACN_QUOTAF, ACN_PCONDUT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                texts(p));
    // The supplies of the source year belong to the source owner: another owner's year never takes them.
    if (r.sourceIsFinal && r.moveSupplies && sameOwner)
        db.exec(QStringLiteral("UPDATE TBENEL SET TEN_CODGES = ? WHERE TEN_CODGES = ?"), texts({r.targetYear, r.sourceYear}));
    tx.commit();
    return {QStringLiteral("Piano dei conti consuntivo caricato !"), true};
}

}  // namespace FinalChart
