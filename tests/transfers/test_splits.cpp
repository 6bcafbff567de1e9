/*
 * Runs the two splits of a unit's expenses against a test database and reads back the temporary
 * tables they fill. SellerSplit divides table accounts by days among successive owners and takes
 * personal expenses and payments by person. TenancySplit divides each sub-account by percentage
 * between tenant and landlord, then applies the unit's table value. Both take a Choice, return a
 * refusal or nothing, and report warnings through a callback that the fixture collects. The
 * tenancy fixture builds on the seller's data and rewrites part of it.
 */
#include "printing.h"
#include "support/apptest.h"

#include "transfers/sellersplit.h"
#include "transfers/tenancysplit.h"

namespace {

// ROSSI's unit 0001 (staircase A, table PROPRIETA 1000, value 250) in the year 2026: BIANCHI (00001,
// principal owner) sold it on 30/06, D'ANGELO (00006) bought it on 01/07. Account 10 is allocated by
// the table (1000,00 over the whole year as competence), account 20 by personal expenses.
class SplitTest : public AppTest {
protected:
    // The base SetUp comes first because everything below writes to its database. The sale on
    // 30/06 and the purchase on 01/07 leave no gap and no overlap, so the two owners' days add up
    // to 365. The percentages on the sub-accounts play no part in the seller's split, which shares
    // whole accounts; the tenancy tests use them.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .person("00006", "D'ANGELO", "RITA")
            .person("00007", "ROSA", "ELIO")
            .ownership("0001", "00006", "S", {}, "2026-07-01")
            .cause("000001", "0001", "001", 0)
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001", 1000, 0,
                      {{"ACN_INICOMP", "2026-01-01"}, {"ACN_FINCOMP", "2026-12-31"}})
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 1000, 0, {{"ACN_PCONDUT", 30}})
            .finalRow("0001", "20", "", "SPESE PERSONALI", "D")
            .finalRow("0001", "20", "001", "RISCALDAMENTO", "D", {}, 0, 0, {{"ACN_PCONDUT", 25}})
            .finalRow("0001", "20", "002", "ACQUA", "D", {}, 0, 0, {{"ACN_PCONDUT", 40}});
        db().exec("UPDATE ANPROP SET APR_DTVEN = '2026-06-30' WHERE APR_CODINT = '0001' AND APR_CODPER = '00001'");
        expense("0001", "001", "00001", 30);
        expense("0001", "001", "00006", 20);
        payment("0001", "00006", 50);
    }

    // Books a personal expense under account 20, which has no table: its amount goes to the named
    // person and is not divided by days.
    void expense(const QString &unit, const QString &sotto, const QString &person, double amount,
                 const QString &daav = QStringLiteral("D"))
    {
        estate().row("ANSPERS", {{"ASS_CODMOV", "      1"}, {"ASS_CODINT", unit}, {"ASS_CONTO", "20"}, {"ASS_SOTTO", sotto},
                                 {"ASS_CODGES", "0001"}, {"ASS_CODCON", "001"}, {"ASS_CODSUP", "01"},
                                 {"ASS_CODPER", person}, {"ASS_IMPORTO", amount}, {"ASS_DAAV", daav}});
    }
    void payment(const QString &unit, const QString &person, double amount, const QString &year = QStringLiteral("0001"),
                 const QString &cause = QStringLiteral("000001"))
    {
        estate().row("ANPAGAM", {{"APA_CODINT", unit}, {"APA_CODGES", year}, {"APA_CODPER", person},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", "2026-03-01"}});
    }

    // A complete choice that the split accepts. Tests copy it and change one field, so a refusal
    // can be traced to that field.
    static SplitCommon::Choice unitChoice()
    {
        SplitCommon::Choice c;
        c.codcon = "001";
        c.codges = "0001";
        c.codsca = "001";
        c.codint = "0001";
        c.yearStart = QDate(2026, 1, 1);
        c.yearEnd = QDate(2026, 12, 31);
        c.condominiumChosen = true;
        c.staircaseChosen = true;
        return c;
    }

    // The callback appends to warnings, which lasts for the whole test, so texts of several runs
    // in one test pile up.
    std::optional<Refusal> seller(const SplitCommon::Choice &c = unitChoice())
    {
        return SellerSplit::run(db(), c, [this](const QString &text) { warnings << text; });
    }
    std::optional<Refusal> tenancy(bool tenant, const SplitCommon::Choice &c = unitChoice())
    {
        return TenancySplit::run(db(), c, tenant, [this](const QString &text) { warnings << text; });
    }

    QStringList warnings;
};

TEST_F(SplitTest, SellerAndBuyerShareByDaysAndByPerson)
{
    ASSERT_EQ(messageOf(seller()), "");
    // The table share is 1000 * 250 / 1000 = 250, divided by days into 250 * 181 / 365 = 123.97
    // and 126.03. Personal expenses add 30 and 20, giving 153.97 and 146.03. The payment of 50
    // comes off its payer alone, leaving D'ANGELO 96.03. IMPCONTO holds the figure for both owners
    // together, so it repeats in each pair of rows.
    EXPECT_EQ(rows("SELECT ACN_DESCR, APE_COGNOME, APR_DTACQ, APR_DTVEN, GIORNI, IMPCONTO, ROUND(IMPORTO, 2) FROM TMPSUD "
                   "ORDER BY ORD"),
              (QStringList{
                  "SPESE GENERALI|BIANCHI|2026-01-01|2026-06-30|181|250|123.97",
                  "SPESE GENERALI|D'ANGELO|2026-07-01|2026-12-31|184|250|126.03",
                  "SPESE PERSONALI|BIANCHI||||50|30",
                  "SPESE PERSONALI|D'ANGELO||||50|20",
                  "TOTALE|BIANCHI||||300|153.97",
                  "TOTALE|D'ANGELO||||300|146.03",
                  "ACCONTI|BIANCHI||||50|0",
                  "ACCONTI|D'ANGELO||||50|50",
                  "SALDI|BIANCHI||||250|153.97",
                  "SALDI|D'ANGELO||||250|96.03",
              }));
    // One row per block of the statement, numbered in printing order: the table account, the
    // personal one, then totals, payments and balances, which have no account code.
    EXPECT_EQ(rows("SELECT TTV_INTERNO, TTV_DENOM, TTV_DESORD FROM TMPVCONS ORDER BY TTV_DESORD"),
              (QStringList{"N|10|0", "P|20|1", "T||2", "A||3", "S||4"}));
}

TEST_F(SplitTest, CarriedBalanceOnceAndEachPersonOnce)
{
    // 2025 carries 100,00 into 2026 under its adjustment causal; ROSA held a share until 31/05 and
    // D'ANGELO had the unit in February too.
    estate()
        .year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31")
        .causeRow("000010", "0000", "998", 0, "2025-12-31", "C")
        .ownership("0001", "00007", "S", {}, {}, "2026-05-31")
        .ownership("0001", "00006", "S", {}, "2026-02-01", "2026-02-28");
    // The carried balance needs both ends: the year's link to 0000 in the database and linkedYear
    // in the choice below.
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000' WHERE AGE_CODGES = '0001'");
    estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODGES", "0000"}, {"ARI_CODCAU", "000010"},
                            {"ARI_CODINT", "0001"}, {"ARI_CODPER", "00001"}, {"ARI_IMPORTO", 100}});
    SplitCommon::Choice c = unitChoice();
    c.linkedYear = "0000";
    ASSERT_EQ(messageOf(seller(c)), "");
    // Summed by person, because D'ANGELO now has two holdings and so several rows. A balance,
    // expense or payment repeated for each holding would show up as a doubled sum.
    const QString sql = QStringLiteral("SELECT APE_COGNOME || ' ' || ROUND(SUM(IMPORTO), 2) FROM TMPSUD "
                                       "WHERE ACN_DESCR = ? GROUP BY APE_COGNOME ORDER BY APE_COGNOME");
    EXPECT_EQ(rows(sql, {"RIPORTO"}), (QStringList{"BIANCHI 100.0", "D'ANGELO 0.0", "ROSA 0.0"}));
    EXPECT_EQ(rows(sql, {"SPESE PERSONALI"}), (QStringList{"BIANCHI 30.0", "D'ANGELO 20.0", "ROSA 0.0"}));
    EXPECT_EQ(rows(sql, {"ACCONTI"}), (QStringList{"BIANCHI 0.0", "D'ANGELO 50.0", "ROSA 0.0"}));
    // Each holding is measured by itself against the 365 days. D'ANGELO gets 126.03 plus 250 * 28
    // / 365 = 19.18 for February, plus 20, less 50: 115.21. ROSA has 151 days, 103.42. BIANCHI has
    // 123.97 + 30 and the carried 100. Since the holdings overlap, the day shares add up to more
    // than 250.
    EXPECT_EQ(rows(sql, {"SALDI"}), (QStringList{"BIANCHI 253.97", "D'ANGELO 115.21", "ROSA 103.42"}));
}

