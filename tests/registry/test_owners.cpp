/*
 * Runs the owner functions against the database of the RegistryTest fixture and checks both the
 * returned values and the rows left in ANPERS and the lookup tables. The first half covers
 * numbering, saving, loading, the duplicate check and deletion. The second half covers searching:
 * SearchPrint::prepare stores a query under the name QSTRICNOM, and both the found() helper and
 * the print templates read that stored query. A search must therefore be prepared before anything
 * is read or rendered, and each successful one replaces the last.
 */
#include "registryfixture.h"

#include "forms/likesearch.h"
#include "registry/owners.h"

#include "platform/report.h"

#include <QDate>

namespace {

// Builds the smallest record the tests save. Callers keep the map in a named variable because
// Owners::save also writes the new code back into it.
QVariantMap person(const QString &surname, const QString &name = {})
{
    QVariantMap r;
    r.insert(QStringLiteral("APE_COGNOME"), surname);
    r.insert(QStringLiteral("APE_NOME"), name);
    return r;
}

}  // namespace

class OwnersTest : public RegistryTest {};

// The next code is one above the highest stored, padded to five digits. An empty table gives
// 00001, and 3 with 41 gives 00042, so the gap between them is not filled.
TEST_F(OwnersTest, NewCodeIsHighestPlusOne)
{
    EXPECT_EQ(Owners::nextCode(db()), "00001");
    addPerson("00003", "A");
    addPerson("00041", "B");
    EXPECT_EQ(Owners::nextCode(db()), "00042");
    db().exec("DELETE FROM ANPERS WHERE APE_CODPER = '00003'");
    EXPECT_EQ(Owners::nextCode(db()), "00042");  // freed lower codes are not reused
}

// Codes are texts but must be compared as numbers. A text maximum over these rows would be
// "99999", and the next code would be 100000, which is already taken.
TEST_F(OwnersTest, TheHundredThousandAndFirstOwnerTakesTheNextNumber)
{
    // "00001" to "99999" and "100000": as texts "99999" sorts after "100000".
    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
              "INSERT INTO ANPERS (APE_CODPER, APE_COGNOME) SELECT printf('%05d', i), 'P' FROM n");
    QVariantMap r = person("ULTIMO");
    EXPECT_EQ(Owners::save(db(), r, true, false), "100001");
    // The second save shows that a six-digit code written by save itself is seen by the next
    // numbering.
    QVariantMap next = person("PENULTIMO");
    EXPECT_EQ(Owners::save(db(), next, true, false), "100002");
}

// The limit of 35 counts UTF-16 units, and a cut may not split a surrogate pair. 34 letters plus
// the two-unit character make 36, so the whole character goes and 34 letters stay; 33 plus two
// make exactly 35 and nothing is lost.
TEST_F(OwnersTest, TextsCutToTheirColumnKeepWholeCharacters)
{
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");  // two UTF-16 units
    QVariantMap r = person(QString(34, 'A') + smile, QString(33, 'B') + smile);  // both columns take 35
    const QString code = Owners::save(db(), r, true, false);
    EXPECT_EQ(personField(code, "APE_COGNOME").toString(), QString(34, 'A'));
    EXPECT_EQ(personField(code, "APE_NOME").toString(), QString(33, 'B') + smile);
}

// One save does two jobs: it writes the ANPERS row and adds unknown cities and titles to their
// lookup tables. Values already known there are neither changed nor doubled.
TEST_F(OwnersTest, InsertWritesTheRowWithinColumnWidthsAndOffersLookups)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')");
    // The index 4 is the highest in use, so the new title DOTT. must come in with 5.
    db().exec("INSERT INTO TBTITOLO (TITOLO, INDICE) VALUES ('SIG.', 4)");
    QVariantMap r = person("ROSSI", "MARIO");
    r.insert("APE_CITTA", "MILANO");
    r.insert("APE_PROV", "XX");            // a known city keeps its own province in the table
    r.insert("APE_CITTA2", "NUOVA CITTA");
    r.insert("APE_PROV2", "NC");
    r.insert("APE_NATOA", QString(30, 'B'));  // a city name longer than the birth-place column
    r.insert("APE_TITOLO", "DOTT.");
    r.insert("APE_TITOLO2", "SIG.");
    r.insert("APE_DT1", "CASA");
    r.insert("APE_NATOIL", QDate(1985, 2, 1));

    // The first flag asks for a new row with a new code, the second decides whether phone labels
    // are added to TBTIPOTEL.
    const QString code = Owners::save(db(), r, true, false);

    EXPECT_EQ(code, "00001");
    EXPECT_EQ(r.value("APE_CODPER").toString(), "00001");
    // Only the ANPERS column is cut, to 24 characters. The lookup table still receives all 30, as
    // the count on TBCITTA below checks.
    EXPECT_EQ(personField(code, "APE_NATOA").toString(), QString(24, 'B'));
    EXPECT_EQ(personField(code, "APE_NATOIL").toString(), "1985-02-01");
    EXPECT_TRUE(personField(code, "APE_INDIRIZB").isNull());  // empty texts are Null
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'MILANO'").toString(), "MI");
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'NUOVA CITTA'").toString(), "NC");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBCITTA WHERE CITTA = ?", {QString(30, 'B')}), 1);
    EXPECT_EQ(db().scalar("SELECT INDICE FROM TBTITOLO WHERE TITOLO = 'DOTT.'").toInt(), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTITOLO"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL WHERE TIPOTEL = 'CASA'"), 0);  // labels only when asked

    // A second owner reuses the city, which must stay a single row, and now passes true for the
    // labels, so CASA is added. Its second city and birth place are missing, which gives the last
    // check its empty values.
    QVariantMap again = person("VERDI");
    again.insert("APE_CITTA", "NUOVA CITTA");
    again.insert("APE_DT1", "CASA");
    EXPECT_EQ(Owners::save(db(), again, true, true), "00002");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBCITTA WHERE CITTA = 'NUOVA CITTA'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL WHERE TIPOTEL = 'CASA'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBCITTA WHERE IFNULL(CITTA, '') = ''"), 0);  // empties not offered
}

