/*
 * Tests the ownership functions directly, without a window: the list query, the placeholders, the
 * refusals to delete, the check on closing and the two printed lists. A test fills ANPROP, calls a
 * function of Ownerships and looks at its result; a Refusal carries the message and the row of the
 * list to select. Printing takes two steps, a prepare call that sets up the data and a render of
 * the matching template, so each render must follow the prepare call whose result it is meant to
 * show.
 */
#include "unitsfixture.h"

#include "units/ownerships.h"

#include "platform/report.h"

// Condominium 001 with staircases A (001) and B (002); units 0001, 0002 in A and 0003 in B.
class OwnershipsTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        addCondo("001", "ROSSI");
        addCondo("002", "VERDI");
        addStair("001", "001", "A");
        addStair("001", "002", "B");
        addUnit("0001", "001", "001", "0001");
        addUnit("0002", "001", "001", "0002");
        addUnit("0003", "001", "002", "0001");
        addPerson("00001", "BIANCHI", "ANNA");
        addPerson("00002", "ALBERTI", "LUCA");
        addPerson("00003", "CORTI", "EVA");
    }
    // One principal per unit, every rule kept.
    void soundOwners()
    {
        addProp("0001", "001", "001", "00001", "P");
        addProp("0002", "001", "001", "00002", "P");
        addProp("0003", "001", "002", "00003", "P");
    }
    // The list as it shows the whole condominium by staircase and unit, one row per unit.
    std::optional<Refusal> check(std::vector<Ownerships::ListRow> rows = {{"0001", "", ""}, {"0002", "", ""}, {"0003", "", ""}})
    {
        return Ownerships::check(db(), "001", rows);
    }
    QStringList list(const OwnershipFilter &f, const QString &field)
    {
        QVariantList params;
        QStringList out;
        auto q = db().query(Ownerships::listSql(f, params), params);
        while (q.next())
            out << q.value(field).toString();
        return out;
    }
};

TEST_F(OwnershipsTest, ListViewsAndRoleFilter)
{
    soundOwners();
    // A sold share: it gives BIANCHI a second row, the only secondary one, and is the row that
    // hideSold drops further down.
    addProp("0003", "001", "002", "00001", "S", "", "2001-01-01", "2005-01-01");
    OwnershipFilter f;
    f.codcon = "001";
    EXPECT_EQ(list(f, "APE_COGNOME"), QStringList({"BIANCHI", "ALBERTI", "CORTI", "BIANCHI"}));
    f.view = OwnershipFilter::View::Surname;
    f.viewJustChosen = true;
    // By surname this is ALBERTI, BIANCHI twice and CORTI, with BIANCHI's two rows in unit order.
    EXPECT_EQ(list(f, "AIN_CODINT"), QStringList({"0002", "0001", "0003", "0003"}));
    f.view = OwnershipFilter::View::StaircaseUnit;
    f.role = OwnershipFilter::Role::Secondary;
    EXPECT_EQ(list(f, "AIN_CODINT"), QStringList({"0003"}));
    f.role = OwnershipFilter::Role::Principal;
    // Staircase and role narrow the list together: of the two owners of unit 0003, only CORTI is
    // principal.
    f.codsca = "002";
    EXPECT_EQ(list(f, "APE_COGNOME"), QStringList({"CORTI"}));
    // A fresh filter, so that the role and staircase set above do not carry over.
    f = OwnershipFilter();
    f.codcon = "001";
    f.hideSold = true;
    EXPECT_EQ(list(f, "AIN_CODINT").size(), 3);
}