TEST_F(SplitTest, SellerSplitRefusesInOrder)
{
    struct Case {
        std::function<void(SplitCommon::Choice &)> change;
        QString message;
    };
    const Case cases[] = {
        {[](SplitCommon::Choice &c) { c.codges.clear(); }, "Selezionare una gestione!"},
        {[](SplitCommon::Choice &c) { c.yearEnd = QDate(); }, "Selezionare una gestione!"},
        {[](SplitCommon::Choice &c) { c.codsca.clear(); }, "Selezionare una scala!"},
        {[](SplitCommon::Choice &c) { c.codint.clear(); }, "Selezionare un interno!"},
        {[](SplitCommon::Choice &c) { c.codsca = "002"; }, "Selezionare un interno!"},  // 0001 is on A
        {[](SplitCommon::Choice &c) { c.codint = "0002"; }, "Non ci sono cessioni per interno e gestione selezionati!"},
    };
    // Each case starts again from the full choice, so the changes do not build up here, unlike
    // those to the database below.
    for (const Case &k : cases) {
        SplitCommon::Choice c = unitChoice();
        k.change(c);
        EXPECT_EQ(messageOf(seller(c)), k.message);
    }
    // From here on the defects stay in the database and pile up, each checked by the split before
    // the previous one. Every new message therefore has to win over the defects left behind, which
    // proves the order of the checks. Reordering these statements would lose that proof.
    db().exec("UPDATE ANCONS SET ACN_INICOMP = NULL WHERE ACN_CONTO = '10'");
    EXPECT_EQ(messageOf(seller()), SplitCommon::kCompetenceWarning);
    db().exec("UPDATE ANCONS SET ACN_INICOMP = '2027-01-01' WHERE ACN_CONTO = '10'");  // ends before it starts
    EXPECT_EQ(messageOf(seller()), SplitCommon::kCompetenceWarning);
    // The choice is still unit 0001, but an owner missing on unit 0003 is enough to refuse: the
    // check reaches beyond the chosen unit.
    db().exec("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0003'");
    EXPECT_EQ(messageOf(seller()), "Nessun proprietario principale definito per l'interno INT 0003!");
    // Both steps are needed: the personal expenses go and account 10 drops to a zero balance, so
    // neither kind of account has anything left to share.
    db().exec("DELETE FROM ANSPERS");
    db().exec("UPDATE ANCONS SET ACN_SALDO = 0 WHERE ACN_CONTO = '10'");
    EXPECT_EQ(messageOf(seller()), "Nessun conto da ripartire!");
    db().exec("UPDATE ANCONS SET ACN_FLAG = 'N'");
    EXPECT_EQ(messageOf(seller()), "Nessun conto da suddividere!");
    db().exec("DELETE FROM ANCAUS");
    EXPECT_EQ(messageOf(seller()), "Nessuna causale trovata!");
    db().exec("DELETE FROM ANCONS");
    EXPECT_EQ(messageOf(seller()), "Consuntivo inesistente!");
}

