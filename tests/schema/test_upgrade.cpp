/*
 * Brings databases of the older structure up to the current one and checks that the result equals
 * a new database, that the rows survive and that a second run finds nothing to do. Most tests
 * follow one path: an empty TestDb, createOlderDatabase, fillOlder, then upgradeDatabase, whose
 * result lists the steps applied and the files written. The dumps of structure and content are
 * compared as text. The last argument of upgradeDatabase selects the Olmeto edition, which also
 * fills the cadastral register.
 */
#include "structure_dump.h"

#include "schema/schema.h"
#include "schema/structure.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// An older database holding a little of everything the upgrade touches.
void fillOlder(platform::Database &db)
{
    // The rows are chosen for the checks further down: addresses that split and that do not, cause
    // codes of four digits to be widened, a blank code, two bank accounts in one condominium, and
    // two persons on one unit. Changing a row means changing the checks that quote it. TMPMILL is
    // written with "main." because SQLite looks for an unqualified name in the temp schema first.
    const char *const statements[] = {
        "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_INDIRIZA, APE_IMPQUO) VALUES "
        "('00001', 'ROSSI', 'MARIO', 'VIA ROMA 12', 5)",
        "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_INDIRIZA) VALUES "
        "('00002', 'BIANCHI', 'LUCA', 'PIAZZA GARIBALDI')",
        "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_INDIRIZA) VALUES "
        "('00003', 'VERDI', 'ANNA', 'CORSO VITTORIO EMANUELE II 112/B')",
        "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_INDIRIZA) VALUES "
        "('00004', 'NICOLÒ', 'PIÙ', 'VIALE DELLA LIBERTÀ')",
        "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) VALUES ('00005', 'SENZA INDIRIZZO')",
        "INSERT INTO ANFORN (AFO_CODFOR, AFO_COGNOME, AFO_INDIRIZA) VALUES ('00001', 'IDRAULICA SRL', 'VIA PO, 3/A')",
        "INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB) VALUES ('001', 'CONDOMINIO A')",
        "INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB) VALUES ('002', 'CONDOMINIO B')",
        "INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) VALUES ('01', 'SUPER')",
        "INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES ('100', 'BANCA', 'B')",
        "INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES ('101', 'POSTA', 'B')",
        "INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('100', '001')",
        "INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('101', '001')",
        "INSERT INTO ANGEST (AGE_CODGES, AGE_CODSUP, AGE_CODCON, AGE_DESCR, AGE_DTINI, AGE_DTFIN) VALUES "
        "('0001', '  ', '001', 'GESTIONE 2023', '2023-01-01', '2023-12-31')",
        "INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODCON, ACA_CODGES, ACA_DESCR, ACA_CODCAU1) VALUES "
        "('0001', '001', '0001', 'PRIMA RATA', '001')",
        "INSERT INTO ANRICH (ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_CODCAU, ARI_IMPORTO) VALUES "
        "('001', '0001', '0001', '00001', '0001', 100)",
        "INSERT INTO ANPAGAM (APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_IMPORTO) VALUES "
        "('0001', '0001', '00001', '0001', 60)",
        "INSERT INTO TMPCONS (TTP_CODGES, TTP_CODINT, TTP_CODCAU, TTP_IMPORTO) VALUES ('0001', '0001', '0001', 12.5)",
        "INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_DESCR, ATB_TOT, ATB_CONTATORE) VALUES "
        "('0001', '001', 'ACQUA', 1000, 'N')",
        "INSERT INTO ANCONS (ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM) VALUES "
        "('001', '0001', '01', '', 'ACQUA', 'D', '0001')",
        "INSERT INTO ANCONS (ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM, "
        "ACN_PCONDUT) VALUES ('001', '0001', '01', '001', 'ACQUEDOTTO', 'D', '0001', 30)",
        "INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODCON, AMO_CODGES, AMO_IMPORTO, AMO_ALCASSA) VALUES "
        "('      1', '001', '0001', 250.75, 4)",
        "INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_DESCR) VALUES ('0001', '001', '001', 'APP. 1')",
        "INSERT INTO ANPROP (APR_CODINT, APR_CODPER, APR_PRISEC) VALUES ('0001', '00001', 'P')",
        "INSERT INTO ANPROP (APR_CODINT, APR_CODPER, APR_PRISEC) VALUES ('0001', '00002', 'S')",
        "INSERT INTO ANSPERS (ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES "
        "('001', '0001', '      1', '0001', 10)",
        "UPDATE TBTARACQ SET TBT_USODOM = 1.5",
        "INSERT INTO main.TMPMILL (AIN_CODINT) VALUES ('0001')",
    };
    // The names and addresses hold accented letters, which fromLatin1 would split into two wrong
    // characters each.
    for (const char *s : statements)
        db.exec(QString::fromUtf8(s));
}

