/*
 * Checks in which schema each table lives once a connection is prepared. Work tables are private
 * to the connection in temp, hand-over tables stay in the main file, and permanent tables are
 * either in the main file or in a second keyed file attached under an alias. A connection is first
 * opened with the key and then passed to prepareConnection, which sets up the work tables and the
 * attachment. The upgrade is tested by comparing its result with a newly created database.
 */
#include "structure_dump.h"

#include "schema/schema.h"
#include "support/testdb.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The schema name under which the second file is attached; schemaOf reports it and structureDump
// takes it.
const QString kAlias = QStringLiteral("collegato");

// Reads the catalogue of the main file alone, so a table of the same name in temp or in the
// attached file does not count. SQLite treats table names without regard to case but compares the
// stored name as text, hence NOCASE.
bool inMainFile(platform::Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ? COLLATE NOCASE"), {table})
        .isValid();
}

}  // namespace

// Two workstations printing at once each see only their own rows, and none reach the file.
TEST(Connection, WorkTablesAreEachConnectionsOwn)
{
    TestDb t;
    platform::Database other;
    other.open(t.path(), TestDb::kKey);
    schema::prepareConnection(other, TestDb::kKey);

    // Both connections are open on the same file. The first must see only its 0001, and the second
    // only 20 + 30 = 50.
    t->exec(QStringLiteral("INSERT INTO TMPVERS (ARI_CODINT, ARI_IMPORTO) VALUES ('0001', 10)"));
    other.exec(QStringLiteral("INSERT INTO TMPVERS (ARI_CODINT, ARI_IMPORTO) VALUES ('0002', 20)"));
    other.exec(QStringLiteral("INSERT INTO TMPVERS (ARI_CODINT, ARI_IMPORTO) VALUES ('0003', 30)"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT group_concat(ARI_CODINT) FROM TMPVERS")).toString(),
              QStringLiteral("0001"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT sum(ARI_IMPORTO) FROM TMPVERS")).toDouble(), 50.0);
    EXPECT_FALSE(inMainFile(t.db(), QStringLiteral("TMPVERS")));
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPVERS")), QStringLiteral("temp"));

    // The hand-over tables are read in a later run, so they stay in the file and are shared.
    t->exec(QStringLiteral("INSERT INTO TMPCONS (TTP_CODGES, TTP_IMPORTO) VALUES ('0001', 5)"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM TMPCONS")).toInt(), 1);
}

// The second call has to drop what the first one made. If it only added rows, the codes would read
// 00001,00002 instead of 00002.
TEST(Connection, MadeWorkTableIsReplacedEachTime)
{
    TestDb t;
    t->exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) VALUES ('00001', 'ROSSI')"));
    t->exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) VALUES ('00002', 'VERDI')"));
    const QString select = QStringLiteral("SELECT APE_CODPER, APE_COGNOME FROM ANPERS WHERE APE_COGNOME = ?");
    schema::makeWorkTable(t.db(), QStringLiteral("TMPRIPMOV"), select, {QStringLiteral("ROSSI")});
    schema::makeWorkTable(t.db(), QStringLiteral("TMPRIPMOV"), select, {QStringLiteral("VERDI")});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT group_concat(APE_CODPER) FROM TMPRIPMOV")).toString(),
              QStringLiteral("00002"));
    EXPECT_FALSE(inMainFile(t.db(), QStringLiteral("TMPRIPMOV")));
    // A table name cannot be bound like a value and becomes part of the statement, so a name with
    // more than an identifier in it must end in a DbError.
    EXPECT_THROW(schema::makeWorkTable(t.db(), QStringLiteral("TMP; DROP TABLE ANPERS"), select,
                                       {QStringLiteral("X")}),
                 platform::DbError);
}

// The permanent tables in a second keyed file resolve there on every open.
TEST(Connection, LinkedSecondFileResolvesThePermanentTables)
{
    TestDb t(false);
    const QString second = QDir(t.folder()).filePath(QStringLiteral("tabelle.mdb"));
    schema::createLinkedDatabase(t.db(), second, TestDb::kKey);
    EXPECT_EQ(schema::linkedDatabasePath(t.db()), second);
    // The path is recorded, the key is not.
    EXPECT_FALSE(schema::linkedDatabasePath(t.db()).contains(TestDb::kKey));
    EXPECT_FALSE(inMainFile(t.db(), QStringLiteral("ANPERS")));
    EXPECT_TRUE(inMainFile(t.db(), QStringLiteral("TMPCONS")));

    // SQLite keeps attachments per connection, so a new workstation has to find the second file
    // again from the path recorded in the first.
    platform::Database ws;
    ws.open(t.path(), TestDb::kKey);
    schema::prepareConnection(ws, TestDb::kKey);
    // TMPKONS belongs to the permanent tables in spite of its prefix, while TMPCONS stays in the
    // main file.
    for (const char *table : {"ANPERS", "ANCONDO", "TBMOV", "TMPKONS"})
        EXPECT_EQ(ws.schemaOf(QString::fromLatin1(table)), kAlias) << table;
    EXPECT_EQ(ws.schemaOf(QStringLiteral("TMPCONS")), QStringLiteral("main"));
    EXPECT_EQ(ws.schemaOf(QStringLiteral("TMPVERS")), QStringLiteral("temp"));
    ws.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) VALUES ('00001', 'ROSSI')"));
    // This row was not inserted by the test: creating the linked database also fills the table of
    // movement types.
    EXPECT_EQ(ws.scalar(QStringLiteral("SELECT ATI_DESCR FROM ANTIPMOV WHERE ATI_TIPMOV = '004'")).toString(),
              QStringLiteral("CASSA"));
    ws.close();

    // Opening the second file on its own proves that the insert went there and not into the main
    // file.
    platform::Database direct;
    direct.open(second, TestDb::kKey);
    EXPECT_EQ(direct.scalar(QStringLiteral("SELECT APE_COGNOME FROM ANPERS")).toString(), QStringLiteral("ROSSI"));

    // Without the second file the open fails instead of showing empty tables.
    direct.close();
    QFile::remove(second);
    platform::Database lost;
    // Opening the main file still succeeds; prepareConnection is what has to fail. By default
    // SQLite's ATTACH creates a file that is missing, which would give an empty database without
    // any error.
    lost.open(t.path(), TestDb::kKey);
    EXPECT_THROW(schema::prepareConnection(lost, TestDb::kKey), platform::DbError);
}

TEST(Connection, UpgradeTreatsTheLinkedFile)
{
    // The reference: a database created new in the linked form, whose structure the upgraded one
    // must equal in both files.
    TestDb fresh(false);
    schema::createLinkedDatabase(fresh.db(), QDir(fresh.folder()).filePath(QStringLiteral("tabelle.mdb")),
                                 TestDb::kKey);

    TestDb t(false);
    const QString second = QDir(t.folder()).filePath(QStringLiteral("tabelle.mdb"));
    schema::createOlderDatabase(t.db(), second, TestDb::kKey);
    // A row written before the upgrade, to show that data is kept and that the column AGE_TIPINT
    // can be read for it afterwards.
    t->exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON) VALUES ('0001', '001')"));
    t->close();

    // Reopened for the upgrade without the work tables: the key attaches the linked file.
    platform::Database db;
    db.open(t.path(), TestDb::kKey);
    // Without the key the linked file cannot be attached, so the upgrade must throw. The next call
    // repeats it on the same connection with the key and must succeed.
    EXPECT_THROW(schema::upgradeDatabase(db, t.folder(), false), platform::DbError);
    schema::upgradeDatabase(db, t.folder(), false, TestDb::kKey);

    EXPECT_EQ(db.schemaOf(QStringLiteral("TMPKONS")), kAlias);
    // Null and an empty text both pass this check, but a missing column would not.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AGE_TIPINT FROM ANGEST")).toString(), QString());
    EXPECT_EQ(structureDump(db, kAlias), structureDump(fresh.db(), kAlias));
    EXPECT_EQ(structureDump(db, QStringLiteral("main")), structureDump(fresh.db(), QStringLiteral("main")));
    // A second upgrade finds nothing to do. It needs no key, because the file is still attached
    // from the call before.
    EXPECT_TRUE(schema::upgradeDatabase(db, t.folder(), false).stepsApplied.isEmpty());
}

