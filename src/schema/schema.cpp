/*
 * Creates the program's SQLite structure from the declared tables, adds the seed rows and readies
 * a connection for work. Permanent tables live in the main file or in a second, attached one;
 * schemaFor tells which from the attached aliases, so its answer changes once recordLink or
 * prepareConnection has attached the file. Creation works for a step, 0 for the older structure or
 * kLastStep for the current one, and leaves out what later steps add. For an existing file,
 * prepareConnection attaches the second file and then makes the work tables in the temp schema.
 */
#include "schema.h"

#include "internal.h"
#include "structure.h"

#include "platform/database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace schema {

using platform::Database;
using platform::DbError;
using platform::Transaction;

namespace detail {

// SQLite ignores letter case in schema names, so the alias is compared the same way.
bool isLinked(Database &db) { return db.attachedAliases().contains(linkedAlias(), Qt::CaseInsensitive); }

QString schemaFor(Database &db, const Table &t)
{
    // Permanent and KeptLinked tables move with the second file; the other kinds stay where they
    // are, linked or not. The return after the switch serves only a value outside the enum.
    switch (t.kind) {
    case TableKind::Permanent:
    case TableKind::KeptLinked:
        return isLinked(db) ? linkedAlias() : QStringLiteral("main");
    case TableKind::KeptMain:
    case TableKind::MainSettings:
        return QStringLiteral("main");
    case TableKind::Work:
        return QStringLiteral("temp");
    }
    return QStringLiteral("main");
}

// SQLite's catalogue of temp tables has a name of its own; the others take the schema as a prefix,
// as in main.sqlite_master.
static QString master(const QString &schemaName)
{
    return schemaName == QLatin1String("temp") ? QStringLiteral("sqlite_temp_master")
                                               : schemaName + QStringLiteral(".sqlite_master");
}

bool hasTable(Database &db, const QString &schemaName, const QString &table)
{
    // Without a matching row the scalar is invalid, which means no such table.
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND name = ? COLLATE NOCASE")
                         .arg(master(schemaName)),
                     {table})
        .isValid();
}

std::vector<platform::ColumnInfo> columnsIn(Database &db, const QString &schemaName, const QString &table)
{
    std::vector<platform::ColumnInfo> out;
    // Names come from the declaration, never from outside.
    platform::Query q = db.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaName, table));
    // table_info returns cid, name, type, notnull, dflt_value and pk, in that order. pk is the
    // column's place in the key, counted from 1, so every column of a compound key is flagged. An
    // unknown table gives no rows and hence an empty list.
    while (q.next()) {
        platform::ColumnInfo c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        c.notNull = q.value(3).toInt() != 0;
        c.defaultValue = q.value(4);
        c.primaryKey = q.value(5).toInt() != 0;
        out.push_back(c);
    }
    return out;
}

QString indexSql(const QString &schemaName, const Table &t, const Index &ix)
{
    // SQLite takes the schema on the index name and wants the bare table name after ON, as in
    // CREATE INDEX IF NOT EXISTS main.IX_A ON TAB (COL).
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3 ON %4 (%5)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), schemaName, ix.name, t.name,
             ix.columns.join(QStringLiteral(", ")));
}

void createIndexes(Database &db, const QString &schemaName, const Table &t, int step)
{
    // An index with addedBy 3 is skipped at step 2 and created at step 3.
    for (const Index &ix : t.indexes)
        if (ix.addedBy <= step)
            db.exec(indexSql(schemaName, t, ix));
}

void createTable(Database &db, const QString &schemaName, const Table &t, int step)
{
    // definition() gets true for a column whose change belongs to a later step: changedBy 4 passes
    // true at step 0 and false at step 4.
    QStringList defs;
    for (const Column *c : t.columnsAt(step))
        defs << c->definition(c->changedBy > step);
    // Temp tables may already exist when prepareConnection runs again on the same connection, so
    // they are passed over; for a file table an existing one makes the statement fail.
    if (schemaName == QLatin1String("temp"))
        db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)").arg(t.name, defs.join(QStringLiteral(", "))));
    else
        db.exec(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schemaName, t.name, defs.join(QStringLiteral(", "))));
    createIndexes(db, schemaName, t, step);
}

