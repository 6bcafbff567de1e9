/*
 * Tests the statement of expenses by competence and the stored queries behind two lists.
 * CompetenceStatement::fill first rebuilds the account totals from the movements, then writes one
 * row per printed line to TMPSTCONS, with the tenants' or the landlords' part of each sub-account.
 * TransferLists stores a named query, which the tests read back by name: QSTCES for holdings
 * bought or sold in a year, QSTLC for landlords and tenants. When nothing is found, a refusal
 * comes back instead.
 */
#include "printing.h"
#include "support/apptest.h"

#include "transfers/competence.h"
#include "transfers/lists.h"

namespace {

// ROSSI's year 2026 ("0001"): account 10 at 30 % for tenants; 20 with three sub-accounts at 33,3 %; 40 a
// detailed sub-account whose movement has a two-line note; 50 movements of both sides and a 0,125.
class CompetenceTest : public AppTest {
protected:
    // The stored totals of account 50 are 1 on purpose, unlike its movements, so that figures
    // taken from them would give a wrong statement. Sub-accounts without ACN_PCONDUT belong wholly
    // to the tenants. Account ZZ has a movement of 500 that must appear in neither statement.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        const QVariantMap noDetail{{"ACN_DETTAGLIO", "N"}};
        estate()
            .finalRow("0001", "10", "", "  SPESE ", "D", {}, 100, 0)
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 100, 0, {{"ACN_PCONDUT", 30}, {"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "20", "", "GENERALI", "D", {}, 3, 0)
            .finalRow("0001", "40", "", "AVVISI", "D", {}, 50, 0)
            .finalRow("0001", "40", "001", "AFFISSIONI", "D", {}, 50, 0)
            .finalRow("0001", "50", "", "VARIE", "D", {}, 1, 0)
            .finalRow("0001", "50", "001", "RIMBORSI", "D", {}, 1, 0, noDetail)
            .finalRow("0001", "50", "002", "ARROTONDAMENTI", "D", {}, 1, 0, noDetail)
            .finalRow("0001", "ZZ", "001", "RATA", "A", {}, 0, 500)
            .movement("0001", "10", "001", {{"AMO_IMPORTO", 100}, {"AMO_DAAV", "D"}})
            .movement("0001", "40", "001", {{"AMO_IMPORTO", 50}, {"AMO_DAAV", "D"}, {"AMO_NOTE", "A\r\nB"}})
            .movement("0001", "50", "001", {{"AMO_IMPORTO", 10}, {"AMO_DAAV", "D"}})
            .movement("0001", "50", "001", {{"AMO_IMPORTO", 25}, {"AMO_DAAV", "A"}})
            .movement("0001", "50", "002", {{"AMO_IMPORTO", 0.125}, {"AMO_DAAV", "D"}})
            .movement("0001", "ZZ", "001", {{"AMO_IMPORTO", 500}, {"AMO_DAAV", "A"}});
        // Three equal shares of 33,3 % of 1 show whether account totals are summed before or after
        // rounding.
        for (const char *sotto : {"001", "002", "003"}) {
            estate().finalRow("0001", "20", sotto, QStringLiteral("QUOTA ") + sotto, "D", {}, 1, 0,
                              {{"ACN_PCONDUT", 33.3}, {"ACN_DETTAGLIO", "N"}});
            estate().movement("0001", "20", sotto, {{"AMO_IMPORTO", 1}, {"AMO_DAAV", "D"}});
        }
    }
    std::optional<Refusal> fill(bool tenants)
    {
        return CompetenceStatement::fill(db(), YearPrintChoice{false, "001", "0001", "2026"}, tenants);
    }
    // The columns hold amounts at three levels: 1C the single movements of a detailed sub-account,
    // 2C the sub-account and 3C the account. RIGA keeps the printing order.
    QStringList lines()
    {
        return rows("SELECT DESCRIZ, ROUND(IMPORTO_1C, 2), ROUND(IMPORTO_2C, 2), ROUND(IMPORTO_3C, 2), CONTO, SOTTO "
                    "FROM TMPSTCONS ORDER BY RIGA");
    }
};

TEST_F(CompetenceTest, TenantsStatementFromTheRebuiltTotals)
{
    // Each 0.333 prints as 0.33, but the account shows 1 and not 0.99, because the unrounded parts
    // are added. Half cents go to the even cent: 0.125 prints as 0.12 and -14.875 as -14.88. The
    // grand total is 30 + 0.999 + 50 - 14.875 = 66.12. A two-line note takes two rows, with the
    // movement's amount on the last.
    ASSERT_EQ(messageOf(fill(true)), "");
    EXPECT_EQ(lines(), (QStringList{
                           "SPESE|0|0|0|10|",
                           "PULIZIA 30%|0|30|0|10|001",
                           "|0|0|30|10|",
                           "GENERALI|0|0|0|20|",
                           "QUOTA 001 33,3%|0|0.33|0|20|001",
                           "QUOTA 002 33,3%|0|0.33|0|20|002",
                           "QUOTA 003 33,3%|0|0.33|0|20|003",
                           "|0|0|1|20|",
                           "AVVISI|0|0|0|40|",
                           "AFFISSIONI|0|0|0|40|001",
                           " A|0|0|0|40|001",
                           " B|50|0|0|40|001",
                           "|0|50|0|40|001",
                           "|0|0|50|40|",
                           "VARIE|0|0|0|50|",
                           "RIMBORSI|0|-15|0|50|001",
                           "ARROTONDAMENTI|0|0.12|0|50|002",
                           "|0|0|-14.88||",
                           "Totale spese di competenza dei conduttori|0|0|66.12||",
                       }));
    // The totals were rebuilt from the movements, added as the posting adds them: to the decimal.
    EXPECT_EQ(rows("SELECT ACN_SOTTO, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO FROM ANCONS WHERE ACN_CONTO = '50' "
                   "ORDER BY ACN_SOTTO"),
              (QStringList{"|10.125|25|-14.875", "001|10|25|-15", "002|0.125|0|0.125"}));
    // The heading takes its dates from the year's own start and end.
    EXPECT_EQ(value("SELECT INT4 FROM TMPSTCONS LIMIT 1").toString(), "RENDICONTO 2026 DAL 01/01/2026 AL 31/12/2026");
}

TEST_F(CompetenceTest, LandlordsStatementTakesTheRestOfAHundred)
{
    // The landlords get 100 less the stored percentage: 70 of account 10 and 0.667 three times of
    // account 20, in all 72.001, printed as 72. An account with nothing for them leaves no row,
    // not even its title.
    ASSERT_EQ(messageOf(fill(false)), "");
    const QStringList all = lines();
    EXPECT_TRUE(all.contains("PULIZIA 70%|0|70|0|10|001"));
    EXPECT_TRUE(all.contains("QUOTA 001 66,7%|0|0.67|0|20|001"));
    EXPECT_FALSE(all.join(' ').contains("AVVISI"));  // all of it the tenants'
    EXPECT_EQ(all.last(), "Totale spese di competenza dei locatori|0|0|72||");
}

TEST_F(CompetenceTest, NothingToPrintBeforeOrAfterTheRebuild)
{
    // The two identical calls below end at different points. The first finds non-zero stored
    // totals, rebuilds them to 0 and has nothing to print; the second meets the zeros which the
    // first one saved.
    db().exec("DELETE FROM ANMOVIME");
    EXPECT_EQ(messageOf(fill(true)), "Consuntivo inesistente!");  // the rebuilt totals are all 0
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTCONS"), 0);
    EXPECT_EQ(messageOf(fill(true)), "Consuntivo inesistente!");  // now the stored ones are too
}

class ListsTest : public AppTest {
protected:
    // The holdings cover the cases of both lists: D'ANGELO enters on the first day of 2026, ROSA
    // enters before it and leaves during it, and VERDE's holding ended in 2021. Year 0005 belongs
    // to the supercondominium, and BLU is a condominium without one.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .person("00006", "D'ANGELO", "RITA")
            .person("00007", "ROSA", "ELIO")
            .person("00008", "VERDE", "ADA")
            .ownership("0001", "00006", "S", "C", "2026-01-01")
            .ownership("0001", "00007", "S", {}, "2025-05-01", "2026-03-31")
            .ownership("0002", "00008", "S", "L", "2020-01-01", "2021-01-01")
            .year("0005", {}, "01", "S2026", "2026-01-01", "2026-12-31")
            .condominium("003", "BLU")
            .staircase("004", "003", "BLU A")
            .unit("0006", "003", "004", "0001", "INT. 1")
            .ownership("0006", "00007", "P", "C");
        db().exec("UPDATE ANPROP SET APR_LOCACOND = 'L' WHERE APR_CODPER = '00001' OR APR_CODPER = '00005'");
    }
    // Wraps the stored query in a subselect, so a test can compare a few columns while the query's
    // own order and parameters are kept.
    QStringList listed(const QString &name, const QString &columns)
    {
        const auto q = db().namedQuery(name);
        return rows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (") + q.sql + QStringLiteral(")"), q.params);
    }
};

TEST_F(ListsTest, TransfersOfTheYearClippedToIt)
{
    // ROSA's holding is clipped from 01/05/2025 to the first day of the year, 31 + 28 + 31 = 90
    // days with both ends counted. VERDE left years before and does not appear.
    ASSERT_EQ(messageOf(TransferLists::transfers(db(), false, "001", "0001")), "");
    // In order of purchase: ROSA bought before the year.
    const QStringList expected{"ROSSI|ROSA|2026-01-01|2026-03-31|90", "ROSSI|D'ANGELO|2026-01-01|2026-12-31|365"};
    EXPECT_EQ(listed("QSTCES", "ACO_DESCRB, APE_COGNOME, DTACQ, DTVEN, GIORNI"), expected);
    // With true the second argument is the supercondominium's code, and the year must be one of
    // its own.
    ASSERT_EQ(messageOf(TransferLists::transfers(db(), true, "01", "0005")), "");
    EXPECT_EQ(listed("QSTCES", "ASU_DESCRB, APE_COGNOME, DTACQ, DTVEN, GIORNI"),
              (QStringList{"GRANDE|ROSA|2026-01-01|2026-03-31|90", "GRANDE|D'ANGELO|2026-01-01|2026-12-31|365"}));
    // Nobody bought or sold in VERDI: the stored query stays as it was.
    EXPECT_EQ(messageOf(TransferLists::transfers(db(), false, "002", "0001")), "Nessun dato selezionato!");
    // Still the rows of the supercondominium: a refused call must not replace the query stored by
    // the last good one.
    EXPECT_TRUE(listed("QSTCES", "ASU_DESCRB").first().startsWith("GRANDE"));
}

TEST_F(ListsTest, LandlordsAndTenantsByRole)
{
    using TransferLists::Roles;
    struct Case {
        bool super;
        QString owner;
        Roles roles;
        QStringList listed;
    };
    // Roles alone decide here, not dates: VERDE is listed although the holding ended in 2021. For
    // BLU the supercondominium's column comes back empty, but the row must not be lost.
    const Case cases[] = {
        {false, "001", Roles::Both, {"GRANDE|ROSSI|BIANCHI|L", "GRANDE|ROSSI|D'ANGELO|C", "GRANDE|ROSSI|VERDE|L"}},
        {false, "001", Roles::Landlords, {"GRANDE|ROSSI|BIANCHI|L", "GRANDE|ROSSI|VERDE|L"}},
        {false, "001", Roles::Tenants, {"GRANDE|ROSSI|D'ANGELO|C"}},
        {true, "01", Roles::Landlords, {"GRANDE|ROSSI|BIANCHI|L", "GRANDE|ROSSI|VERDE|L", "GRANDE|VERDI|DONATI|L"}},
        {false, "003", Roles::Both, {"|BLU|ROSA|C"}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(messageOf(TransferLists::tenancies(db(), c.super, c.owner, c.roles)), "");
        EXPECT_EQ(listed("QSTLC", "ASU_DESCRB, ACO_DESCRB, APE_COGNOME, APR_LOCACOND"), c.listed) << c.owner.toStdString();
    }
    // VERDI has a landlord, DONATI, but no tenant, so the same condominium is refused only because
    // of the role asked for.
    EXPECT_EQ(messageOf(TransferLists::tenancies(db(), false, "002", Roles::Tenants)), "Nessun dato selezionato!");
}

}  // namespace
