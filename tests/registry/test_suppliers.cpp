/*
 * Runs the supplier functions against the fixture's database: numbering, saving, duplicate checks,
 * deletion, the classes of the list and its two orders. The searches and prints build on those:
 * prepareSearch narrows a class by a typed text, keeps the list's order and stores the result as a
 * named query, which searchNames() and the templates then read. Most tests insert suppliers
 * directly with addSupplier, so that the rows do not depend on Suppliers::save. The last test
 * needs no database and checks only the window's open rule.
 */
#include "registryfixture.h"

#include "registry/suppliers.h"
#include "registry/suppliers_registration.h"

#include "platform/recordset.h"
#include "platform/report.h"
#include "shell/windows.h"

#include <QDate>

namespace {

// Has to agree with the cause known to the database, because causeExists looks it up and the
// partnership class selects by it.
const char *const kW2 = "W2 - Ritenute 4% codice trib. 1019";

}  // namespace

class SuppliersTest : public RegistryTest {
protected:
    // Inserts a row without going through save, so nothing is cut, numbered or offered to the
    // lookups. An empty name is stored as Null, and further columns come from the map.
    void addSupplier(const QString &code, const QString &surname, const QString &name = {},
                     const QVariantMap &more = {})
    {
        QStringList fields{"AFO_CODFOR", "AFO_COGNOME", "AFO_NOME"};
        QVariantList values{code, surname, name.isEmpty() ? QVariant() : QVariant(name)};
        // Each column name and its value are appended together, which keeps the two lists in step.
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            fields << it.key();
            values << it.value();
        }
        // Only values can be bound, so the column names go into the statement as text. Two extra
        // columns make five fields and therefore five question marks.
        db().exec(QStringLiteral("INSERT INTO ANFORN (%1) VALUES (%2)")
                      .arg(fields.join(','), QStringList(fields.size(), "?").join(',')),
                  values);
    }
    QVariant supplierField(const QString &code, const QString &field)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM ANFORN WHERE AFO_CODFOR = ?").arg(field), {code});
    }
    // Returns the codes in the order the statement delivers them, so it can test sorting. The
    // statement must select AFO_CODFOR.
    QStringList codes(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        platform::Recordset rs(db(), sql, params);
        for (int i = 0; i < rs.recordCount(); ++i) {
            rs.setAbsolutePosition(i);
            out << rs.value("AFO_CODFOR").toString();
        }
        return out;
    }
    // The suppliers a search leaves in QSTRICFOR, in its order, by their names.
    QStringList searchNames()
    {
        // The stored statement has placeholders, so it runs with the parameters stored beside it.
        // Nothing is sorted here; the order seen is that of the search.
        const auto q = db().namedQuery(Suppliers::kSearchQuery);
        QStringList out;
        platform::Query rows = db().query(q.sql, q.params);
        while (rows.next())
            out << rows.value("AFO_COGNOME").toString();
        return out;
    }
};

// The same rule as for owners: one above the highest code, padded to five digits, with 00001 for
// an empty table.
TEST_F(SuppliersTest, NewCodeIsHighestPlusOne)
{
    EXPECT_EQ(Suppliers::nextCode(db()), "00001");
    addSupplier("00003", "A");
    addSupplier("00041", "B");
    EXPECT_EQ(Suppliers::nextCode(db()), "00042");
}