// The table's name is put into the text because SQL parameters can stand only for values, not for
// names.
int countRows(platform::Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// Gives one "name=count" text for each table, so a single comparison of two lists shows a table
// lost or added as well as a change in the number of rows.
QStringList mainTablesWithRows(platform::Database &db)
{
    QStringList out;
    for (const QString &t : db.tables())
        out << QStringLiteral("%1=%2").arg(t).arg(countRows(db, t));
    return out;
}

}  // namespace

// A new database is the older structure with every upgrade step applied.
TEST(Upgrade, OlderDatabaseUpgradedEqualsNewDatabase)
{
    TestDb fresh;
    // With false the file starts without tables, leaving createOlderDatabase to make the older
    // structure in it.
    TestDb older(false);
    schema::createOlderDatabase(older.db());
    // Older files kept the stored queries as views.
    older->exec(QStringLiteral("CREATE VIEW QSTFORN AS SELECT * FROM ANFORN"));
    // The two must differ before the upgrade, or their equality afterwards would prove nothing.
    EXPECT_NE(structureDump(older.db(), QStringLiteral("main")), structureDump(fresh.db(), QStringLiteral("main")));

    const auto result = schema::upgradeDatabase(older.db(), older.folder(), false);
    EXPECT_FALSE(result.stepsApplied.isEmpty());
    // The view is looked up by name: a stored query left in the file would remain beside the
    // program's own.
    EXPECT_FALSE(older->tableExists(QStringLiteral("QSTFORN")));
    const QStringList want = structureDump(fresh.db(), QStringLiteral("main"));
    const QStringList got = structureDump(older.db(), QStringLiteral("main"));
    // Goes to the longer of the two lists; value() gives an empty text past the end, so extra or
    // lost lines count as differences. The ASSERT stops at the first one, since after an inserted
    // line all the following ones would differ too.
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
        ASSERT_EQ(got.value(i).toStdString(), want.value(i).toStdString()) << "line " << i;
    // The seed rows that the upgrade adds are those of a new database.
    EXPECT_EQ(contentDump(older.db(), QStringLiteral("main")), contentDump(fresh.db(), QStringLiteral("main")));
}

TEST(Upgrade, AFileWithoutTablesGetsWhatANewDatabaseHolds)
{
    TestDb fresh;
    TestDb empty(false);
    ASSERT_TRUE(empty->tables().isEmpty());
    const auto result = schema::upgradeDatabase(empty.db(), empty.folder(), false);
    // A file without tables is brought to the current structure in one step, not by going through
    // the older steps one after another.
    EXPECT_EQ(result.stepsApplied.size(), 1);
    EXPECT_EQ(structureDump(empty.db(), QStringLiteral("main")), structureDump(fresh.db(), QStringLiteral("main")));
    // Counters, print layouts and every other seed row.
    EXPECT_EQ(contentDump(empty.db(), QStringLiteral("main")), contentDump(fresh.db(), QStringLiteral("main")));
    // The same file is then current, so a second run must find no step left.
    EXPECT_TRUE(schema::upgradeDatabase(empty.db(), empty.folder(), false).stepsApplied.isEmpty());
}