// BIANCHI is the landlord of 0001, ROSA its tenant; 0001's value is 125 of 1000. Account 30 has a
// credit sub-account.
class TenancySplitTest : public SplitTest {
protected:
    // Turns the sale into a tenancy: BIANCHI's sale date is cleared, D'ANGELO's holding goes and
    // ROSA comes in as tenant. Expenses and payments of the seller's fixture are deleted before
    // new ones are booked, or they would add to the figures below.
    void SetUp() override
    {
        SplitTest::SetUp();
        db().exec("UPDATE ANPROP SET APR_LOCACOND = 'L', APR_DTVEN = NULL WHERE APR_CODINT = '0001' AND APR_CODPER = '00001'");
        db().exec("DELETE FROM ANPROP WHERE APR_CODPER = '00006'");
        estate().ownership("0001", "00007", "S", "C");
        // The two new values change the unit's weight but must keep the table's sum at its stored
        // 1000. Otherwise the split warns, and the statement test expects no warning.
        db().exec("UPDATE ANMILL SET AMI_VALORE = 125 WHERE AMI_CODINT = '0001'");
        db().exec("UPDATE ANMILL SET AMI_VALORE = 375 WHERE AMI_CODINT = '0002'");
        db().exec("DELETE FROM ANSPERS");
        expense("0001", "001", "00001", 100.00);
        expense("0001", "002", "00001", 33.33);
        // An expense of another unit. It enters the account's amount, 100 + 33.33 + 10 = 143.33,
        // but neither party's share for 0001.
        expense("0002", "001", "00002", 10.00);
        estate()
            .finalRow("0001", "30", "", "STRAORDINARIE", "D", "0001", 700, 50)
            .finalRow("0001", "30", "001", "TETTO", "D", {}, 500, 0, {{"ACN_PCONDUT", 30}})
            .finalRow("0001", "30", "002", "FACCIATA", "D", {}, 200, 0, {{"ACN_PCONDUT", 100}})
            .finalRow("0001", "30", "003", "RIMBORSO", "A", {}, 0, 50, {{"ACN_PCONDUT", 0}, {"ACN_SALDO", 50}});
        db().exec("DELETE FROM ANPAGAM");
        payment("0001", "00007", 40);
        payment("0001", "00001", 10);
    }
    QStringList statement()
    {
        return rows("SELECT ACN_DESCR, ROUND(IMPCONTO, 2), MILL, ATB_TOT, ROUND(IMPORTO, 2) FROM TMPSQS ORDER BY ORD");
    }
};

