/*
 * Pins down what a newly made database holds: its permanent tables, the declared types and
 * positions of fields, the defaults an INSERT relies on, the seed rows and the print layouts. Each
 * test makes its own TestDb, so the counts start from the seed rows alone. The expected figures
 * are written out here and not taken from the schema code, so a change of the structure has to be
 * made in both places.
 */
#include "schema/schema.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int columnCount(platform::Database &db, const QString &table) { return static_cast<int>(db.columns(table).size()); }

// Finds the column without regard to case and returns its declared type. An unknown column gives
// "<missing>", which no declaration uses, so a renamed field fails with a readable message.
QString typeOf(platform::Database &db, const QString &table, const QString &column)
{
    for (const platform::ColumnInfo &c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type;
    return QStringLiteral("<missing>");
}

}  // namespace

// Every permanent table, with as many fields as the data model gives it.
TEST(Schema, NewDatabaseHasEveryPermanentTableWithItsFields)
{
    TestDb t;
    // Table name and number of columns. Adding a field to the structure means raising its number
    // here: an extra column fails the test just as a lost one does.
    const std::pair<const char *, int> expected[] = {
        {"ANPERS", 49},     {"ANFORN", 55},      {"ANCONDO", 38},   {"ANSUPER", 33},    {"ANSCALE", 7},
        {"ANINTER", 17},    {"ANPROP", 14},      {"ANDELEGHE", 1},  {"ANCATASTO", 16},  {"ANTPB", 6},
        {"ANTBMILL", 9},    {"ANMILL", 6},       {"ANLETT", 10},    {"ANTIPMOV", 19},   {"ANTIPCON", 3},
        {"ANTIPSUP", 3},    {"TBBANCHE", 2},     {"TBENEL", 10},    {"TBCITTA", 3},     {"TBTITOLO", 2},
        {"TBTIPOLOGIA", 2}, {"TBTIPOTEL", 1},    {"TBCAUSALI", 2},  {"ANGEST", 15},     {"ANCAUS", 10},
        {"ANPREV", 10},     {"ANCONS", 19},      {"ANMOVIME", 31},  {"ANSPERS", 10},    {"ANRICH", 9},
        {"ANPAGAM", 9},     {"ANTESTI", 5},      {"ANDETRAZ", 5},   {"TBMOV", 7},       {"TBVERS", 3},
        {"TBCONTATORI", 3}, {"TBTARACQ", 14},    {"TBSTARIP", 10},
    };
    for (const auto &[table, count] : expected) {
        const QString name = QString::fromLatin1(table);
        // The schema is checked as well as the columns, because a table of the same name in the
        // connection's temp schema would have columns too but would not be kept in the file.
        EXPECT_EQ(t->schemaOf(name), QStringLiteral("main")) << table;
        EXPECT_EQ(columnCount(t.db(), name), count) << table;
    }
    // Kept in the file because a later run reads them.
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPCONS")), QStringLiteral("main"));
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPKONS")), QStringLiteral("main"));
}