TEST(Upgrade, KeepsEveryRowAndSetsAddedFields)
{
    TestDb t(false);
    schema::createOlderDatabase(t.db());
    // Prepares the connection before the rows go in, so the upgrade here meets a connection
    // already set up for work, unlike in the other tests that start from the older structure.
    schema::prepareConnection(t.db(), TestDb::kKey);
    fillOlder(t.db());
    // The names are put in capitals so that the lookups in gained and the comparison with TMPMILL
    // do not depend on how the file spells them.
    std::map<QString, int> before;
    for (const QString &table : t->tables())
        before[table.toUpper()] = countRows(t.db(), table);

    schema::upgradeDatabase(t.db(), t.folder(), true);

    // No table lost a row; these gained the ones the upgrade adds.
    const std::map<QString, int> gained = {
        {QStringLiteral("ANTIPMOV"), 1}, {QStringLiteral("TBBANCHE"), 1}, {QStringLiteral("ANTIPCON"), 2},
        {QStringLiteral("ANTIPSUP"), 1}, {QStringLiteral("ANCONS"), 1}};
    // Only tables that were there before are counted. ANTIPCON goes from 2 rows to 4, because
    // account 004 is added for both condominiums; ANTIPSUP gets it for the one supercondominium,
    // and ANCONS gets the '%' account for the one year.
    for (const auto &[table, n] : before) {
        if (table == QLatin1String("TMPMILL"))
            continue;  // the file's copy of a work table is gone
        const auto g = gained.find(table);
        // A table absent from gained must have exactly its old count, so a step that starts adding
        // rows elsewhere fails here until it is listed.
        EXPECT_EQ(countRows(t.db(), table), n + (g == gained.end() ? 0 : g->second)) << table.toStdString();
    }

    // In SQL a Null makes a whole || Null, so a result such as '|' proves that both fields are ''
    // and not Null; IFNULL is used where a Null is expected or must be visible. The inner SELECT
    // with ORDER BY gives group_concat its rows in a known order.
    const std::pair<const char *, QVariant> checks[] = {
        {"SELECT APE_IMPQUO FROM ANPERS WHERE APE_CODPER = '00001'", 5.0},
        {"SELECT typeof(APE_IMPQUO) FROM ANPERS WHERE APE_CODPER = '00001'", QStringLiteral("real")},
        {"SELECT APE_INDIRIZA_1 || '|' || APE_INDIRIZA_2 FROM ANPERS WHERE APE_CODPER = '00001'",
         QStringLiteral("VIA ROMA|12")},
        {"SELECT APE_INDIRIZA FROM ANPERS WHERE APE_CODPER = '00002'", QStringLiteral("PIAZZA GARIBALDI")},
        {"SELECT APE_INDIRIZA_1 IS NULL FROM ANPERS WHERE APE_CODPER = '00002'", 1},
        {"SELECT AFO_INDIRIZA_1 || '|' || AFO_INDIRIZA_2 FROM ANFORN", QStringLiteral("VIA PO|3/A")},
        {"SELECT ACA_CODCAU || '|' || ACA_DESCR FROM ANCAUS", QStringLiteral("000001|PRIMA RATA")},
        {"SELECT ARI_CODCAU FROM ANRICH", QStringLiteral("000001")},
        {"SELECT ARI_IMPORTO || '|' || IFNULL(ARI_IMPORIG, 'null') FROM ANRICH", QStringLiteral("100.0|null")},
        {"SELECT APA_CODCAU FROM ANPAGAM", QStringLiteral("000001")},
        {"SELECT TTP_CODCAU FROM TMPCONS", QStringLiteral("000001")},
        {"SELECT count(*) FROM ANRICH JOIN ANCAUS ON ACA_CODCAU = ARI_CODCAU", 1},
        {"SELECT AGE_TIPINT || '|' || AGE_MOVSGC FROM ANGEST", QStringLiteral("|")},
        {"SELECT IFNULL(AGE_CHIUSA, 'null') FROM ANGEST", QStringLiteral("null")},
        {"SELECT ATI_BCA FROM ANTIPMOV WHERE ATI_TIPMOV = '005'", QStringLiteral("A")},
        {"SELECT group_concat(ATC_TIPMOV || ':' || ATC_PRINCIP) FROM "
         "(SELECT * FROM ANTIPCON WHERE ATC_CODCON = '001' ORDER BY ATC_TIPMOV)",
         QStringLiteral("004:0,100:1,101:0")},
        {"SELECT ATC_TIPMOV || ':' || ATC_PRINCIP FROM ANTIPCON WHERE ATC_CODCON = '002'", QStringLiteral("004:0")},
        {"SELECT ATS_TIPMOV FROM ANTIPSUP WHERE ATS_CODSUP = '01'", QStringLiteral("004")},
        {"SELECT AMO_ALCASSA FROM ANMOVIME", 4.0},
        {"SELECT AMO_IMPORTO FROM ANMOVIME", 250.75},
        {"SELECT IFNULL(AMO_NRC, 'null') FROM ANMOVIME", QStringLiteral("null")},
        {"SELECT ACN_INICOMP || '|' || ACN_FINCOMP FROM ANCONS WHERE ACN_CONTO = '01' AND ACN_SOTTO = ''",
         QStringLiteral("2023-01-01|2023-12-31")},
        {"SELECT ACN_INICOMP IS NULL FROM ANCONS WHERE ACN_CONTO = '01' AND ACN_SOTTO = '001'", 1},
        {"SELECT ACN_DESCR || ACN_DAAV || ACN_FLAG || ACN_DETTAGLIO FROM ANCONS WHERE ACN_CONTO = '%'",
         QStringLiteral("FRAZIONAMENTIDNN")},
        {"SELECT ACN_PCONDUT FROM ANCONS WHERE ACN_SOTTO = '001' AND ACN_CONTO = '01'", 30.0},
        {"SELECT ACN_PCONDUT FROM ANCONS WHERE ACN_SOTTO = '' AND ACN_CONTO = '01'", 100.0},
        {"SELECT ASS_CODPER FROM ANSPERS", QStringLiteral("00001")},
        {"SELECT ACO_UNRC || '|' || ACO_UGRC || '|' || ACO_PFPG FROM ANCONDO WHERE ACO_CODCON = '001'",
         QStringLiteral("0.0|2012-12-31|0")},
        {"SELECT ASU_UGRC FROM ANSUPER", QStringLiteral("2012-12-31")},
        {"SELECT AIN_UFFICIO FROM ANINTER", QStringLiteral("0")},
        {"SELECT group_concat(APR_PRISEC || APR_DETRAZIONE || APR_TIPOBENEFIC) FROM "
         "(SELECT * FROM ANPROP ORDER BY APR_PRISEC)",
         QStringLiteral("P1000,S00")},
        {"SELECT TBT_USODOM + TBT_USODOMV + TBT_IVAV FROM TBTARACQ", 0.0},
        {"SELECT ACT_CODCAT || ACT_CODINT || ACT_VANIMQ || ACT_VIA FROM ANCATASTO", QStringLiteral("000100011APP. 1")},
    };
    // Some results depend on several rows. Accounts 100 and 101 are both banks of condominium 001,
    // and only the first becomes the principal one: "004:0,100:1,101:0". The charge in ANSPERS had
    // no person and gets 00001, the unit's 'P' person, not 00002, its 'S'. The tenant's share of
    // 30 stays, while the row without one gets 100. The year's dates go to account 01 but not to
    // its sub-account 001.
    for (const auto &[sql, want] : checks)
        EXPECT_EQ(t->scalar(QString::fromUtf8(sql)), want) << sql;

    // Work tables are each connection's own now: the file's copies are gone.
    EXPECT_FALSE(t->scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'TMPMILL'")).isValid());
    // The same name now leads to the connection's temp table, and the column checked next shows
    // that it has fields of its own beyond the one fillOlder wrote.
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPMILL")), QStringLiteral("temp"));
    EXPECT_TRUE(t->columnExists(QStringLiteral("TMPMILL"), QStringLiteral("APE_CODPER")));
    // TMPKONS is the exception among the TMP names checked here: it stays in the file.
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPKONS")), QStringLiteral("main"));
}

TEST(Upgrade, SecondRunChangesNothing)
{
    TestDb t(false);
    schema::createOlderDatabase(t.db());
    fillOlder(t.db());
    const auto first = schema::upgradeDatabase(t.db(), t.folder(), true);
    // The first run must have written a list, or the second run's empty filesWritten would say
    // nothing.
    EXPECT_FALSE(first.filesWritten.isEmpty());
    const QStringList structure = structureDump(t.db(), QStringLiteral("main"));
    const QStringList content = contentDump(t.db(), QStringLiteral("main"));

    const auto second = schema::upgradeDatabase(t.db(), t.folder(), true);
    // The steps are checked by name and the dumps after them, so a step that changes something
    // without reporting it is found as well.
    EXPECT_TRUE(second.stepsApplied.isEmpty()) << second.stepsApplied.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(second.filesWritten.isEmpty());
    EXPECT_EQ(structureDump(t.db(), QStringLiteral("main")), structure);
    EXPECT_EQ(contentDump(t.db(), QStringLiteral("main")), content);

    // A new database is current already.
    TestDb fresh;
    // A new database must count as current from the start; otherwise opening it would run steps on
    // a file that needs none.
    EXPECT_TRUE(schema::upgradeDatabase(fresh.db(), fresh.folder(), false).stepsApplied.isEmpty());
}

TEST(Upgrade, ListsTheAddressesItCannotSplit)
{
    TestDb t(false);
    schema::createOlderDatabase(t.db());
    fillOlder(t.db());
    const auto result = schema::upgradeDatabase(t.db(), t.folder(), false);

    const QString owners = QDir(t.folder()).filePath(schema::unsplitOwnersFileName());
    // The list is written into the database's own folder, and the result gives its full path.
    EXPECT_EQ(result.filesWritten, QStringList{owners});  // every supplier's address split
    // Opened without QIODevice::Text, so the line ends are compared as they are in the file.
    QFile f(owners);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three of the five owners are listed: 00001 was split and 00005 has no address. 00002 has no
    // number, and the street of 00003 is 26 characters long, one too many. Accented letters take
    // one byte each, so the file is not UTF-8, and each line ends in CR LF.
    const QByteArray expected = QByteArray("Codice;Nominativo;Indirizzo\r\n"
                                           "00002;BIANCHI LUCA;PIAZZA GARIBALDI\r\n"
                                           "00003;VERDI ANNA;CORSO VITTORIO EMANUELE II 112/B\r\n"
                                           "00004;NICOL\xD2 PI\xD9;VIALE DELLA LIBERT\xC0\r\n");
    EXPECT_EQ(f.readAll(), expected);
}

TEST(Upgrade, SplitRule)
{
    // Address, street and number; nullptr marks an address that must be refused. The number is the
    // last word: it may hold a letter or a slash, or be SNC, but "SETTEMBRE" and the "BIS" after a
    // 12 are not numbers. "VIA DI UN NOME MOLTO LUNGO" has 26 characters against 25 allowed, and
    // "1234567890" has 10 against 9. "12" alone leaves no street.
    const char *const cases[][3] = {
        {"VIA ROMA 12", "VIA ROMA", "12"},
        {"VIA ROMA, 12", "VIA ROMA", "12"},
        {"VIA ROMA N. 12", "VIA ROMA", "12"},
        {"VIALE MAZZINI 12/A", "VIALE MAZZINI", "12/A"},
        {"STRADA PROVINCIALE SNC", "STRADA PROVINCIALE", "SNC"},
        {"  VIA   DANTE   7B ", "VIA DANTE", "7B"},
        {"PIAZZA GARIBALDI", nullptr, nullptr},
        {"12", nullptr, nullptr},
        {"VIA XX SETTEMBRE", nullptr, nullptr},
        {"VIA DI UN NOME MOLTO LUNGO 5", nullptr, nullptr},    // street over 25 characters
        {"VIA ROMA 1234567890", nullptr, nullptr},             // number over 9 characters
        {"VIA ROMA 12 BIS", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        // Declared inside the loop, so the parts of one case cannot be taken for the result of the
        // next.
        QString street, number;
        const bool ok = schema::splitAddress(QString::fromLatin1(c[0]), street, number);
        EXPECT_EQ(ok, c[1] != nullptr) << c[0];
        // The parts are compared only when a split was both expected and made; a wrong answer has
        // already been reported above.
        if (ok && c[1]) {
            EXPECT_EQ(street, QString::fromLatin1(c[1])) << c[0];
            EXPECT_EQ(number, QString::fromLatin1(c[2])) << c[0];
        }
    }
}

TEST(Upgrade, CadastralRowsOnlyInOlmetoEdition)
{
    TestDb t(false);
    schema::createOlderDatabase(t.db());
    fillOlder(t.db());
    // Outside that edition the table is still made, so the structure is the same for both, but it
    // stays empty.
    schema::upgradeDatabase(t.db(), t.folder(), false);
    EXPECT_TRUE(t->tableExists(QStringLiteral("ANCATASTO")));
    EXPECT_EQ(countRows(t.db(), QStringLiteral("ANCATASTO")), 0);
    // Running it later in the Olmeto edition fills the register once.
    EXPECT_FALSE(schema::upgradeDatabase(t.db(), t.folder(), true).stepsApplied.isEmpty());
    // fillOlder holds a single unit, which gives a single row. The third run below shows that a
    // filled register is not filled again.
    EXPECT_EQ(countRows(t.db(), QStringLiteral("ANCATASTO")), 1);
    EXPECT_TRUE(schema::upgradeDatabase(t.db(), t.folder(), true).stepsApplied.isEmpty());
}

// A failure half-way leaves the older database as it was.
TEST(Upgrade, FailureLeavesTheDatabaseUntouched)
{
    TestDb t(false);
    schema::createOlderDatabase(t.db());
    fillOlder(t.db());
    // Two causes that the widening would make equal break the unique code.
    t->exec(QStringLiteral("DROP INDEX ANCAUS_PK"));
    // The upgrade widens fillOlder's cause '0001' to '000001', the code this row already has, so
    // the two collide while the upgrade is under way.
    t->exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODGES) VALUES ('000001', '0001')"));
    // Taken after the two statements above, so that any difference found later comes from the
    // upgrade alone.
    const QStringList before = mainTablesWithRows(t.db());
    const QStringList structure = structureDump(t.db(), QStringLiteral("main"));
    // The error must reach the caller as a DbError, not end in a result that looks like a finished
    // upgrade.
    EXPECT_THROW(schema::upgradeDatabase(t.db(), t.folder(), false), platform::DbError);
    EXPECT_EQ(structureDump(t.db(), QStringLiteral("main")), structure);
    EXPECT_EQ(mainTablesWithRows(t.db()), before);
    // The list of addresses lies outside the database, where no rollback reaches it, so it must
    // not be there after a failed upgrade.
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(schema::unsplitOwnersFileName())));
}

