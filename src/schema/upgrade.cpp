/*
 * Brings an open database up to the declared structure inside one transaction. A file with no
 * tables and no linked file is created whole; otherwise the steps run from 0 to kLastStep, each
 * adjusting tables and indexes first and then the rows that depend on them. The structure part
 * records the columns it adds or retypes, and many row updates run only for columns recorded in
 * the same run, so values entered later are not overwritten. Addresses that cannot be divided are
 * collected on the way and written to text files after the commit.
 */
#include "schema.h"

#include "internal.h"
#include "structure.h"

#include "platform/cp1252.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace schema {

using platform::Database;
using platform::DbError;
using platform::Transaction;

QString unsplitOwnersFileName() { return QStringLiteral("IndirizziProprietari.txt"); }
QString unsplitSuppliersFileName() { return QStringLiteral("IndirizziFornitori.txt"); }

namespace {

QString emptyFileTitle() { return QStringLiteral("Struttura dati e righe iniziali di un archivio nuovo"); }

}  // namespace

namespace {

// Tables that prints make from a query at run time; older files kept them.
const char *const kMadeTables[] = {"TMPRIPMOV", "TMPRIPMOV1", "TMPASSMIN1", "TMP770"};

// Declared types are compared without regard to case or blanks, so "text (35)" and "TEXT(35)"
// count as the same type and cause no rebuild.
QString normalType(const QString &type) { return type.toUpper().remove(QLatin1Char(' ')); }

// A row whose address splitAddress() refused. The code and name identify it in the text file, and
// the address is held with its blanks already simplified.
struct Unsplit {
    QString code;
    QString name;
    QString address;
};

// One object serves one run: added_ and changed_ start empty, are filled by structure() and are
// read by data(). For a given step structure() must therefore come first, or wasAdded() and
// wasChanged() would answer false and the row updates would be skipped.
class Upgrade {
public:
    Upgrade(Database &db, bool olmeto) : db_(db), olmeto_(olmeto) {}

    QStringList run()
    {
        QStringList applied;
        // No version number is read: each step looks at the file itself to see what is lacking, so
        // a file already up to date passes through all of them again.
        for (int step = 0; step <= kLastStep; ++step) {
            bool any = step == 0 ? cleanUp() : structure(step);
            // data() stands to the left of ||, so it runs even when the structure has already
            // changed; the other way round, short-circuiting would skip the rows.
            any = data(step) || any;
            if (any)
                applied << stepTitle(step);
        }
        return applied;
    }

    // Filled by split() during the run and read by upgradeDatabase() once the transaction is over.
    std::vector<Unsplit> owners, suppliers;
    bool ownersSplit = false, suppliersSplit = false;

private:
    Database &db_;
    bool olmeto_;
    // Kept in memory only. The new column and the rows set because of it belong to the same
    // transaction, so neither is kept without the other.
    std::set<QString> added_;    // TABLE.COLUMN added in this run
    std::set<QString> changed_;  // TABLE.COLUMN whose type this run changed

    // Upper case on both sides lets the names written in the row steps match the declared ones
    // whatever their case, for example "ANGEST.AGE_TIPINT".
    static QString key(const QString &table, const QString &column) { return (table + '.' + column).toUpper(); }
    bool wasAdded(const char *table, const char *column) const
    {
        return added_.count(key(QString::fromLatin1(table), QString::fromLatin1(column))) > 0;
    }
    bool wasChanged(const char *table, const char *column) const
    {
        return changed_.count(key(QString::fromLatin1(table), QString::fromLatin1(column))) > 0;
    }

    // The main file and an attached one each have their own sqlite_master, hence the schema
    // prefix. A schema name cannot be a bound parameter, so it is put into the text, while type
    // and name are bound. NOCASE follows SQLite, which ignores case in object names.
    bool hasObject(const QString &schemaName, const char *type, const QString &name)
    {
        return db_.scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE")
                              .arg(schemaName),
                          {QString::fromLatin1(type), name})
            .isValid();
    }

    QStringList fileSchemas()
    {
        QStringList out{QStringLiteral("main")};
        if (detail::isLinked(db_))
            out << linkedAlias();
        return out;
    }