TEST_F(SuppliersTest, InsertAndModifyWriteTheRowAndOfferLookups)
{
    db().exec("INSERT INTO TBCITTA (CITTA, PR) VALUES ('MILANO', 'MI')");
    // The values are chosen for the lookups: MILANO is already known with another province, LODI
    // and BERGAMO are new, and the same title stands in both title fields and may be added only
    // once.
    QVariantMap r{{"AFO_COGNOME", "EDIL SRL"}, {"AFO_NOME", ""},          {"AFO_NOMSTA1", "EDIL SRL "},
                  {"AFO_CITTA", "MILANO"},     {"AFO_PROV", "XX"},       {"AFO_CITTA2", "LODI"},
                  {"AFO_PROV2", "LO"},         {"AFO_NATOA", "BERGAMO"}, {"AFO_NATOPR", "BG"},
                  {"AFO_TITOLO", "SPETT."},    {"AFO_TITOLO2", "SPETT."}, {"AFO_DT1", "UFFICIO"},
                  {"AFO_CODICE", kW1},         {"AFO_TIPFAT", "SI"},     {"AFO_NATOIL", QDate(1985, 2, 1)}};

    EXPECT_EQ(Suppliers::save(db(), r, true, false), "00001");
    // save writes the new code back into the caller's map.
    EXPECT_EQ(r.value("AFO_CODFOR").toString(), "00001");
    EXPECT_EQ(supplierField("00001", "AFO_NOMSTA1").toString(), "EDIL SRL ");  // the trailing blank is kept
    EXPECT_TRUE(supplierField("00001", "AFO_NOME").isNull());
    EXPECT_EQ(supplierField("00001", "AFO_NATOIL").toString(), "1985-02-01");
    EXPECT_EQ(supplierField("00001", "AFO_CODICE").toString(), kW1);
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'MILANO'").toString(), "MI");
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'LODI'").toString(), "LO");
    // The birth place is offered as a city too, with the province taken from AFO_NATOPR.
    EXPECT_EQ(db().scalar("SELECT PR FROM TBCITTA WHERE CITTA = 'BERGAMO'").toString(), "BG");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTITOLO WHERE TITOLO = 'SPETT.'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL"), 0);  // labels only when the user agreed

    // The second half changes the loaded record. With the first flag false the row is updated, so
    // ANFORN still counts one. With the second flag true the label UFFICIO, carried over from the
    // first save in the loaded map, now reaches TBTIPOTEL.
    QVariantMap m = Suppliers::load(db(), "00001");
    EXPECT_EQ(m.value("AFO_NATOIL").toDate(), QDate(1985, 2, 1));
    m.insert("AFO_COGNOME", "EDIL SPA");
    m.insert("AFO_NATOIL", QDate());
    EXPECT_EQ(Suppliers::save(db(), m, false, true), "00001");
    EXPECT_EQ(supplierField("00001", "AFO_COGNOME").toString(), "EDIL SPA");
    EXPECT_TRUE(supplierField("00001", "AFO_NATOIL").isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANFORN"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBTIPOTEL WHERE TIPOTEL = 'UFFICIO'"), 1);
}

// The name check ignores case and finds a supplier stored without a name when asked with an empty
// one. The causes are not inserted here, so they come with the fixture's database; the plain "-"
// counts as one of them.
TEST_F(SuppliersTest, DuplicateNamesAndCauses)
{
    addSupplier("00001", "ROSSI", "MARIO");
    addSupplier("00002", "EDIL SRL");
    EXPECT_TRUE(Suppliers::nameExists(db(), "rossi", "mario"));
    EXPECT_FALSE(Suppliers::nameExists(db(), "ROSSI", "MARIA"));
    EXPECT_TRUE(Suppliers::nameExists(db(), "EDIL SRL", ""));
    EXPECT_TRUE(Suppliers::causeExists(db(), "-"));
    EXPECT_TRUE(Suppliers::causeExists(db(), kW2));
    EXPECT_FALSE(Suppliers::causeExists(db(), "W9 - Ritenuta soppressa"));
}

TEST_F(SuppliersTest, SupplierNamedByAMovementIsNotDeleted)
{
    addSupplier("00001", "ROSSI");
    addSupplier("00002", "VERDI");
    // This movement names supplier 00001 only, so 00002 can still be deleted.
    db().exec("INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODCON, AMO_CODFOR) VALUES ('0000001', '007', '00001')");
    EXPECT_EQ(messageOf(Suppliers::remove(db(), "00001")), "Sono presenti dati correlati, impossibile cancellazione!");
    EXPECT_EQ(messageOf(Suppliers::remove(db(), "00002")), "");
    EXPECT_EQ(codes("SELECT * FROM ANFORN"), QStringList{"00001"});
}

