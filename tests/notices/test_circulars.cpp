/*
 * Tests for circulars, in two groups. The first runs on the fixture's database: ownership links in
 * ANPROP are copied by a rebuild into the TMPCIRETI work table, whose marks are then counted,
 * inverted, cleared or turned into recipients and labels. The second needs no fixture and works on
 * plain Address values: one address becomes one semicolon-separated line, some addresses are
 * turned away, and lists are written as files in a temporary folder. The database tests change
 * ANPROP before they rebuild, because the work table shows marks and residence as they stood at
 * the rebuild.
 */
#include "support/apptest.h"

#include "notices/circulars.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Circulars::Residence;
using Circulars::Scope;
using Circulars::Rol::Address;

namespace {

class CircularsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
    }

    // The scope decides which field receives the code: codsup for a supercondominium, codcon for a
    // condominium or a staircase, which also needs codsca. The heading texts contain apostrophes,
    // so they also exercise the quoting of values on their way into the table.
    void rebuild(Scope scope, const QString &code, bool principalOnly = false, const QString &codsca = {})
    {
        Circulars::Rebuild what;
        what.scope = scope;
        (scope == Scope::Supercondominium ? what.codsup : what.codcon) = code;
        what.codsca = codsca;
        what.principalOnly = principalOnly;
        what.heading.lines[0] = QStringLiteral("STUDIO D'AMICO");
        what.heading.city = QStringLiteral("L'AQUILA");
        Circulars::rebuild(db(), what);
    }

    // Ten rows: three marked, one without a person, one twice the same unit and person.
    void tenRows()
    {
        // The table is emptied first so that rowids start again at 1, which the invert test relies
        // on when it lists rowids.
        Circulars::clear(db());
        // The mark takes three forms: "S" for i 0 to 2, null for i 3 and an empty string for the
        // rest. Null and empty must both count as unmarked.
        for (int i = 0; i < 10; ++i)
            estate().row("TMPCIRETI", {{"APR_SELEZ", i < 3 ? QVariant("S") : (i == 3 ? QVariant() : QVariant(""))},
                                       {"AIN_CODINT", i == 9 ? QStringLiteral("0008") : QStringLiteral("000%1").arg(i)},
                                       {"APE_CODPER", i == 4 ? QVariant() : QVariant(QStringLiteral("0000%1").arg(i % 9))},
                                       {"APE_COGNOME", QStringLiteral("C%1").arg(9 - i)}});
    }
};

TEST_F(CircularsTest, RebuildWritesOneRowPerOwnerLinkInScopeInStaircaseAndUnitOrder)
{
    // This link is the one that principalOnly leaves out: unit 0001 gives two rows in the first
    // case and one in the second. It is also the only marked link, which the count of 1 at the end
    // depends on.
    estate().ownership("0001", "00005", "S", {}, {}, {}, {{"APR_SELEZ", "S"}});
    estate().ownership("0003", "");  // its person is missing
    // Column 1 depends on the scope. It holds the staircase (A or B) for a condominium or a
    // staircase, but a name such as ROSSI or VERDI for a supercondominium. The link without a
    // person still gets its row, with an empty person code.
    const struct {
        Scope scope;
        const char *code;
        const char *codsca;
        bool principalOnly;
        QStringList rows;  // unit|person|column 1
    } cases[] = {
        {Scope::Condominium, "001", "", false,
         {"0001|00001|A", "0001|00005|A", "0002|00002|A", "0003|00003|A", "0003||A", "0004|00004|B"}},
        {Scope::Condominium, "001", "", true, {"0001|00001|A", "0002|00002|A", "0003|00003|A", "0003||A", "0004|00004|B"}},
        {Scope::Staircase, "001", "002", false, {"0004|00004|B"}},
        {Scope::Supercondominium, "01", "", true,
         {"0001|00001|ROSSI", "0002|00002|ROSSI", "0003|00003|ROSSI", "0003||ROSSI", "0004|00004|ROSSI",
          "0005|00005|VERDI"}},
    };
    // Nothing clears the table between cases, so exact lists also prove that a rebuild replaces
    // the rows of the one before. Ordering by rowid checks the order of insertion itself.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows.join(' ').toStdString());
        rebuild(c.scope, QString::fromLatin1(c.code), c.principalOnly, QString::fromLatin1(c.codsca));
        EXPECT_EQ(rows("SELECT AIN_CODINT, APE_CODPER, ASC_DESCR FROM TMPCIRETI ORDER BY rowid"), c.rows);
    }
    EXPECT_EQ(value("SELECT INTCIR1 || '|' || CITTA FROM TMPCIRETI LIMIT 1").toString(),
              QStringLiteral("STUDIO D'AMICO|L'AQUILA"));
    // Marks come over from the ownership links: one of the six rows of the first case is marked.
    rebuild(Scope::Condominium, "001");
    EXPECT_EQ(Circulars::marked(db()), 1);
    EXPECT_EQ(Circulars::total(db()), 6);
}