namespace {

// A sheet as insertLayout measures it. TBS_TIPO is filled from that function's argument, not from
// here, which lets the A4 sheet be stored under "A4A3" as well.
struct Paper {
    const char *tipo;
    int paperSize;    // printer paper code: 9 = A4, 8 = A3
    int orientation;  // 1 portrait, 2 landscape
    double widthMm;   // printable area
    double heightMm;
};

// Both margins are subtracted from the page's capacity and stored in the row, so the counts hold
// only for a print that keeps these margins.
constexpr int kMargSup = 2;  // empty lines at the top of a page
constexpr int kMargSin = 2;  // blanks at the start of a line
// Lines of a page that are not rows: the headings and the two closing lines.
constexpr int kFixedLines = 12;

// One layout row for Courier New at the given size: a character is 0.6 of the size wide and a
// line 1.2 of it high.
void insertLayout(Database &db, const char *tipo, const char *pref, const Paper &p, int font, int npag)
{
    // One typographic point in millimetres, about 0.353.
    const double pt = 25.4 / 72.0;
    // A4 landscape at size 8: a character is 1.693 mm wide, 281 mm hold 165 whole ones, and the
    // margin of 2 leaves 163.
    const int chars = static_cast<int>(std::floor(p.widthMm / (0.6 * font * pt))) - kMargSin;
    // Same sheet and size: a line is 3.387 mm high, 194 mm hold 57, and taking off 2 and 12 leaves
    // 43 rows.
    const int lines = static_cast<int>(std::floor(p.heightMm / (1.2 * font * pt))) - kMargSup - kFixedLines;
    // TBS_RIGHE counts the rows of the whole slice, not of a page: 43 rows on 4 pages are stored
    // as 172.
    db.exec(QStringLiteral("INSERT INTO TBSTARIP (TBS_TIPO, TBS_PREF, TBS_NCAR, TBS_RIGHE, TBS_FONTSIZE, "
                           "TBS_ORIENTATION, TBS_NPAG, TBS_PAPERSIZE, TBS_MARGSUP, TBS_MARGSIN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(tipo), QString::fromLatin1(pref), chars, lines * npag, font, p.orientation, npag,
             p.paperSize, kMargSup, kMargSin});
}

// The wide listings pick the first row that fits: "V" rows by lines (all of a unit's rows in one
// slice, so more pages per slice), "O" rows by characters and then lines (smaller type first
// gives more columns per slice).
void insertLayouts(Database &db)
{
    // Printable area: the sheet less 8 mm on each side.
    const Paper a4p{"A4", 9, 1, 194, 281};
    // A4 measures 210 by 297 mm, so landscape leaves 297 - 16 = 281 by 210 - 16 = 194; A3, 297 by
    // 420 mm, leaves 404 by 281.
    const Paper a4l{"A4", 9, 2, 281, 194};
    const Paper a3l{"A3", 8, 2, 404, 281};
    // Ascending, because the first row that fits is taken: at 43 rows a page, a unit of 100 passes
    // over 1 and 2 pages (43 and 86) and stops at 3 (129).
    const int pages[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
    // Insertion order is the order of preference, so under "A4A3" the A4 sheet goes ahead of the
    // A3 one.
    for (const char *tipo : {"A4", "A3", "A4A3"}) {
        const QByteArray t(tipo);
        std::vector<const Paper *> papers;
        if (t == "A4")
            papers = {&a4l};
        else if (t == "A3")
            papers = {&a3l};
        else
            papers = {&a4l, &a3l};
        for (const Paper *p : papers)
            for (int npag : pages)
                insertLayout(db, tipo, "V", *p, 8, npag);
        // Portrait exists only for "A4", in "O" rows at size 10, where a page holds 89 characters
        // by 52 rows.
        if (t == "A4")
            for (int npag : pages)
                insertLayout(db, tipo, "O", a4p, 10, npag);
        // On A4 landscape the line grows from 130 characters at size 10 to 219 at size 6; each
        // size runs through its page counts before the next begins.
        for (const Paper *p : papers)
            for (int font : {10, 8, 7, 6})
                for (int npag : pages)
                    insertLayout(db, tipo, "O", *p, font, npag);
    }
}

}  // namespace

// Plain inserts that do not look for earlier rows, so the tables should be freshly created.
// createSecondFile calls this on a file holding only Permanent and KeptLinked tables; a table
// seeded here must therefore be of one of those kinds.
void insertSeedRows(Database &db, bool current)
{
    // The program's own accounts; user accounts start at "100".
    const char *const accounts[][3] = {
        {"001", "GIROCONTO FATTURE", "A"},
        {"002", "RITENUTE DA VERSARE", "A"},
        {"003", "FATTURE DA PAGARE", "A"},
        {"004", "CASSA", "C"},
        {"005", "F24", "A"},
    };
    for (const auto &a : accounts) {
        if (!current && QByteArray(a[0]) == "005")
            continue;
        db.exec(QStringLiteral("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES (?, ?, ?)"),
                {QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2])});
    }

    // Slip layouts of the bank slips; "PTI" is the postal service.
    const char *const banks[] = {"NOV", "CRG", "COM", "PAS", "PAO", "CIT", "DEU", "SIE",
                                 "CHI", "CAR", "ROM", "AGR", "BRE", "CVA", "CRE"};
    for (const char *b : banks)
        db.exec(QStringLiteral("INSERT INTO TBBANCHE (TBA_CODBAN, TBA_DESCR) VALUES (?, ?)"),
                {QString::fromLatin1(b), QStringLiteral("MODULO %1").arg(QString::fromLatin1(b))});
    if (current)
        db.exec(QStringLiteral("INSERT INTO TBBANCHE (TBA_CODBAN, TBA_DESCR) VALUES ('PTI', 'POSTE ITALIANE')"));

    db.exec(QStringLiteral("INSERT INTO TBMOV (TBM_CTMOV, TBM_CAUSALE, TBM_IMPORTO, TBM_PERCAS, TBM_PERIVA, "
                           "TBM_PERRIT, TBM_FLAG) VALUES (0, '', 0, '0', '22', '4', 0)"));
    db.exec(QStringLiteral("INSERT INTO TBVERS (TBV_CTVER, TBV_CITTA) VALUES ('0', '')"));
    db.exec(QStringLiteral("INSERT INTO TBCONTATORI (CONT_NOV, CONT_PAS, CONT_BRE) VALUES (0, 0, 0)"));
    // The columns differ by step, so the row is built from the declaration: three columns would
    // give VALUES (0, 0, 0). This relies on TBTARACQ being declared.
    QStringList tariff;
    for (const Column *c : table(QStringLiteral("TBTARACQ"))->columnsAt(current ? kLastStep : 0))
        tariff << c->name;
    db.exec(QStringLiteral("INSERT INTO TBTARACQ (%1) VALUES (%2)")
                .arg(tariff.join(QStringLiteral(", ")), QStringList(tariff.size(), QStringLiteral("0")).join(
                                                            QStringLiteral(", "))));

    db.exec(QStringLiteral("INSERT INTO TBCAUSALI (TBC_CODICE, TBC_CODNUM) VALUES ('-', '')"));
    // Suppliers::classCondition compares AFO_CODICE with the W1 and W2 texts in full; a change
    // here has to be made there too.
    db.exec(QStringLiteral("INSERT INTO TBCAUSALI (TBC_CODICE, TBC_CODNUM) VALUES "
                           "('W1 - Ritenute 4% codice trib. 1020', '1020')"));
    db.exec(QStringLiteral("INSERT INTO TBCAUSALI (TBC_CODICE, TBC_CODNUM) VALUES "
                           "('W2 - Ritenute 4% codice trib. 1019', '1019')"));

    insertLayouts(db);
}

}  // namespace detail