    // Work tables are now each connection's own, and stored queries are held by the program:
    // older files kept both. Base tables an older file lacks are created here.
    bool cleanUp()
    {
        bool any = false;
        QStringList workNames;
        // The work tables of this connection live in the temp schema, which fileSchemas() does not
        // list, so the search below finds only copies kept in the files.
        for (const Table &t : tables())
            if (t.kind == TableKind::Work)
                workNames << t.name;
        for (const char *made : kMadeTables)
            workNames << QString::fromLatin1(made);
        for (const QString &schemaName : fileSchemas()) {
            for (const QString &name : workNames)
                if (hasObject(schemaName, "table", name)) {
                    // The schema prefix matters: without it SQLite would look in temp first and
                    // could drop the connection's own table of the same name.
                    db_.exec(QStringLiteral("DROP TABLE %1.%2").arg(schemaName, name));
                    any = true;
                }
            for (const QString &name : storedQueryNames())
                if (hasObject(schemaName, "view", name)) {
                    db_.exec(QStringLiteral("DROP VIEW %1.%2").arg(schemaName, name));
                    any = true;
                }
        }
        for (const Table &t : tables()) {
            if (!t.inFile() || t.createdBy > 0)
                continue;
            const QString schemaName = detail::schemaFor(db_, t);
            if (!detail::hasTable(db_, schemaName, t.name)) {
                // Step 0 asks for the table as it was in the base structure; columns of later
                // steps are left to structure(), which records them in added_.
                detail::createTable(db_, schemaName, t, 0);
                any = true;
            }
            // The call comes before || so that the indexes are checked even when something has
            // already changed.
            any = createMissingIndexes(schemaName, t, 0) || any;
        }
        return any;
    }

    // Only indexes of exactly this step are tried, since one of a later step may need a column
    // that does not exist yet. An index is recognised by name alone: one with the same name is
    // kept whatever its columns.
    bool createMissingIndexes(const QString &schemaName, const Table &t, int step)
    {
        bool any = false;
        for (const Index &ix : t.indexes)
            if (ix.addedBy == step && !hasObject(schemaName, "index", ix.name)) {
                db_.exec(detail::indexSql(schemaName, t, ix));
                any = true;
            }
        return any;
    }