TEST_F(CircularsTest, InvertTurnsOverEveryRowAndClearUnmarksAll)
{
    tenRows();
    Circulars::invert(db());
    EXPECT_EQ(Circulars::marked(db()), 7);
    // Rowid 4 is the row whose mark was null. It must be in the list, so inverting cannot rely on
    // a plain comparison with 'S', which yields null in SQL.
    EXPECT_EQ(rows("SELECT rowid FROM TMPCIRETI WHERE APR_SELEZ = 'S' ORDER BY rowid"),
              QStringList({"4", "5", "6", "7", "8", "9", "10"}));
    Circulars::unmarkAll(db());
    EXPECT_EQ(Circulars::marked(db()), 0);
    EXPECT_EQ(Circulars::total(db()), 10);
}

TEST_F(CircularsTest, RecipientsAndLabelsAreTheMarkedPersonsOnceEachByResidence)
{
    // BIANCHI marked on three units, one of them as resident; NERI marked not resident; a marked row
    // without a person; ALBERTI not marked.
    for (const char *unit : {"0002", "0003"})
        estate().ownership(unit, "00001", "S", {}, {}, {}, {{"APR_SELEZ", "S"}, {"APR_RESID", "N"}});
    db().exec(QStringLiteral("UPDATE ANPROP SET APR_SELEZ = 'S', APR_RESID = 'S' WHERE APR_CODPER = '00001' AND APR_CODINT = '0001'"));
    db().exec(QStringLiteral("UPDATE ANPROP SET APR_SELEZ = 'S', APR_RESID = 'N' WHERE APR_CODPER = '00002'"));
    estate().ownership("0004", "", "S", {}, {}, {}, {{"APR_SELEZ", "S"}});
    rebuild(Scope::Condominium, "001");
    const struct {
        Residence residence;
        QStringList names;
    } cases[] = {
        {Residence::All, {"BIANCHI ANNA", "NERI LUCA"}},
        {Residence::Resident, {"BIANCHI ANNA"}},
        {Residence::NotResident, {"BIANCHI ANNA", "NERI LUCA"}},
    };
    // BIANCHI appears under both Resident and NotResident, since the filter looks at each marked
    // row and not at the person as a whole. Her three rows still give one name.
    for (const auto &c : cases) {
        QStringList names;
        for (const Letters::Recipient &r : Circulars::recipients(db(), c.residence))
            names << r.surname + ' ' + r.name;
        EXPECT_EQ(names, c.names);
        // This sets what QSTETICHETTE returns, so it must run before the query is opened, and
        // again for each residence. Labels and recipients must agree name for name.
        Circulars::setLabelsQuery(db(), c.residence);
        auto q = db().openNamedQuery(QStringLiteral("QSTETICHETTE"));
        QStringList labels;
        while (q.next())
            labels << q.value("APE_COGNOME").toString() + ' ' + q.value("APE_NOME").toString();
        EXPECT_EQ(labels, c.names);
    }
}

// A domestic address that is accepted as it stands, so each test changes just the field it is
// about.
Address person(const QString &surname = QStringLiteral("BIANCHI"))
{
    Address a;
    a.title = QStringLiteral("Sig.");
    a.surname = surname;
    a.name = QStringLiteral("ANNA");
    a.street = QStringLiteral("VIA DEI MILLE");
    a.number = QStringLiteral("12");
    a.postcode = QStringLiteral("10121");
    a.city = QStringLiteral("TORINO");
    a.province = QStringLiteral("TO");
    a.nation = QStringLiteral("ITALIA");
    return a;
}