namespace {

// Creates the file tables of the given step: the permanent ones in permSchema, the main file's own
// in main; older databases also kept their work tables in the main file.
void createFileTables(Database &db, const QString &permSchema, int step, bool withPermanent, bool withMain)
{
    for (const Table &t : tables()) {
        if (t.createdBy > step)
            continue;
        // The flags split the tables between files: the second file asks for the permanent ones
        // only, the main file of a linked pair for its own only, and a single file for both.
        switch (t.kind) {
        case TableKind::Permanent:
        case TableKind::KeptLinked:
            if (withPermanent)
                detail::createTable(db, permSchema, t, step);
            break;
        case TableKind::KeptMain:
        case TableKind::MainSettings:
            if (withMain)
                detail::createTable(db, QStringLiteral("main"), t, step);
            break;
        case TableKind::Work:
            // At later steps work tables are left to createWorkTables, which puts them in temp.
            if (withMain && step == 0)
                detail::createTable(db, QStringLiteral("main"), t, step);
            break;
        }
    }
}

// A table name cannot be bound as a parameter, so it must be a plain identifier before it goes
// into the SQL: WK_1 passes, while 1WK, an empty name or one with a blank throws.
void checkPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(DbError::Kind::General, QStringLiteral("Nome non valido: %1").arg(name));
}

void createSecondFile(const QString &secondPath, const QString &key, int step)
{
    if (QFileInfo::exists(secondPath))
        throw DbError(DbError::Kind::General, QStringLiteral("Archivio già esistente: %1").arg(secondPath),
                      secondPath);
    // The file is built over a connection of its own, where its tables are in main; recordLink
    // later attaches it to the main file under the linked alias.
    Database second;
    second.open(secondPath, key, Database::OpenMode::CreateIfMissing);
    Transaction t(second);
    createFileTables(second, QStringLiteral("main"), step, true, false);
    detail::insertSeedRows(second, step == kLastStep);
    t.commit();
}