TEST_F(TenancySplitTest, TenantAndLandlordStatements)
{
    // Tenant: account 30 gives 500 * 30% + 200 * 100% - 50 * 0% = 350, and 350 * 125 / 1000 =
    // 43.75. Personal expenses give 100 * 25% + 33.33 * 40% = 38.33. The total of 119.58 less the
    // 40 paid leaves 79.58.
    ASSERT_EQ(messageOf(tenancy(true)), "");
    EXPECT_EQ(statement(), (QStringList{"SPESE GENERALI|300|125|1000|37.5", "SPESE PERSONALI|143.33|0|0|38.33",
                                        "STRAORDINARIE|350|125|1000|43.75", "TOTALE|0|0|0|119.58",
                                        "ACCONTI|0|0|0|40", "SALDI|0|0|0|79.58"}));
    // Landlord: the credit counts in full, 500 * 70% + 0 - 50 = 300, so 37.5. The six rows must be
    // the only ones left, so each run replaces the previous statement.
    ASSERT_EQ(messageOf(tenancy(false)), "");
    EXPECT_EQ(statement(), (QStringList{"SPESE GENERALI|700|125|1000|87.5", "SPESE PERSONALI|143.33|0|0|95",
                                        "STRAORDINARIE|300|125|1000|37.5", "TOTALE|0|0|0|220",
                                        "ACCONTI|0|0|0|10", "SALDI|0|0|0|210"}));
    EXPECT_EQ(value("SELECT APE_COGNOME FROM TMPSQS LIMIT 1").toString(), "BIANCHI");
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(TenancySplitTest, ValuesSummingToNothingGiveNoShare)
{
    // The stored total stays 1000 while the values now sum to 0, so the run warns but still
    // completes. Table accounts give 0 and personal expenses remain, leaving 38.33 - 40 = -1.67.
    // The pattern 'S%' picks the three accounts and SALDI, skipping TOTALE and ACCONTI.
    db().exec("UPDATE ANMILL SET AMI_VALORE = 0");
    ASSERT_EQ(messageOf(tenancy(true)), "");
    EXPECT_EQ(warnings.first(), "Il totale memorizzato e quello calcolato per tabella millesimale PROPRIETA differisce!");
    EXPECT_EQ(rows("SELECT ROUND(IMPORTO, 2) FROM TMPSQS WHERE ATB_TOT = 0 AND MILL = 0 AND ACN_DESCR LIKE 'S%' "
                   "ORDER BY ORD"),
              (QStringList{"0", "38.33", "0", "-1.67"}));
}

TEST_F(TenancySplitTest, OneLandlordOrOneTenant)
{
    // First no tenant is left, then a second landlord joins BIANCHI: none and more than one are
    // both refused, with different messages.
    db().exec("DELETE FROM ANPROP WHERE APR_CODPER = '00007'");
    EXPECT_EQ(messageOf(tenancy(true)), "Non è stato definito il conduttore per la U.I. selezionata!");
    estate().ownership("0001", "00006", "S", "L");
    EXPECT_EQ(messageOf(tenancy(false)), "Non è stato definito un solo locatore per per la U.I. selezionata!");
}

}  // namespace