// Each work table with the union of the columns the windows and prints use.
TEST(Connection, WorkTablesHaveTheirColumns)
{
    TestDb t;
    // Table name and number of columns; adding a column to a work table means changing its number
    // here.
    const std::pair<const char *, int> expected[] = {
        {"TMPMILL", 14},     {"TMPACONS", 202},   {"TMPARATE", 103},   {"TMPRATEA", 3},    {"TMPSTPREV", 7},
        {"TMPSTSUBITO", 8},  {"TMPSTVSUBITO", 7}, {"TMPSTCONS", 12},   {"TMPSTRIASCA", 10}, {"TMPASSMIN", 12},
        {"TMPLETT", 13},     {"TMPSTACQPP", 22},  {"TMPANFORN", 4},    {"TMPRICH", 10},    {"TMPPAGA", 5},
        {"TMPVERS", 15},     {"TMPMOVSTA", 18},   {"TMPMOVSTAR", 13},  {"TMPRIEFIN", 5},   {"TMPVERGLO", 15},
        {"TMPCIRETI", 24},   {"TMPCC", 14},       {"TMPSTBAN", 31},    {"TMPSTINMORA", 11}, {"TMPSPERS", 3},
        {"TMPVCONS", 6},     {"TMPSUD", 20},      {"TMPSQS", 24},      {"TMPF24", 31},     {"TMPCF24", 54},
        {"TMPCERTIF", 26},   {"TMPCONT", 16},     {"TMP770ST", 61},    {"TMP770AC", 69},
    };
    for (const auto &[table, count] : expected) {
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(t->schemaOf(name), QStringLiteral("temp")) << table;
        EXPECT_EQ(static_cast<int>(t->columns(name).size()), count) << table;
    }
    // Some prints read these by position.
    const auto subito = t->columns(QStringLiteral("TMPSTSUBITO"));
    // The first and last columns are fixed, so a new column may only go between them, and only if
    // no print counts past that place.
    EXPECT_EQ(subito.front().name, QStringLiteral("ACA_CODSUP"));
    EXPECT_EQ(subito.back().name, QStringLiteral("ACA_SEL"));
    // Position 0 is left unchecked; the numbered pairs begin at position 1, each MESE column
    // directly followed by its ANNO column in the pair tested here.
    EXPECT_EQ(t->columns(QStringLiteral("TMP770ST")).at(1).name, QStringLiteral("MESE01"));
    EXPECT_EQ(t->columns(QStringLiteral("TMP770ST")).at(2).name, QStringLiteral("ANNO01"));
}