// The line always has ten fields. A care-of line takes the second field, moving the name to the
// first in place of the title. An empty title becomes "A ", and an overlong one is cut. Without a
// house number the space after the street stays. A semicolon or line break inside a value turns
// into a space, so "VIA A;B\nC" cannot add a field or a line.
TEST(RolRecord, BuildsTheTenFieldsAndSetsApartBoxesAndAddressesAbroad)
{
    Address careOf = person();
    careOf.addressB = QStringLiteral("C/O STUDIO VERDI");
    Address untitled = person();
    untitled.title.clear();
    Address longTitle = person();
    longTitle.title = QString(50, QLatin1Char('T'));
    longTitle.number.clear();
    Address separators = person();
    separators.street = QStringLiteral("VIA A;B\nC");
    const struct {
        Address address;
        const char *line;
    } records[] = {
        {person(), "Sig.;BIANCHI ANNA;VIA DEI MILLE 12;;;;10121;TORINO;TO;F"},
        {careOf, "BIANCHI ANNA;C/O STUDIO VERDI;VIA DEI MILLE 12;;;;10121;TORINO;TO;F"},
        {untitled, "A ;BIANCHI ANNA;VIA DEI MILLE 12;;;;10121;TORINO;TO;F"},
        {longTitle, "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT;BIANCHI ANNA;VIA DEI MILLE ;;;;10121;TORINO;TO;F"},
        {separators, "Sig.;BIANCHI ANNA;VIA A B C 12;;;;10121;TORINO;TO;F"},
    };
    for (const auto &r : records)
        EXPECT_EQ(Circulars::Rol::record(r.address), QString::fromLatin1(r.line));

    // A null, empty or "Italia" nation counts as domestic, whatever its case or outer spaces. Post
    // office boxes are recognised only at the very start of the street, in any case: "c.p. 45" is
    // rejected, while " C.P. 45" and "VIA C.P. ROSSI" pass.
    const struct {
        QVariant nation;
        const char *street;
        bool rejected;
    } cases[] = {
        {QVariant(), "VIA ROMA 1", false},       {"", "VIA ROMA 1", false},
        {" Italia ", "VIA ROMA 1", false},        {"FRANCIA", "VIA ROMA 1", true},
        {"ITALIA", "c.p. 45", true},              {"ITALIA", "Casella postale 12", true},
        {"ITALIA", "CAS. POST. 3", true},         {"ITALIA", "cas.post. 3", true},
        {"ITALIA", "C. P. 7", true},              {"ITALIA", " C.P. 45", false},
        {"ITALIA", "VIA C.P. ROSSI", false},
    };
    for (const auto &c : cases) {
        Address a = person();
        a.nation = c.nation;
        a.street = QString::fromLatin1(c.street);
        EXPECT_EQ(Circulars::Rol::rejected(a), c.rejected) << c.nation.toString().toStdString() << " " << c.street;
    }
}

// The marker for an unreadable file keeps it distinct from an empty one, which matters where an
// empty file is expected.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds the expected bytes with the same record function, so it checks the split and order rather
// than the layout. Each address must be encodable, as the conversion result is dereferenced
// directly.
QByteArray golden(const std::vector<Address> &addresses)
{
    QByteArray out;
    for (const Address &a : addresses)
        out += *platform::toCp1252(Circulars::Rol::record(a)) + "\r\n";
    return out;
}