// A change goes through load, edit and save of the whole map. The untouched APE_NOTE survives
// because it travels in the loaded map, and the second owner shows that the update is limited to
// the one code.
TEST_F(OwnersTest, ModifyRewritesTheRowByItsCode)
{
    addPerson("00007", "BIANCHI", "ANNA", {{"APE_NATOIL", "1970-05-04"}, {"APE_NOTE", "x"}});
    addPerson("00008", "NERI");
    QVariantMap r = Owners::load(db(), "00007");
    EXPECT_EQ(r.value("APE_NATOIL").toDate(), QDate(1970, 5, 4));
    r.insert("APE_COGNOME", "BIANCO");
    // A null date clears the column to Null.
    r.insert("APE_NATOIL", QDate());
    EXPECT_EQ(Owners::save(db(), r, false, false), "00007");
    EXPECT_EQ(personField("00007", "APE_COGNOME").toString(), "BIANCO");
    EXPECT_TRUE(personField("00007", "APE_NATOIL").isNull());
    EXPECT_EQ(personField("00007", "APE_NOTE").toString(), "x");
    EXPECT_EQ(personField("00008", "APE_COGNOME").toString(), "NERI");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 2);
}

// Surname and name must both match. VERDI is stored without a name, and asking for it with an
// empty name still finds it.
TEST_F(OwnersTest, DuplicateNameIgnoresCaseAndTreatsEmptyAsMissing)
{
    addPerson("00001", "ROSSI", "MARIO");
    addPerson("00002", "VERDI");
    EXPECT_TRUE(Owners::nameExists(db(), "rossi", "Mario"));
    EXPECT_FALSE(Owners::nameExists(db(), "ROSSI", "MARIA"));
    EXPECT_TRUE(Owners::nameExists(db(), "VERDI", ""));
}

// The last argument of remove adds the check on delegations; the check on ANPROP applies in both
// editions. When both would refuse, the message is the one for ANPROP, as the row with all three
// flags shows.
TEST_F(OwnersTest, DeletionGuardsByEdition)
{
    struct Case {
        bool olmeto;
        bool unit;
        bool delegation;
        const char *message;
    };
    const Case cases[] = {
        {false, false, false, ""},
        {false, false, true, ""},  // the standard edition does not look at delegations
        {false, true, false, "Sono presenti dati correlati, impossibile cancellazione!"},
        {true, false, true, "Sono presenti dati correlati (deleghe), impossibile cancellazione!"},
        {true, true, true, "Sono presenti dati correlati, impossibile cancellazione!"},
        {true, false, false, ""},
    };
    for (const Case &c : cases) {
        // The cases share one database, so the tables are emptied first; a row left by one case
        // would block the deletion in the next.
        db().exec("DELETE FROM ANPERS");
        db().exec("DELETE FROM ANPROP");
        db().exec("DELETE FROM ANDELEGHE");
        addPerson("00005", "ROSSI");
        if (c.unit)
            db().exec("INSERT INTO ANPROP (APR_CODINT, APR_CODPER, APR_PRISEC) VALUES ('0001', '00005', 'P')");
        if (c.delegation)
            db().exec("INSERT INTO ANDELEGHE (ADE_CODDEL) VALUES ('00005')");
        SCOPED_TRACE(testing::Message() << c.olmeto << c.unit << c.delegation);
        EXPECT_EQ(messageOf(Owners::remove(db(), "00005", c.olmeto)), QString::fromUtf8(c.message));
        // The deletion happened in the check above. The owner must be gone exactly when the
        // message is empty, and still be there when it was refused.
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), QString::fromUtf8(c.message).isEmpty() ? 0 : 1);
    }
}