TEST_F(OwnershipsTest, InitializeAddsPlaceholdersOnlyWhereMissing)
{
    addProp("0001", "001", "001", "00001", "P");
    // Unit 0001 has its owner, so only 0002 and 0003 get a row, and a second run finds nothing to
    // add. The -1 for VERDI, which has no units, is distinct from that 0.
    EXPECT_EQ(Ownerships::initialize(db(), "001", ""), 2);
    EXPECT_EQ(Ownerships::initialize(db(), "001", ""), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODPER IS NULL AND APR_PRISEC = 'P' AND APR_RESID = 'S'"), 2);
    EXPECT_EQ(Ownerships::initialize(db(), "002", ""), -1);
}

TEST_F(OwnershipsTest, DeletionRefusalsAndRelatedData)
{
    addProp("0001", "001", "001", "00001", "P");
    addProp("0002", "001", "001", "00002", "S");
    addProp("0003", "001", "002", "00003", "P");
    addProp("0003", "001", "002", "00001", "S");
    EXPECT_EQ(messageOf(Ownerships::deletionRefusal(db(), "P", "0001")), "Impossibile cancellare un proprietario principale !");
    // The role alone does not decide: unit 0002 has a single ownership, so even a secondary one
    // may not go, while unit 0003 keeps CORTI once BIANCHI is removed.
    EXPECT_EQ(messageOf(Ownerships::deletionRefusal(db(), "S", "0002")), "Impossibile cancellare l'unico proprietario definito!");
    EXPECT_FALSE(Ownerships::deletionRefusal(db(), "S", "0003"));
    // Payments and requests are tied to person and unit together, so BIANCHI is held back on unit
    // 0003 while CORTI, on the same unit, is not.
    db().exec("INSERT INTO ANPAGAM (APA_CODPER, APA_CODINT) VALUES ('00001', '0003')");
    db().exec("INSERT INTO ANRICH (ARI_CODPER, ARI_CODINT) VALUES ('00001', '0003')");
    EXPECT_EQ(messageOf(Ownerships::relatedData(db(), "00001", "0003")),
              "Sono presenti dati correlati nei seguenti archivi:\npagamenti, richieste.\nImpossibile cancellazione!");
    EXPECT_FALSE(Ownerships::relatedData(db(), "00003", "0003"));
}

TEST_F(OwnershipsTest, EachRuleOfTheCheck)
{
    const QString control = "Proprietari non definiti correttamente, controllare:\n";
    const QString plain = "Proprietari non definiti correttamente:\n";
    struct Case {
        const char *name;
        // Called on an empty ANPROP, so it has to write every row its case needs.
        std::function<void()> rows;
        QString message;  // empty: sound
        int row;          // the list's row of the unit concerned
    };
    // Some cases break two rules at once and so fix which is reported. A second principal with a
    // blank person counts as one principal too many, not as a missing person; two tenants without
    // a landlord are reported as too many tenants. The two landlords come with a tenant, so the
    // lack of one cannot be the cause.
    const std::vector<Case> cases = {
        {"sound", [&] { soundOwners(); }, "", -1},
        {"no principal", [&] { soundOwners(); db().exec("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0002'"); },
         control + "di avere definito almeno un proprietario principale per U.I.", 1},
        {"placeholder", [&] { soundOwners(); db().exec("UPDATE ANPROP SET APR_CODPER = NULL WHERE APR_CODINT = '0003'"); },
         control + "di avere selezionato i proprietari per ogni U.I.", 2},
        // A blank person code names no person either.
        {"blank person", [&] { soundOwners(); db().exec("UPDATE ANPROP SET APR_CODPER = '     ' WHERE APR_CODINT = '0001'"); },
         control + "di avere selezionato i proprietari per ogni U.I.", 0},
        {"two principals", [&] { soundOwners(); addProp("0002", "001", "001", "     ", "P"); },
         control + "di avere definito un solo proprietario principale per U.I.", 1},
        {"two landlords", [&] { soundOwners(); addProp("0001", "001", "001", "00002", "S", "L"); addProp("0001", "001", "001", "00003", "S", "L"); addProp("0001", "001", "001", "00003", "S", "C"); },
         plain + "definire un solo locatore", 0},
        {"two tenants", [&] { soundOwners(); addProp("0003", "001", "002", "00002", "S", "C"); addProp("0003", "001", "002", "00001", "S", "C"); },
         plain + "definire un solo conduttore", 2},
        {"landlord alone", [&] { soundOwners(); db().exec("UPDATE ANPROP SET APR_LOCACOND = 'L' WHERE APR_CODINT = '0002'"); },
         plain + "definire un conduttore", 1},
        {"tenant alone", [&] { soundOwners(); addProp("0001", "001", "001", "00002", "S", "C"); },
         plain + "definire un locatore", 0},
    };
    for (const Case &c : cases) {
        // Emptied each round, because soundOwners() adds its three rows anew.
        db().exec("DELETE FROM ANPROP");
        c.rows();
        const std::optional<Refusal> r = check();
        EXPECT_EQ(messageOf(r), c.message) << c.name;
        // The sound case yields no refusal, so its -1 is not compared.
        if (r) {
            EXPECT_EQ(r->row, c.row) << c.name;
            EXPECT_EQ(r->icon, platform::Icon::Critical) << c.name;
        }
    }
    // A unit the list does not show leaves the current row to none; its first row when shown twice.
    db().exec("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0002'");
    EXPECT_EQ(check({{"0001", "", ""}, {"0003", "", ""}})->row, -1);
    EXPECT_EQ(check({{"0001", "", ""}, {"0002", "", ""}, {"0002", "", ""}})->row, 1);
}

TEST_F(OwnershipsTest, DatesAreCheckedOnTheListRowsOnly)
{
    soundOwners();
    // Unit 0002 was sold on the day it was bought, which is not later, so row 1 is refused. Unit
    // 0003 is missing from the list without any complaint.
    const std::optional<Refusal> r = check({{"0001", "2001-01-01", "2002-01-01"}, {"0002", "2003-05-05", "2003-05-05"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "Proprietari non definiti correttamente, controllare:\n"
                          "che la data di vendita sia successiva alla data di acquisto");
    EXPECT_EQ(r->row, 1);
    // With either date empty there is nothing to compare, so a sale date alone passes too.
    EXPECT_FALSE(check({{"0001", "2001-01-01", ""}, {"0002", "", "1999-01-01"}}));
    EXPECT_FALSE(check({}));  // an empty list
    EXPECT_FALSE(Ownerships::check(db(), "002", {{"", "", ""}}));  // no units
}

TEST_F(OwnershipsTest, PhoneBookHasOnePersonPerCondominiumAndOwnersByUnitOneRowPerOwnership)
{
    // In a second condominium BIANCHI is only a secondary owner, which lets the phone book tell
    // condominiums and roles apart.
    addStair("002", "003", "X");
    addUnit("0004", "002", "003", "0001");
    addProp("0001", "001", "001", "00001", "P");
    addProp("0002", "001", "001", "00001", "P");
    addProp("0003", "001", "002", "", "P");
    addProp("0004", "002", "003", "00001", "S");

    Ownerships::preparePhoneBook(db(), "001", OwnershipFilter::Role::All);
    auto rows = platform::Report::render(db(), platform::templatePath("stTelProprietari"), "t").linesOf(
        platform::ReportLine::Kind::Detail);
    ASSERT_EQ(rows.size(), 2u);  // the unnamed owner and BIANCHI once
    EXPECT_TRUE(rows[1].texts().contains("BIANCHI"));

    // The empty code takes in VERDI as well, but the role leaves out BIANCHI's row there. What
    // remains is the unnamed owner and BIANCHI in ROSSI, where two principal shares still make one
    // line.
    Ownerships::preparePhoneBook(db(), "", OwnershipFilter::Role::Principal);
    EXPECT_EQ(platform::Report::render(db(), platform::templatePath("stTelProprietari"), "t")
                  .linesOf(platform::ReportLine::Kind::Detail)
                  .size(),
              2u);  // BIANCHI is secondary in VERDI

    // Here a person is not merged into one line: BIANCHI's two units and the unnamed one give
    // three.
    Ownerships::prepareOwnersByUnit(db(), "001", "", OwnershipFilter::Role::All, OwnershipFilter::View::StaircaseUnit);
    rows = platform::Report::render(db(), platform::templatePath("stUiProprietari"), "t").linesOf(
        platform::ReportLine::Kind::Detail);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2].texts().contains("interno 0001"));  // staircase B's unit, with no owner named
    // Naming staircase B leaves only the row of unit 0003.
    Ownerships::prepareOwnersByUnit(db(), "001", "002", OwnershipFilter::Role::All,
                                    OwnershipFilter::View::StaircaseUnit);
    EXPECT_EQ(platform::Report::render(db(), platform::templatePath("stUiProprietari"), "t")
                  .linesOf(platform::ReportLine::Kind::Detail)
                  .size(),
              1u);
}