    // Works on each file table in a fixed order: creation or type changes, then new columns, then
    // indexes, because an index may cover a column added just before it.
    bool structure(int step)
    {
        bool any = false;
        for (const Table &t : tables()) {
            if (!t.inFile() || t.createdBy > step)
                continue;
            const QString schemaName = detail::schemaFor(db_, t);
            if (!detail::hasTable(db_, schemaName, t.name)) {
                // A missing table is made only in its own step. It then skips the rest of the
                // loop, so its columns do not enter added_ and the updates guarded by wasAdded()
                // do not run for it.
                if (t.createdBy == step) {
                    detail::createTable(db_, schemaName, t, step);
                    any = true;
                }
                continue;
            }
            any = changeTypes(schemaName, t, step) || any;
            const auto actual = detail::columnsIn(db_, schemaName, t.name);
            for (const Column &c : t.columns) {
                if (c.addedBy != step)
                    continue;
                const bool present = std::any_of(actual.begin(), actual.end(), [&](const platform::ColumnInfo &a) {
                    return a.name.compare(c.name, Qt::CaseInsensitive) == 0;
                });
                // A column found in the file is not recorded either, which is what keeps the row
                // steps from resetting its values on a later run.
                if (present)
                    continue;
                // The column gets its final type at once, even if a later step changes it: one
                // added by step 3 and changed by step 5 is created in the new type, and step 5
                // then finds no difference to act on.
                db_.exec(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3").arg(schemaName, t.name, c.definition()));
                added_.insert(key(t.name, c.name));
                any = true;
            }
            any = createMissingIndexes(schemaName, t, step) || any;
        }
        return any;
    }

    // SQLite cannot change a column's type: the table is made again with the new type, its rows
    // copied over by name, the old one dropped and the new one renamed.
    bool changeTypes(const QString &schemaName, const Table &t, int step)
    {
        const auto actual = detail::columnsIn(db_, schemaName, t.name);
        bool needed = false;
        for (const platform::ColumnInfo &a : actual) {
            const Column *c = t.column(a.name);
            // Only a change due in this very step counts, and only if the file still has another
            // type; a table already converted is not rebuilt.
            if (c && c->changedBy == step && normalType(a.type) != normalType(c->sqlType())) {
                changed_.insert(key(t.name, c->name));
                needed = true;
            }
        }
        if (!needed)
            return false;
        QStringList defs, names;
        // The new table follows the columns really in the file, in their order. One unknown to the
        // declaration is kept with its name and type, so its data survives. One whose change is
        // still to come keeps its old type: at step 5 a column with changedBy 9 is declared as
        // before, and step 9 rebuilds the table again.
        for (const platform::ColumnInfo &a : actual) {
            const Column *c = t.column(a.name);
            defs << (c ? c->definition(c->changedBy > step) : a.name + QLatin1Char(' ') + a.type);
            names << a.name;
        }
        const QString fresh = t.name + QStringLiteral("_NUOVA");
        const QString cols = names.join(QStringLiteral(", "));
        db_.exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schemaName, fresh, defs.join(QStringLiteral(", "))));
        db_.exec(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %1.%4").arg(schemaName, fresh, cols, t.name));
        // Dropping the table removes its indexes as well, which is why they are made again after
        // the rename. The new name in RENAME TO takes no schema prefix in SQLite.
        db_.exec(QStringLiteral("DROP TABLE %1.%2").arg(schemaName, t.name));
        db_.exec(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schemaName, fresh, t.name));
        for (const Index &ix : t.indexes) {
            // Columns added by this same step are not there yet, because structure() appends them
            // after this method. An index that needs one is passed over here and made by
            // createMissingIndexes() at the end of the step.
            const bool hasColumns = std::all_of(ix.columns.begin(), ix.columns.end(), [&](const QString &c) {
                return names.contains(c, Qt::CaseInsensitive);
            });
            if (ix.addedBy <= step && hasColumns)
                db_.exec(detail::indexSql(schemaName, t, ix));
        }
        return true;
    }

    // ------------------------------------------------------------ rows each step sets

    bool data(int step)
    {
        // Steps not listed change structure only. The result of exec is compared with 0, so a step
        // whose statement touched no row is not reported as applied.
        switch (step) {
        case 3:
            return splitAddresses();
        case 4:
            // The && guards the UPDATE: it has no WHERE, so without the test each later run would
            // blank the values entered since.
            return wasAdded("ANGEST", "AGE_TIPINT") && db_.exec(QStringLiteral("UPDATE ANGEST SET AGE_TIPINT = ''")) > 0;
        case 5:
            return widenCauseCodes();
        case 6:
            return accountF24();
        case 7:
            // A single | evaluates both calls; with || the second pair of tables would be skipped
            // whenever the first had changed. Step 13 does the same.
            return principalLinks("ANTIPCON", "ATC", "ATC_CODCON", "ANCONDO", "ACO_CODCON")
                   | principalLinks("ANTIPSUP", "ATS", "ATS_CODSUP", "ANSUPER", "ASU_CODSUP");
        case 9:
            return wasAdded("ANCONS", "ACN_INICOMP") && accrualPeriods();
        case 10:
            return splitAccounts();
        case 11:
            // No guard is needed here, because only Null is replaced and percentages already
            // entered stay as they are.
            return db_.exec(QStringLiteral("UPDATE ANCONS SET ACN_PCONDUT = 100 WHERE ACN_PCONDUT IS NULL")) > 0;
        case 12:
            return wasAdded("ANSPERS", "ASS_CODPER") && personOfExpenses();
        case 13:
            return registerStart("ANCONDO", "ACO_UNRC", "ACO_UGRC") | registerStart("ANSUPER", "ASU_UNRC", "ASU_UGRC");
        case 14:
            return wasAdded("ANCONDO", "ACO_PFPG") && db_.exec(QStringLiteral("UPDATE ANCONDO SET ACO_PFPG = '0'")) > 0;
        case 15:
            return wasAdded("ANINTER", "AIN_UFFICIO")
                   && db_.exec(QStringLiteral("UPDATE ANINTER SET AIN_UFFICIO = '0'")) > 0;
        case 16:
            return deductionShares();
        case 17:
            // A SELECT without FROM yields one row, or none when the WHERE fails, so the bank is
            // inserted at most once.
            return db_.exec(QStringLiteral("INSERT INTO TBBANCHE (TBA_CODBAN, TBA_DESCR) SELECT 'PTI', 'POSTE ITALIANE' "
                                           "WHERE NOT EXISTS (SELECT 1 FROM TBBANCHE WHERE TBA_CODBAN = 'PTI')"))
                   > 0;
        case 18:
            return waterTariff();
        case 21:
            return cadastralRows();
        case 42:
            return emptyCodes();
        default:
            return false;
        }
    }

    // Owners and suppliers are judged apart, each by its own new column. The undivided address
    // column is read and not changed.
    bool splitAddresses()
    {
        if (wasAdded("ANPERS", "APE_INDIRIZA_1")) {
            ownersSplit = true;
            // In SQL, Null joined to a text gives Null, so without IFNULL a missing first name
            // would lose the surname too. split() relies on the order rowid, code, name, address.
            split(QStringLiteral("SELECT rowid, APE_CODPER, trim(IFNULL(APE_COGNOME, '') || ' ' || IFNULL(APE_NOME, '')), "
                                 "APE_INDIRIZA FROM ANPERS ORDER BY APE_CODPER"),
                  QStringLiteral("UPDATE ANPERS SET APE_INDIRIZA_1 = ?, APE_INDIRIZA_2 = ? WHERE rowid = ?"), owners);
        }
        if (wasAdded("ANFORN", "AFO_INDIRIZA_1")) {
            suppliersSplit = true;
            split(QStringLiteral("SELECT rowid, AFO_CODFOR, trim(IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '')), "
                                 "AFO_INDIRIZA FROM ANFORN ORDER BY AFO_CODFOR"),
                  QStringLiteral("UPDATE ANFORN SET AFO_INDIRIZA_1 = ?, AFO_INDIRIZA_2 = ? WHERE rowid = ?"), suppliers);
        }
        return false;  // the columns added already mark the step
    }

    // The update must take street, number and rowid, in that order. An empty address is neither
    // updated nor listed; a refused one goes to the list and leaves the new columns at their
    // default.
    void split(const QString &select, const QString &update, std::vector<Unsplit> &unsplit)
    {
        const auto rows = db_.rows(select);
        for (const QVariantList &r : rows) {
            const QString address = r.at(3).toString().simplified();
            if (address.isEmpty())
                continue;
            QString street, number;
            if (splitAddress(address, street, number))
                db_.exec(update, {street, number, r.at(0)});
            else
                unsplit.push_back({r.at(1).toString(), r.at(2).toString(), address});
        }
    }

    bool widenCauseCodes()
    {
        // Requests, payments and the balances handed over refer to the causes by code: they are
        // widened with them, or they would lose their cause.
        static const char *const columns[][2] = {
            {"ANCAUS", "ACA_CODCAU"}, {"ANRICH", "ARI_CODCAU"}, {"ANPAGAM", "APA_CODCAU"}, {"TMPCONS", "TTP_CODCAU"}};
        bool any = false;
        // Only a table whose column was retyped in this run is touched, and only codes of four
        // characters: "0101" becomes "000101", other lengths stay. Each table is tested by itself,
        // so one converted earlier is not prefixed again.
        for (const auto &c : columns)
            if (wasChanged(c[0], c[1]))
                any = db_.exec(QStringLiteral("UPDATE %1 SET %2 = '00' || %2 WHERE length(%2) = 4")
                                   .arg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1])))
                          > 0
                      || any;
        return any;
    }

    // Three cases: a missing '005' is inserted, one with another ATI_BCA is set to 'A', and one
    // already right gives 0 rows and false. IFNULL is needed because Null <> 'A' is not true, so a
    // Null would be missed.
    bool accountF24()
    {
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM ANTIPMOV WHERE ATI_TIPMOV = '005'")).isValid())
            return db_.exec(QStringLiteral("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES ('005', 'F24', 'A')"))
                   > 0;
        return db_.exec(QStringLiteral("UPDATE ANTIPMOV SET ATI_BCA = 'A' WHERE ATI_TIPMOV = '005' "
                                       "AND IFNULL(ATI_BCA, '') <> 'A'"))
               > 0;
    }

    // Both statements are built from names: the link table, its column prefix, the column that
    // refers to the owner, then the owners' table and its code column. The names go into the SQL
    // text, so they must be constants of the program.
    bool principalLinks(const char *links, const char *prefix, const char *owner, const char *owners,
                        const char *ownerCode)
    {
        const QString l = QString::fromLatin1(links), p = QString::fromLatin1(prefix), o = QString::fromLatin1(owner);
        bool any = false;
        // The link with the lowest rowid of each owner becomes the principal one: of rowids 3 and
        // 7, row 3. This must precede the insert below, or an owner without links would have its
        // new '004' row, meant to be 0, marked as principal.
        if (wasAdded(links, (p + QStringLiteral("_PRINCIP")).toLatin1().constData()))
            any = db_.exec(QStringLiteral("UPDATE %1 SET %2_PRINCIP = 1 WHERE rowid IN "
                                          "(SELECT min(rowid) FROM %1 GROUP BY %3)")
                               .arg(l, p, o))
                  > 0;
        // This part runs every time, whether or not the column is new; NOT EXISTS limits it to
        // owners that have no '004' link yet.
        any = db_.exec(QStringLiteral("INSERT INTO %1 (%2_TIPMOV, %3, %2_PRINCIP) SELECT '004', %5, 0 FROM %4 "
                                      "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %3 = %4.%5 AND %2_TIPMOV = '004')")
                           .arg(l, p, o, QString::fromLatin1(owners), QString::fromLatin1(ownerCode)))
                  > 0
              || any;
        return any;
    }

    // Copies the start and end dates of each account's ANGEST row. Only accounts without
    // sub-account are set, and a Null sub-account counts as empty here because emptyCodes() runs
    // only at a later step. An account with no ANGEST row gets Null dates.
    bool accrualPeriods()
    {
        return db_.exec(QStringLiteral(
                   "UPDATE ANCONS SET "
                   "ACN_INICOMP = (SELECT AGE_DTINI FROM ANGEST WHERE AGE_CODGES = ANCONS.ACN_CODGES), "
                   "ACN_FINCOMP = (SELECT AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ANCONS.ACN_CODGES) "
                   "WHERE IFNULL(ACN_SOTTO, '') = '' AND ACN_CONTO NOT IN ('$', 'ZZ') AND EXISTS "
                   "(SELECT 1 FROM ANTBMILL WHERE ATB_CODTBM = ANCONS.ACN_CODTBM AND ATB_CONTATORE IN ('N', 'S'))"))
               > 0;
    }

    // Gives each ANGEST row an account '%' if it has none, so a second run adds nothing. The '%'
    // is compared with =, as a plain value and not as a LIKE wildcard.
    bool splitAccounts()
    {
        return db_.exec(QStringLiteral(
                   "INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, "
                   "ACN_DAAV, ACN_FLAG, ACN_DETTAGLIO) "
                   "SELECT IFNULL(AGE_CODSUP, ''), IFNULL(AGE_CODCON, ''), AGE_CODGES, '%', '', 'FRAZIONAMENTI', "
                   "'D', 'N', 'N' FROM ANGEST WHERE NOT EXISTS "
                   "(SELECT 1 FROM ANCONS WHERE ACN_CODGES = ANGEST.AGE_CODGES AND ACN_CONTO = '%')"))
               > 0;
    }

    bool personOfExpenses()
    {
        // The principal owner still holding the unit comes first.
        return db_.exec(QStringLiteral(
                   "UPDATE ANSPERS SET ASS_CODPER = (SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = "
                   "ANSPERS.ASS_CODINT AND APR_PRISEC = 'P' ORDER BY APR_DTVEN IS NOT NULL, rowid LIMIT 1) "
                   "WHERE EXISTS (SELECT 1 FROM ANPROP WHERE APR_CODINT = ANSPERS.ASS_CODINT AND APR_PRISEC = 'P')"))
               > 0;
    }

    // The test is on the number column alone, and number and date are then set together in all
    // rows of the table.
    bool registerStart(const char *table, const char *number, const char *date)
    {
        if (!wasAdded(table, number))
            return false;
        return db_.exec(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = '2012-12-31'")
                            .arg(QString::fromLatin1(table), QString::fromLatin1(number), QString::fromLatin1(date)))
               > 0;
    }

    // The two columns are tested separately, since a file may already have one of them. A Null
    // APR_PRISEC falls to ELSE and gets 0.
    bool deductionShares()
    {
        bool any = false;
        if (wasAdded("ANPROP", "APR_DETRAZIONE"))
            any = db_.exec(QStringLiteral("UPDATE ANPROP SET APR_DETRAZIONE = CASE WHEN APR_PRISEC = 'P' THEN 100 "
                                          "ELSE 0 END"))
                  > 0;
        if (wasAdded("ANPROP", "APR_TIPOBENEFIC"))
            any = db_.exec(QStringLiteral("UPDATE ANPROP SET APR_TIPOBENEFIC = '0'")) > 0 || any;
        return any;
    }

    bool waterTariff()
    {
        if (!wasAdded("TBTARACQ", "TBT_USODOMV"))
            return false;
        QStringList names, zeros;
        // All declared columns are named, whatever step added them, so this relies on TBTARACQ
        // gaining none after this step; SQL naming a column not yet in the file would fail.
        for (const Column &c : table(QStringLiteral("TBTARACQ"))->columns) {
            names << c.name;
            zeros << c.name + QStringLiteral(" = 0");
        }
        // The tariff window and the water charges both need the one row.
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM TBTARACQ")).isValid())
            return db_.exec(QStringLiteral("INSERT INTO TBTARACQ (%1) VALUES (%2)")
                                .arg(names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("0")).join(QStringLiteral(", "))))
                   > 0;
        // An existing row is set to 0 in each declared column, not just in the new ones.
        return db_.exec(QStringLiteral("UPDATE TBTARACQ SET %1").arg(zeros.join(QStringLiteral(", ")))) > 0;
    }

    // Codes without value are '': earlier writers left some Null, which no "= ''" finds (the chart
    // lists lost such accounts). The columns declared with the empty default and the charts'
    // sub-account codes; the columns Null on purpose are none of these.
    bool emptyCodes()
    {
        static const char *const subAccounts[][2] = {{"ANCONS", "ACN_SOTTO"}, {"ANPREV", "APV_SOTTO"}};
        bool any = false;
        for (const Table &t : tables()) {
            const QString schemaName = detail::schemaFor(db_, t);
            if (!t.inFile() || !detail::hasTable(db_, schemaName, t.name))
                continue;
            // The two lists grow together, one entry for each code column, and make a single
            // UPDATE per table. A row is picked when one of its codes needs it, yet all its codes
            // are assigned, so the CASE must return good values unchanged: with one Null and one
            // "A1", the Null becomes '' and "A1" stays.
            QStringList sets, nulls;
            for (const Column &c : t.columns) {
                bool code = c.type == ColType::Text && c.defaultSql == QLatin1String("''");
                for (const auto &s : subAccounts)
                    code = code || (t.name == QLatin1String(s[0]) && c.name == QLatin1String(s[1]));
                if (!code)
                    continue;
                // Blanks of the code's width meant no value too; they become the empty text.
                sets << QStringLiteral("%1 = CASE WHEN TRIM(IFNULL(%1, '')) = '' THEN '' ELSE %1 END").arg(c.name);
                nulls << QStringLiteral("%1 IS NULL OR (%1 <> '' AND TRIM(%1) = '')").arg(c.name);
            }
            if (sets.isEmpty())
                continue;
            any = db_.exec(QStringLiteral("UPDATE %1.%2 SET %3 WHERE %4")
                               .arg(schemaName, t.name, sets.join(QStringLiteral(", ")),
                                    nulls.join(QStringLiteral(" OR "))))
                      > 0
                  || any;
        }
        return any;
    }

    bool cadastralRows()
    {
        // A single row is enough to leave the table alone: a partly filled one is not completed.
        // Otherwise each ANINTER row gives one row, with its code used both as ACT_CODCAT and as
        // ACT_CODINT.
        if (!olmeto_ || db_.scalar(QStringLiteral("SELECT 1 FROM ANCATASTO")).isValid())
            return false;
        return db_.exec(QStringLiteral(
                   "INSERT INTO ANCATASTO (ACT_CODCAT, ACT_CODINT, ACT_VISURA, ACT_PAG, ACT_PROG, ACT_PARTICELLA, "
                   "ACT_SUB, ACT_CATEGORIA, ACT_CLASSE, ACT_VANIMQ, ACT_VIA, ACT_NUM, ACT_PIANO, ACT_INTERNO, "
                   "ACT_NOTE) SELECT AIN_CODINT, AIN_CODINT, '', '', '', '', '', '', '', 1, IFNULL(AIN_DESCR, ''), "
                   "'', '', '', '' FROM ANINTER ORDER BY AIN_CODINT"))
               > 0;
    }
};