TEST(RolFiles, SplitsByNinetyEightKeepsRejectsApartAndWritesWindows1252)
{
    // The split counts accepted addresses, but numbering depends on the whole list: 100 persons
    // with 5 abroad give one file of 95, still named elenco01. With everyone rejected, an empty
    // list file is written. The number goes before the first dot, and the rejects file takes over
    // everything from that dot on, ".old.txt".
    const struct {
        int persons;
        int abroad;
        QStringList files;
        std::vector<int> lines;  // per file
    } cases[] = {
        {98, 0, {"elenco.old.txt"}, {98}},
        {99, 0, {"elenco01.old.txt", "elenco02.old.txt"}, {98, 1}},
        {196, 0, {"elenco01.old.txt", "elenco02.old.txt"}, {98, 98}},
        {100, 5, {"elenco01.old.txt"}, {95}},
        {3, 3, {"elenco.old.txt"}, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.persons);
        QTemporaryDir dir;
        std::vector<Address> all, accepted, rejected;
        for (int i = 0; i < c.persons; ++i) {
            // The accented letter is one byte, CC, in Windows-1252 but two in UTF-8, so a wrong
            // encoding shows up in the bytes.
            Address a = person(QStringLiteral("ROSSÌ %1").arg(i, 3, 10, QLatin1Char('0')));
            if (i < c.abroad)
                a.nation = QStringLiteral("FRANCIA");
            (i < c.abroad ? rejected : accepted).push_back(a);
            all.push_back(a);
        }
        const auto result = Circulars::Rol::write(all, dir.filePath("elenco.old.txt"));
        ASSERT_TRUE(std::holds_alternative<Circulars::Rol::Written>(result));
        const auto &written = std::get<Circulars::Rol::Written>(result);
        QStringList expected = c.files;
        if (c.abroad > 0)
            expected << "scartati.old.txt";
        // Comparing the whole folder also catches surplus files, such as a rejects file when
        // nobody was rejected.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
        if (c.persons == 98) {
            EXPECT_TRUE(fileBytes(dir.filePath("elenco.old.txt"))
                            .startsWith("Sig.;ROSS\xCC 000 ANNA;VIA DEI MILLE 12;;;;10121;TORINO;TO;F\r\nSig.;ROSS\xCC 001"));
        }
        size_t from = 0;
        for (size_t f = 0; f < c.lines.size(); ++f) {
            // Takes the next slice of the accepted list: for 99 persons, items 0 to 97 and then
            // item 98.
            const std::vector<Address> part(accepted.begin() + long(from), accepted.begin() + long(from + c.lines[f]));
            EXPECT_EQ(fileBytes(dir.filePath(c.files[int(f)])), golden(part));
            EXPECT_EQ(written.files[int(f)], dir.filePath(c.files[int(f)]));
            from += size_t(c.lines[f]);
        }
        EXPECT_EQ(written.rejects, c.abroad > 0 ? dir.filePath("scartati.old.txt") : QString());
        if (c.abroad > 0) {
            EXPECT_EQ(fileBytes(dir.filePath("scartati.old.txt")), golden(rejected));
        }
    }
}

TEST(RolFiles, LeavesOthersFilesAloneAndRemovesItsOwnOnAFailure)
{
    QTemporaryDir dir;
    {
        QFile old(dir.filePath("scartati.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier run\r\n");
    }
    ASSERT_TRUE(std::holds_alternative<Circulars::Rol::Written>(
        Circulars::Rol::write({person()}, dir.filePath("a.txt"))));
    // The run had no rejects, so a rejects file already in the folder must keep its content.
    EXPECT_EQ(fileBytes(dir.filePath("scartati.txt")), QByteArray("earlier run\r\n"));
    EXPECT_EQ(fileBytes(dir.filePath("a.txt")), QByteArray("Sig.;BIANCHI ANNA;VIA DEI MILLE 12;;;;10121;TORINO;TO;F\r\n"));

    // A character the code page lacks: the field is named and no file of the run stays.
    Address polish = person();
    polish.city = QStringLiteral("ŁÓDŹ");
    // The bad address is the 121st, past the first 98, so the failure belongs to the second file.
    // The folder listing below proves that the first part is not left behind either.
    std::vector<Address> many(120, person());
    many.push_back(polish);
    const auto refused = Circulars::Rol::write(many, dir.filePath("b.txt"));
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
    EXPECT_EQ(std::get<Refusal>(refused).message,
              QStringLiteral("Il campo Città di BIANCHI ANNA contiene un carattere non ammesso!"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"a.txt", "scartati.txt"}));

    // A folder that cannot be written: the file is named.
    const QString missing = dir.filePath("nessuna/c.txt");
    const auto failed = Circulars::Rol::write({person()}, missing);
    ASSERT_TRUE(std::holds_alternative<Refusal>(failed));
    EXPECT_EQ(std::get<Refusal>(failed).message,
              QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(missing)));
}

}  // namespace