TEST(Schema, FieldTypesWidthsAndPositions)
{
    TestDb t;
    // Each case is table, field and declared type, with the width as part of the type's text:
    // TEXT(6) and TEXT(7) are different results here.
    const char *const cases[][3] = {
        {"ANPERS", "APE_COGNOME", "TEXT(35)"},   {"ANPERS", "APE_IMPQUO", "REAL"},
        {"ANPERS", "APE_NATOIL", "DATE"},        {"ANPERS", "APE_NOTE", "TEXT"},
        {"ANCAUS", "ACA_CODCAU", "TEXT(6)"},     {"ANCAUS", "ACA_DESCR", "TEXT(30)"},
        {"ANRICH", "ARI_CODCAU", "TEXT(6)"},     {"ANMOVIME", "AMO_CODMOV", "TEXT(7)"},
        {"ANMOVIME", "AMO_ALCASSA", "REAL"},     {"ANMOVIME", "AMO_NRC", "REAL"},
        {"ANGEST", "AGE_CHIUSA", "BOOLEAN"},     {"ANPROP", "APR_DETRAZIONE", "SMALLINT"},
        {"TBMOV", "TBM_CTMOV", "INTEGER"},       {"ANSCALE", "ASC_CODSCA", "TEXT(4)"},
        {"ANCATASTO", "ACT_PROG", "TEXT(4)"},    {"ANCATASTO", "ACT_VANIMQ", "BOOLEAN"},
        {"TBENEL", "TEN_IMPFAT", "REAL"},        {"ANTIPMOV", "ATI_IBAN", "TEXT(27)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typeOf(t.db(), QString::fromLatin1(c[0]), QString::fromLatin1(c[1])), QString::fromLatin1(c[2]))
            << c[0] << "." << c[1];

    // Lists read these fields by position.
    const auto condo = t->columns(QStringLiteral("ANCONDO"));
    // Positions count from 0. A field inserted ahead of these would shift them without any error
    // from SQL, so new fields must come after.
    EXPECT_EQ(condo.at(0).name, QStringLiteral("ACO_CODCON"));
    EXPECT_EQ(condo.at(1).name, QStringLiteral("ACO_CODSUP"));
    EXPECT_EQ(condo.at(2).name, QStringLiteral("ACO_DESCRB"));
    const auto superc = t->columns(QStringLiteral("ANSUPER"));
    EXPECT_EQ(superc.at(0).name, QStringLiteral("ASU_CODSUP"));
    EXPECT_EQ(superc.at(1).name, QStringLiteral("ASU_DESCRB"));
    const auto stairs = t->columns(QStringLiteral("ANSCALE"));
    EXPECT_EQ(stairs.at(0).name, QStringLiteral("ASC_CODSCA"));
    EXPECT_EQ(stairs.at(1).name, QStringLiteral("ASC_CODCON"));
}

// Rows inserted without these fields read as the program expects; text compares without regard to case.
TEST(Schema, DefaultsAndCaseInsensitiveText)
{
    TestDb t;
    t->exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES ('0001', '01', '')"));
    EXPECT_EQ(t->rows(QStringLiteral("SELECT ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO, ACN_CODCON, ACN_CODSUP FROM ANCONS"))
                  .at(0),
              (QVariantList{0.0, 0.0, 0.0, QStringLiteral(""), QStringLiteral("")}));
    // Rows inserted without a tenant's share have none.
    EXPECT_TRUE(t->scalar(QStringLiteral("SELECT ACN_PCONDUT FROM ANCONS")).isNull());

    t->exec(QStringLiteral("INSERT INTO ANPREV (APV_CODGES, APV_CONTO) VALUES ('0001', '01')"));
    EXPECT_EQ(t->rows(QStringLiteral("SELECT APV_IMPORTO, APV_RIFIMP FROM ANPREV")).at(0), (QVariantList{0.0, 0.0}));

    t->exec(QStringLiteral("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('004', '001')"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT ATC_PRINCIP FROM ANTIPCON")).toInt(), 0);

    t->exec(QStringLiteral("INSERT INTO TMPVERS (ARI_CODINT) VALUES ('0001')"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT CONFERMATO FROM TMPVERS")).toDouble(), 0.0);

    t->exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON) VALUES ('0001', '001')"));
    EXPECT_EQ(t->rows(QStringLiteral("SELECT AGE_CODSUP, AGE_MOVSGC, AGE_TIPINT FROM ANGEST")).at(0),
              (QVariantList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    // Unlike the three codes above, this one has no '' default: a row that leaves it out reads
    // Null.
    EXPECT_TRUE(t->scalar(QStringLiteral("SELECT AGE_RCODGES FROM ANGEST")).isNull());

    t->exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) VALUES ('00001', 'Rossi')"));
    // The name was stored as 'Rossi' and is sought as 'ROSSI' with a plain =, so the match depends
    // on the column's own collation.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM ANPERS WHERE APE_COGNOME = ?"), {QStringLiteral("ROSSI")})
                  .toInt(),
              1);
    // A typed city already there is skipped, whatever its case.
    t->exec(QStringLiteral("INSERT OR IGNORE INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')"));
    // OR IGNORE skips a row only when it breaks a constraint. The city must therefore be unique
    // under a comparison without case, or 'Milano' would become a second row beside 'MILANO'.
    t->exec(QStringLiteral("INSERT OR IGNORE INTO TBCITTA (CITTA) VALUES ('Milano')"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM TBCITTA")).toInt(), 1);
    // Codes are keys.
    EXPECT_THROW(t->exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER) VALUES ('00001')")), platform::DbError);
}

TEST(Schema, SeedRows)
{
    TestDb t;
    // These tables hold a single row from the start, so their fields can be read without a WHERE,
    // as the two checks after the loop do.
    for (const char *single : {"TBMOV", "TBVERS", "TBCONTATORI", "TBTARACQ"})
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(single))).toInt(), 1)
            << single;
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TBM_CTMOV FROM TBMOV")).toInt(), 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TBM_FLAG FROM TBMOV")).toInt(), 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM TBCAUSALI WHERE TBC_CODICE = '-'")).toInt(), 1);

    const auto accounts = t->rows(QStringLiteral("SELECT ATI_TIPMOV, ATI_BCA FROM ANTIPMOV ORDER BY ATI_TIPMOV"));
    // An ASSERT, since the lines below index rows 3 and 4 and must not run on a shorter list.
    // Sorted by code, those rows are '004' and '005'.
    ASSERT_EQ(accounts.size(), 5u);
    EXPECT_EQ(accounts.at(3), (QVariantList{QStringLiteral("004"), QStringLiteral("C")}));
    EXPECT_EQ(accounts.at(4), (QVariantList{QStringLiteral("005"), QStringLiteral("A")}));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT ATI_DESCR FROM ANTIPMOV WHERE ATI_TIPMOV = '005'")).toString(),
              QStringLiteral("F24"));

    // Exactly one row for each code: 0 means the bank was not seeded, 2 that it was seeded twice.
    for (const char *bank : {"NOV", "CRG", "COM", "PAS", "PAO", "CIT", "DEU", "SIE", "CHI", "CAR", "ROM", "AGR",
                             "BRE", "CVA", "CRE", "PTI"})
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM TBBANCHE WHERE TBA_CODBAN = ?"),
                            {QString::fromLatin1(bank)})
                      .toInt(),
                  1)
            << bank;

    // Nothing of the stored queries lives in the file.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view'")).toInt(), 0);
    // sqlite_master above lists only the main schema's views; here each stored query's name is
    // looked up as well, and none may exist as a table.
    for (const QString &q : schema::storedQueryNames())
        EXPECT_FALSE(t->tableExists(q)) << q.toStdString();
}