// Replaces an earlier file of the same name and returns the full path, which ends up in
// UpgradeResult. A file that cannot be opened raises DbError with the path.
QString writeUnsplit(const QString &folder, const QString &fileName, const std::vector<Unsplit> &rows)
{
    const QString path = QDir(folder).filePath(fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(DbError::Kind::General, QStringLiteral("Impossibile scrivere %1").arg(path), path);
    // The file is not opened in text mode, so each \r\n is written as it stands on every platform.
    QString text = QStringLiteral("Codice;Nominativo;Indirizzo\r\n");
    for (const Unsplit &u : rows)
        text += u.code + QLatin1Char(';') + u.name + QLatin1Char(';') + u.address + QStringLiteral("\r\n");
    f.write(*platform::toCp1252(text, '?'));
    f.close();
    return path;
}

}  // namespace

// The last word is the house number when it starts with a digit (12, 12/A, 12-14, 3B) or is
// "SNC"; a "N." before it is dropped. The parts must fit the two fields (25 and 9 characters).
bool splitAddress(const QString &address, QString &street, QString &number)
{
    // Matching is over the whole word: "12/A" and "snc" pass, "A12" does not.
    static const QRegularExpression numberRe(QStringLiteral("^(\\d[0-9A-Za-z/\\-]*|SNC)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The blank before the marker is required, or "VIA MARTIN 5" would lose the last letter of its
    // street.
    static const QRegularExpression marker(QStringLiteral("\\s+(N\\.?|N°|NR\\.?)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString s = address.simplified();
    const int blank = s.lastIndexOf(QLatin1Char(' '));
    // A one-word address has no blank, so lastIndexOf gives -1 and the address is refused.
    if (blank <= 0)
        return false;
    QString num = s.mid(blank + 1);
    QString st = s.left(blank);
    // The marker goes before the commas: "VIA ROMA, N. 12" leaves "VIA ROMA, N.", then "VIA
    // ROMA,", then "VIA ROMA". In the other order the comma would no longer be at the end when
    // looked for, and would stay.
    st.remove(marker);
    while (st.endsWith(QLatin1Char(',')))
        st.chop(1);
    st = st.trimmed();
    // Lengths are checked on the cleaned parts, so a dropped marker does not count towards the 25.
    // The output arguments are assigned only after this test and keep their old values on refusal.
    if (st.isEmpty() || st.size() > 25 || num.size() > 9 || !numberRe.match(num).hasMatch())
        return false;
    street = st;
    number = num;
    return true;
}

UpgradeResult upgradeDatabase(Database &db, const QString &dataFolder, bool olmeto, const QString &key)
{
    // The linked file has to be attached before the run, because fileSchemas() includes it only
    // when it is. Without a key the call stops here, before the transaction has begun.
    const QString linked = linkedDatabasePath(db);
    if (!linked.isEmpty() && !detail::isLinked(db)) {
        if (key.isEmpty())
            throw DbError(DbError::Kind::General,
                          QStringLiteral("Archivio collegato non aperto: %1").arg(linked), linked);
        prepareConnection(db, key);
    }

    UpgradeResult result;
    // Declared outside the block because its address lists are still needed after the commit.
    Upgrade upgrade(db, olmeto);
    {
        // Immediate mode takes SQLite's write lock at the start, so no other connection can write
        // between the checks and the changes. An exception from a step leaves the block before
        // commit() is reached.
        Transaction t(db, Transaction::Mode::Immediate);
        // A file without a table gets what a new database holds: its counters, print layouts and
        // seed rows are rows no step would add.
        if (linked.isEmpty() && db.tables().isEmpty()) {
            createDatabase(db);
            result.stepsApplied << emptyFileTitle();
        } else {
            result.stepsApplied = upgrade.run();
        }
        t.commit();
    }
    // The work tables of this connection follow the structure too.
    createWorkTables(db);

    // Without a data folder the lists go beside the database file. They are written after the
    // commit, so a list on disk belongs to an upgrade that was kept; an empty list makes no file.
    const QString folder = dataFolder.isEmpty() ? QFileInfo(db.path()).absolutePath() : dataFolder;
    if (!upgrade.owners.empty())
        result.filesWritten << writeUnsplit(folder, unsplitOwnersFileName(), upgrade.owners);
    if (!upgrade.suppliers.empty())
        result.filesWritten << writeUnsplit(folder, unsplitSuppliersFileName(), upgrade.suppliers);
    return result;
}

}  // namespace schema