void recordLink(Database &db, const QString &secondPath, const QString &key)
{
    // Stored as an absolute path, so it does not depend on the current folder. The delete keeps
    // the table at one row, the one linkedDatabasePath reads.
    const QString path = QFileInfo(secondPath).absoluteFilePath();
    db.exec(QStringLiteral("DELETE FROM main.TBCOLLEGAMENTO"));
    db.exec(QStringLiteral("INSERT INTO main.TBCOLLEGAMENTO (TBL_PERCORSO) VALUES (?)"), {path});
    db.attach(path, key, linkedAlias());
}

}  // namespace

void createDatabase(Database &db)
{
    Transaction t(db);
    createFileTables(db, QStringLiteral("main"), kLastStep, true, true);
    detail::insertSeedRows(db, true);
    t.commit();
}

void createLinkedDatabase(Database &db, const QString &secondPath, const QString &key)
{
    // The seed rows go into the second file with the permanent tables, so the main file gets none.
    // recordLink comes last because it writes to TBCOLLEGAMENTO, which must already exist in main.
    createSecondFile(secondPath, key, kLastStep);
    Transaction t(db);
    createFileTables(db, QStringLiteral("main"), kLastStep, false, true);
    t.commit();
    recordLink(db, secondPath, key);
}

void createOlderDatabase(Database &db, const QString &secondPath, const QString &key)
{
    // An empty path means one file holding all the tables and the seed rows; otherwise the
    // permanent tables and the seeds go to the second file.
    const bool linked = !secondPath.isEmpty();
    if (linked)
        createSecondFile(secondPath, key, 0);
    {
        Transaction t(db);
        createFileTables(db, QStringLiteral("main"), 0, !linked, true);
        if (!linked)
            detail::insertSeedRows(db, false);
        t.commit();
    }
    if (linked)
        recordLink(db, secondPath, key);
}

// The result is empty when the table is missing, has no row or holds a blank path;
// prepareConnection then attaches nothing.
QString linkedDatabasePath(Database &db)
{
    if (!detail::hasTable(db, QStringLiteral("main"), QStringLiteral("TBCOLLEGAMENTO")))
        return {};
    return db.scalar(QStringLiteral("SELECT TBL_PERCORSO FROM main.TBCOLLEGAMENTO")).toString().trimmed();
}

void createWorkTables(Database &db)
{
    for (const Table &t : tables())
        if (t.kind == TableKind::Work)
            detail::createTable(db, QStringLiteral("temp"), t, kLastStep);
}

void prepareConnection(Database &db, const QString &key)
{
    QString path = linkedDatabasePath(db);
    // With the alias already attached this is skipped, so a repeated call does not attach the file
    // twice.
    if (!path.isEmpty() && !detail::isLinked(db)) {
        // A relative path is taken from the main file's folder.
        if (QFileInfo(path).isRelative())
            path = QFileInfo(db.path()).dir().absoluteFilePath(path);
        db.attach(path, key, linkedAlias());
    }
    createWorkTables(db);
}

void makeWorkTable(Database &db, const QString &name, const QString &selectSql, const QVariantList &params)
{
    // The name is checked before the DROP, the first statement to contain it. The temp prefix
    // keeps that DROP away from a file table of the same name, and `params` supply the values for
    // the placeholders in `selectSql`.
    checkPlainName(name);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name));
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(name, selectSql), params);
}

QStringList storedQueryNames()
{
    // QSTRICFOR and QSTFORN are spelled again in Suppliers as kSearchQuery and kListQuery, so a
    // renaming has to cover both places.
    return {QStringLiteral("QSTRICNOM"),   QStringLiteral("QSTRICFOR"),   QStringLiteral("QSTFORN"),
            QStringLiteral("QSTPROP"),     QStringLiteral("QSTPROP1"),    QStringLiteral("QSTMILL"),
            QStringLiteral("QSTMILL1"),    QStringLiteral("QSTPCP"),      QStringLiteral("QSTPCC"),
            QStringLiteral("QDNR"),        QStringLiteral("QSTRIPMOV02"), QStringLiteral("QSTRIPMOV03"),
            QStringLiteral("QSTRIPMOV04"), QStringLiteral("QSTRIPMOV05"), QStringLiteral("QSEL1"),
            QStringLiteral("QSTDETRIP01"), QStringLiteral("QSTDETRIP02"), QStringLiteral("QSTDIST"),
            QStringLiteral("QSTETICHETTE"), QStringLiteral("QSTCES"),     QStringLiteral("QSTLC"),
            QStringLiteral("QSTASSMIN"),   QStringLiteral("QSTACQPC"),    QStringLiteral("QSTF24"),
            QStringLiteral("QST770SX"),    QStringLiteral("QST770SC"),    QStringLiteral("QST770SS"),
            QStringLiteral("QTPB")};
}

}  // namespace schema