// Both patterns are folded to lower case, and a backslash is put before each typed %, _ and
// backslash. The text 50%_a\b becomes %50\%\_a\\b%, where only the outer percent signs are
// wildcards. SQLite has no default escape character, so a LIKE using these patterns needs an
// ESCAPE clause.
TEST_F(OwnersTest, LikePatternsTakeTypedWildcardsLiterally)
{
    EXPECT_EQ(likePrefixPattern("RO"), "ro%");  // compared with the folded field
    EXPECT_EQ(likeContainsPattern("50%_a\\b"), "%50\\%\\_a\\\\b%");
}

// The three owners differ where the searches need it: 20100 is in the first address of one and the
// second address of another, and the notes hold both "50%" and "50 euro".
class OwnerSearchTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        addPerson("00001", "D'ANGELO", "LUCIA", {{"APE_CAP", "20100"}, {"APE_CITTA", "MILANO"}});
        addPerson("00002", "ROSSI", "MARIO", {{"APE_CAP2", "20100"}, {"APE_NOTE", "sconto 50%"}});
        addPerson("00003", "BIANCHI", "ANNA", {{"APE_CAP", "00184"}, {"APE_NOTE", "sconto 50 euro"}});
    }
    // Prepares search n, counted from 1 while the list counts from 0, and returns the codes of the
    // owners found, sorted by code. A failed search returns an empty list without touching the
    // stored query, which would still be an earlier one.
    QStringList found(int n, const QString &text)
    {
        if (!SearchPrint::prepare(db(), "QSTRICNOM", "ANPERS", Owners::searches().at(n - 1), text))
            return {};
        QStringList codes;
        // The stored query runs as a subquery, so its own parameters have to be passed along.
        // Owners are matched back by surname, which works because the three surnames differ; two
        // owners sharing one would both be returned.
        platform::Query q = db().query(
            "SELECT p.APE_CODPER FROM ANPERS p WHERE EXISTS (SELECT 1 FROM (" + db().namedQuery("QSTRICNOM").sql +
                ") s WHERE s.APE_COGNOME = p.APE_COGNOME) ORDER BY 1",
            db().namedQuery("QSTRICNOM").params);
        while (q.next())
            codes << q.text(0);
        return codes;
    }
};

TEST_F(OwnerSearchTest, FindsTheTextAnywhereInTheJoinedFields)
{
    EXPECT_EQ(found(1, "D'ANG"), QStringList{"00001"});
    EXPECT_EQ(found(1, "rossi mario"), QStringList{"00002"});  // spans surname and name, any case
    EXPECT_EQ(found(3, "20100"), (QStringList{"00001", "00002"}));  // either address's postal code
    EXPECT_EQ(found(9, "50%"), QStringList{"00002"});  // a typed % is no wildcard
    EXPECT_EQ(found(1, " "), (QStringList{"00001", "00002", "00003"}));  // blanks are text too
}

// prepare stores the query only when it finds something. A caller must look at its result, or it
// would go on to print the previous search.
TEST_F(OwnerSearchTest, NoMatchLeavesTheLastSearchInPlace)
{
    ASSERT_FALSE(found(1, "ROSSI").isEmpty());
    ASSERT_FALSE(found(1, "BIANCHI").isEmpty());  // the second search replaces the first
    EXPECT_EQ(db().namedQuery("QSTRICNOM").params, QVariantList{"%bianchi%"});
    EXPECT_TRUE(found(8, "ZZZ").isEmpty());
    EXPECT_EQ(db().namedQuery("QSTRICNOM").params, QVariantList{"%bianchi%"});
}

TEST_F(OwnerSearchTest, EveryTemplateRendersItsSearch)
{
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // An empty text matches every owner, so each of the nine templates must print three detail
        // lines. The assertion stops the test here because render would otherwise read an older
        // stored query.
        ASSERT_TRUE(SearchPrint::prepare(db(), "QSTRICNOM", "ANPERS", Owners::searches().at(n - 1), ""));
        const auto report = platform::Report::render(
            db(), platform::templatePath(QStringLiteral("stRicNom%1").arg(n)), Owners::searches().at(n - 1).title);
        EXPECT_EQ(report.linesOf(platform::ReportLine::Kind::Detail).size(), 3u);
    }
    // The apostrophe has to survive the way from the typed text through the query to the printed
    // line.
    ASSERT_TRUE(SearchPrint::prepare(db(), "QSTRICNOM", "ANPERS", Owners::searches().at(0), "D'ANGELO"));
    const auto report = platform::Report::render(db(), platform::templatePath("stRicNom1"), "Stampa ricerca nominativi");
    const auto lines = report.linesOf(platform::ReportLine::Kind::Detail);
    // An assertion, since the lines below index the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts().value(0), "D'ANGELO");
    EXPECT_EQ(lines[0].texts().value(1), "LUCIA");
}