// A class is a fixed combination of the three flags and, for the withheld ones, the cause. The
// combinations do not cover everything: the last three rows appear under All but in none of the
// five classes.
TEST_F(SuppliersTest, ClassesSelectByFlagsAndCause)
{
    struct Row {
        const char *code, *tipfat, *elencof, *prof, *codice;
    };
    const Row rows[] = {
        {"00001", "SI", "NO", "SI", kW1},   // professional
        {"00002", "SI", "NO", "NO", kW1},   // company
        {"00003", "SI", "NO", "NO", kW2},   // partnership
        {"00004", "NO", "SI", "NO", "-"},   // quadro AC
        {"00005", "NO", "NO", "NO", "-"},   // other
        {"00006", "SI", "SI", "NO", kW1},   // fits no class
        {"00007", "NO", "NO", "SI", "-"},   // fits no class
        {"00008", "SI", "NO", "NO", "-"},   // withheld with neither cause: fits no class
    };
    // The surnames are S00001, S00002 and so on, so the order by surname equals the order by code
    // and the lists below can be written in code order.
    for (const Row &r : rows)
        addSupplier(r.code, QStringLiteral("S") + r.code, {},
                    {{"AFO_TIPFAT", r.tipfat}, {"AFO_ELENCOF", r.elencof}, {"AFO_PROF", r.prof}, {"AFO_CODICE", r.codice}});

    // The position in this array is the numeric value of Suppliers::Class, starting with All. A
    // class added or moved in the enumeration needs the same change here.
    const QStringList expected[Suppliers::kClassCount] = {
        {"00001", "00002", "00003", "00004", "00005", "00006", "00007", "00008"},
        {"00001"}, {"00002"}, {"00003"}, {"00004"}, {"00005"}};
    for (int c = 0; c < Suppliers::kClassCount; ++c) {
        const QString sql = Suppliers::recordSource(static_cast<Suppliers::Class>(c), Suppliers::BySurname);
        EXPECT_EQ(codes(sql), expected[c]) << sql.toStdString();
    }
    // In SQL, joining a text with Null gives Null, so without IFNULL every supplier lacking a name
    // would lose its sort key. NAMES is not a collation built into SQLite, so the connection has
    // to register it.
    EXPECT_EQ(Suppliers::recordSource(Suppliers::All, Suppliers::BySurname),
              "SELECT * FROM ANFORN ORDER BY (AFO_COGNOME || ' ' || IFNULL(AFO_NOME, '')) COLLATE NAMES");
}

// Qualification, held in AFO_INDIRIZB, comes first and surname decides within it. Both AVVOCATO
// rows precede GEOMETRA, with ALFA before BETA, although ALFA is also the surname of the last row.
TEST_F(SuppliersTest, QualificationOrder)
{
    addSupplier("00001", "ALFA", {}, {{"AFO_INDIRIZB", "GEOMETRA"}});
    addSupplier("00002", "BETA", {}, {{"AFO_INDIRIZB", "AVVOCATO"}});
    addSupplier("00003", "ALFA", "ZENO", {{"AFO_INDIRIZB", "AVVOCATO"}});
    EXPECT_EQ(codes(Suppliers::recordSource(Suppliers::All, Suppliers::ByQualification)),
              (QStringList{"00003", "00002", "00001"}));
}

// Three of the four surnames contain "ross", but only ROSSINI and GROSSI carry the flags of a
// professional, so one text gives different results by class. Their qualifications sort opposite
// to their surnames, which makes the two orders distinguishable.
class SupplierSearchTest : public SuppliersTest {
protected:
    void SetUp() override
    {
        SuppliersTest::SetUp();
        const QVariantMap professional{{"AFO_TIPFAT", "SI"}, {"AFO_ELENCOF", "NO"}, {"AFO_PROF", "SI"}};
        addSupplier("00001", "D'ANGELO", "LUCIA", {{"AFO_CAP", "20100"}, {"AFO_PIVA", "01234567890"}});
        QVariantMap rossini = professional;
        rossini.insert("AFO_INDIRIZB", "ARCHITETTO");
        addSupplier("00002", "ROSSINI", "ANNA", rossini);
        QVariantMap grossi = professional;
        grossi.insert("AFO_INDIRIZB", "AVVOCATO");
        grossi.insert("AFO_NOTE", "sconto 50%");
        addSupplier("00003", "GROSSI", "PIERO", grossi);
        addSupplier("00004", "ROSSI SRL", {}, {{"AFO_NOTE", "sconto 50 euro"}, {"AFO_CAP2", "20100"}});
    }
};