// Each layout row must fit its sheet in Courier New: a character 0.6 of the type size wide, a
// line 1.2 of it high, the margins and the headings included.
TEST(Schema, PrintLayoutsFitTheirPaper)
{
    TestDb t;
    // Each of the three types needs more than one layout for both V and O, six combinations in
    // all.
    for (const char *tipo : {"A4", "A3", "A4A3"})
        for (const char *pref : {"V", "O"})
            EXPECT_GT(t->scalar(QStringLiteral("SELECT count(*) FROM TBSTARIP WHERE TBS_TIPO = ? AND TBS_PREF = ?"),
                                {QString::fromLatin1(tipo), QString::fromLatin1(pref)})
                          .toInt(),
                      1)
                << tipo << pref;

    platform::Query q = t->query(QStringLiteral(
        "SELECT TBS_TIPO, TBS_NCAR, TBS_RIGHE, TBS_FONTSIZE, TBS_ORIENTATION, TBS_NPAG, TBS_PAPERSIZE, TBS_MARGSUP, "
        "TBS_MARGSIN FROM TBSTARIP"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        // The indexes follow the order of the SELECT list above, where 0 is the type, used in the
        // messages. A field added to the list belongs at its end.
        const int ncar = q.value(1).toInt(), righe = q.value(2).toInt(), font = q.value(3).toInt();
        const int orientation = q.value(4).toInt(), npag = q.value(5).toInt(), paper = q.value(6).toInt();
        const int margSup = q.value(7).toInt(), margSin = q.value(8).toInt();
        // The sides chosen below take 9 as a sheet of 210 x 297 mm and treat anything else as 297
        // x 420, so other values must stop the test first.
        ASSERT_TRUE(paper == 9 || paper == 8);
        ASSERT_TRUE(orientation == 1 || orientation == 2);
        const double shortSide = paper == 9 ? 210 : 297, longSide = paper == 9 ? 297 : 420;
        // Orientation 2 turns the sheet, so the long side becomes the width. 10 mm of each
        // dimension are kept free.
        const double width = (orientation == 2 ? longSide : shortSide) - 10;
        const double height = (orientation == 2 ? shortSide : longSide) - 10;
        const double mmPerPt = 25.4 / 72;
        // At 8 points a character is 0.6 * 8 * 25.4 / 72 = 1.69 mm wide. An upright A4 sheet
        // leaves 200 mm, so columns and left margin together may take 118 characters.
        EXPECT_LE((ncar + margSin) * 0.6 * font * mmPerPt, width) << q.value(0).toString().toStdString();
        // The lines must divide evenly among the pages, or the integer division below would drop
        // the remainder and measure a page too short.
        EXPECT_EQ(righe % npag, 0);
        // The top margin is counted in lines, and 12 more are set aside beyond the rows. At 8
        // points a line is 3.39 mm high, so the 287 mm of an upright A4 sheet hold 84 lines, 12 of
        // them taken.
        const int pageLines = righe / npag + margSup + 12;
        EXPECT_LE(pageLines * 1.2 * font * mmPerPt, height) << q.value(0).toString().toStdString();
        EXPECT_GE(ncar, 80);
    }
    // Without this, an empty table would pass, since the loop's checks would not run once.
    EXPECT_GT(rows, 0);
    // A4 and A3 differ: the A3 rows give longer lines.
    EXPECT_GT(t->scalar(QStringLiteral("SELECT max(TBS_NCAR) FROM TBSTARIP WHERE TBS_TIPO = 'A3'")).toInt(),
              t->scalar(QStringLiteral("SELECT max(TBS_NCAR) FROM TBSTARIP WHERE TBS_TIPO = 'A4'")).toInt());
}