// Codes left Null or blank by earlier writers become '', so that the lists that look for '' find
// their rows; the columns that are Null on purpose keep it.
TEST(Upgrade, NullAndBlankCodesBecomeEmpty)
{
    // This one starts from the current structure: only the values in the rows give the upgrade
    // something to do.
    TestDb t;
    const char *const statements[] = {
        "INSERT INTO ANGEST (AGE_CODGES, AGE_CODSUP, AGE_CODCON, AGE_DESCR, AGE_TIPINT, AGE_RCODGES) VALUES "
        "('0001', NULL, '001', 'G', NULL, NULL)",
        "INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_CODTBM, ACN_PCONDUT) "
        "VALUES (NULL, '001', '0001', 'ZZ', NULL, NULL, 100), ('  ', '001', '0001', 'ZZ', '001', '0001', 100), "
        "('', '001', '0001', '%', '', NULL, 100)",
        "INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO) VALUES "
        "(NULL, NULL, '0001', '01', NULL)",
        "INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSUP, APR_CODPER, APR_SELEZ) VALUES "
        "('0001', '001', NULL, NULL, NULL)",
        "INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA, ATI_CODBAN) VALUES ('100', 'BANCA', 'B', NULL)",
        "INSERT INTO TMPCONS (TTP_CODSUP, TTP_CODCON, TTP_CODGES) VALUES (NULL, NULL, '0001')",
    };
    for (const char *s : statements)
        t->exec(QString::fromLatin1(s));

    const auto result = schema::upgradeDatabase(t.db(), t.folder(), false);
    // Exactly one step may run. A new database has none to apply, so it is the Null and blank
    // codes inserted above that call for it.
    EXPECT_EQ(result.stepsApplied, QStringList{schema::stepTitle(42)});
    // The two 'ZZ' rows come out as "||null" and "|001|0001": the supercondominium was Null in one
    // and two blanks in the other, and is '' in both. The missing sub-account becomes '' too,
    // while ACN_CODTBM keeps its Null, as do AGE_RCODGES, APR_CODPER, APR_SELEZ and ATI_CODBAN.
    const std::pair<const char *, QVariant> checks[] = {
        {"SELECT AGE_CODSUP || '|' || AGE_TIPINT || '|' || IFNULL(AGE_RCODGES, 'null') FROM ANGEST",
         QStringLiteral("||null")},
        {"SELECT group_concat(ACN_CODSUP || '|' || ACN_SOTTO || '|' || IFNULL(ACN_CODTBM, 'null'), ';') FROM "
         "(SELECT * FROM ANCONS WHERE ACN_CONTO = 'ZZ' ORDER BY rowid)",
         QStringLiteral("||null;|001|0001")},
        {"SELECT APV_CODSUP || '|' || APV_CODCON || '|' || APV_SOTTO FROM ANPREV", QStringLiteral("||")},
        {"SELECT APR_CODSUP || '|' || IFNULL(APR_CODPER, 'null') || '|' || IFNULL(APR_SELEZ, 'null') FROM ANPROP",
         QStringLiteral("|null|null")},
        {"SELECT IFNULL(ATI_CODBAN, 'null') FROM ANTIPMOV WHERE ATI_TIPMOV = '100'", QStringLiteral("null")},
        {"SELECT TTP_CODSUP || '|' || TTP_CODCON FROM TMPCONS", QStringLiteral("|")},
    };
    for (const auto &[sql, want] : checks)
        EXPECT_EQ(t->scalar(QString::fromUtf8(sql)), want) << sql;
    // The Nulls kept on purpose must not call for the step again, or it would run at every start.
    EXPECT_TRUE(schema::upgradeDatabase(t.db(), t.folder(), false).stepsApplied.isEmpty());
}