TEST_F(SupplierSearchTest, FindsTheTextWithinTheClassInTheListsOrder)
{
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::Professionals, Suppliers::BySurname, "ross"));
    EXPECT_EQ(searchNames(), (QStringList{"GROSSI", "ROSSINI"}));
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::Professionals, Suppliers::ByQualification, "ross"));
    EXPECT_EQ(searchNames(), (QStringList{"ROSSINI", "GROSSI"}));  // ARCHITETTO before AVVOCATO
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::All, Suppliers::BySurname, "ross"));
    // ROSSI SRL comes before ROSSINI because the two first differ at the sixth character, where a
    // blank sorts before N.
    EXPECT_EQ(searchNames(), (QStringList{"GROSSI", "ROSSI SRL", "ROSSINI"}));

    struct Case {
        int button;
        const char *text;
        QStringList found;
    };
    const Case cases[] = {
        {1, "d'angelo lucia", {"D'ANGELO"}},      // across the blank between two fields
        {3, "20100", {"D'ANGELO", "ROSSI SRL"}},  // either address's postal code
        {8, "67890", {"D'ANGELO"}},               // tax code and VAT number joined
        {9, "50%", {"GROSSI"}},                   // a typed % is no wildcard
        {9, "_", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The result tells whether anything was found. The names are read only in that case,
        // because after a failed search the stored query still belongs to an earlier one.
        const bool any = Suppliers::prepareSearch(db(), c.button, Suppliers::All, Suppliers::BySurname, c.text);
        EXPECT_EQ(any, !c.found.isEmpty());
        if (any) {
            EXPECT_EQ(searchNames(), c.found);
        }
    }
}

// ROSSI does occur among all suppliers, but none of them is in this class. The search therefore
// fails on the class, and the parameters of the GROSSI search must remain.
TEST_F(SupplierSearchTest, NoMatchLeavesTheStoredQueryAsItWas)
{
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::All, Suppliers::BySurname, "GROSSI"));
    EXPECT_FALSE(Suppliers::prepareSearch(db(), 1, Suppliers::QuadroAC, Suppliers::BySurname, "ROSSI"));
    EXPECT_EQ(db().namedQuery(Suppliers::kSearchQuery).params, QVariantList{"%grossi%"});
}

// Search n belongs to template stRicFor followed by n, and to entry n - 1 of the list of searches.
// The empty text matches all four suppliers, so every template must print four detail lines.
TEST_F(SupplierSearchTest, EveryTemplateRendersItsRows)
{
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Suppliers::prepareSearch(db(), n, Suppliers::All, Suppliers::BySurname, ""));
        const auto report = platform::Report::render(db(), platform::templatePath(QStringLiteral("stRicFor%1").arg(n)),
                                                     Suppliers::searches().at(n - 1).title);
        EXPECT_EQ(report.linesOf(platform::ReportLine::Kind::Detail).size(), 4u);
    }
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::All, Suppliers::BySurname, "D'ANGELO"));
    const auto one = platform::Report::render(db(), platform::templatePath("stRicFor1"), "Stampa ricerca nominativi");
    const auto lines = one.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts().mid(0, 2), (QStringList{"D'ANGELO", "LUCIA"}));

    // The print keeps the list's order, here by qualification.
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::Professionals, Suppliers::ByQualification, "ross"));
    QStringList ordered;
    for (const auto &line : platform::Report::render(db(), platform::templatePath("stRicFor1"), "")
                                .linesOf(platform::ReportLine::Kind::Detail))
        ordered << line.texts().value(0);
    EXPECT_EQ(ordered, (QStringList{"ROSSINI", "GROSSI"}));

    // The two list prints need this preparation instead of a search, and show all suppliers by
    // surname even though the last search was narrower.
    Suppliers::prepareListPrint(db());
    for (const char *name : {"stFornitori", "stTelFornitori"}) {
        SCOPED_TRACE(name);
        const auto report = platform::Report::render(db(), platform::templatePath(name), "Stampa fornitori");
        QStringList names;
        // The surname is the second text in stFornitori and the first in stTelFornitori.
        // QLatin1String makes the comparison one of texts; two plain char pointers would be
        // compared by address.
        for (const auto &line : report.linesOf(platform::ReportLine::Kind::Detail))
            names << line.texts().value(name == QLatin1String("stFornitori") ? 1 : 0);
        EXPECT_EQ(names, (QStringList{"D'ANGELO", "GROSSI", "ROSSI SRL", "ROSSINI"}));
    }
}

// Suppliers have their own registration function, separate from the one for owners.
TEST(SupplierRegistration, SuppliersListOpensAsAToleratedChildWindow)
{
    registerSupplierWindows();
    EXPECT_EQ(windowRule("frmFORGRID"), OpenRule::Tolerated);
}
