/*
 * Posts invoices into a test database and checks what the payee, SS and CU queries return for one
 * agent and one year. A ReturnKey names the agent: the flag tells a condominium from a
 * supercondominium, then come its code and the year. Each builder gives SQL text together with its
 * parameters, and the tests run that pair inside an outer SELECT that picks the columns to
 * compare. Invoices must be posted before the query runs, not before it is built.
 */
#include "paidfixture.h"

#include "tax_returns/payees.h"

#include "platform/database.h"

using tax_returns::ReturnKey;

namespace {

class PayeesTest : public PaidFixture {
protected:
    // Passing both texts in one arg call fills them in a single pass, so a percent sign followed
    // by a digit inside q.sql is not taken for a placeholder. The inner parameters have to travel
    // along, because the wrapped SQL still holds their markers.
    QStringList rowsOf(const platform::Database::NamedQuery &q, const QString &columns)
    {
        return rows(QStringLiteral("SELECT %1 FROM (%2)").arg(columns, q.sql), q.params);
    }
    const ReturnKey rossi2026{false, QStringLiteral("001"), 2026};
};

TEST_F(PayeesTest, OneRowPerPayeeByTaxFormNameWithTheSumsOfItsInvoices)
{
    // The first posting carries 50 of expenses, 1000 taxable and 200 withheld. The second adds 300
    // and 60 with Null expenses, so the sums become 1300 and 260, while COMPENSO stays at 1000 +
    // 50 = 1050.
    Invoice bianchi;  // two invoices of one payee, one with its exempt expenses Null
    post(bianchi);
    bianchi.spespa = QVariant();
    bianchi.imponib = 300.0;
    bianchi.rite = 60.0;
    bianchi.paidFrom = QStringLiteral("004");
    post(bianchi);
    Invoice mario;
    mario.supplier = QStringLiteral("00004");
    mario.rite = 40.0;
    post(mario);
    Invoice anna;
    anna.supplier = QStringLiteral("00005");
    anna.rite = 20.0;
    post(anna);
    // This invoice must leave no trace: 00002 is missing from the expected rows and the count
    // stays at three.
    Invoice neri;
    neri.supplier = QStringLiteral("00002");
    post(neri);

    const auto q = tax_returns::payeesQuery(rossi2026);
    // COMPENSO adds the two parts only where both are there; the other sums count what is there.
    EXPECT_EQ(rowsOf(q, QStringLiteral("CODFISC, AFO_CODFOR, AFO_CFISC, AFO_NFISC, TBC_CODNUM, COMPENSO,"
                                       " SommaDiAMO_SPESPA, SommaDiAMO_IMPONIB, SommaDiAMO_RITE, COD")),
              (QStringList{
                  QStringLiteral("80000000001|00001|BIANCHI|LUCA|1020|1050|50|1300|260|"
                                 "W1 - Ritenute 4% codice trib. 1020"),
                  QStringLiteral("80000000001|00005|ROSSI|ANNA|1019|1050|50|1000|20|"
                                 "W2 - Ritenute 4% codice trib. 1019"),
                  QStringLiteral("80000000001|00004|ROSSI|MARIO|1020|1050|50|1000|40|"
                                 "W1 - Ritenute 4% codice trib. 1020"),
              }));
    EXPECT_EQ(tax_returns::rowCount(db(), q), 3);

    // The SS total is the payees' withholdings of the same agent and year.
    const auto ss = tax_returns::ssScheduleQuery(rossi2026);
    EXPECT_EQ(rowsOf(ss, QStringLiteral("CODFISC, SommaDiAMO_RITE")), QStringList{QStringLiteral("80000000001|320")});
    // The three payees give 260 + 40 + 20 = 320, which must equal the single SS row above.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(SommaDiAMO_RITE) FROM (%1)").arg(q.sql), q.params).toDouble(), 320.0);

    // A year without payments has no row, the SS schedule included.
    for (const auto &empty : {tax_returns::payeesQuery({false, QStringLiteral("001"), 2025}),
                              tax_returns::ssScheduleQuery({false, QStringLiteral("001"), 2025})})
        EXPECT_EQ(tax_returns::rowCount(db(), empty), 0);
}

TEST_F(PayeesTest, TheSupercondominiumsReturnTakesItsOwnInvoicesAndTaxCode)
{
    // A condominium's invoice, posted so that a query ignoring the kind of agent would show its
    // 200 beside or within the expected 70.
    post({});
    Invoice super;
    super.codcon = QStringLiteral("");
    super.codsup = QStringLiteral("01");
    super.rite = 70;
    post(super);
    const ReturnKey grande{true, QStringLiteral("01"), 2026};
    EXPECT_EQ(rowsOf(tax_returns::payeesQuery(grande), QStringLiteral("CODFISC, AFO_CODFOR, SommaDiAMO_RITE")),
              QStringList{QStringLiteral("90000000001|00001|70")});
    EXPECT_EQ(rowsOf(tax_returns::ssScheduleQuery(grande), QStringLiteral("CODFISC, SommaDiAMO_RITE")),
              QStringList{QStringLiteral("90000000001|70")});
}

TEST_F(PayeesTest, CuRowCarriesTheAgentTheYearTodayAndTheAdministrator)
{
    estate().supplier(QStringLiteral("00009"), QStringLiteral("AMMINISTRATORE"),
                      {{"AFO_TEL1", "06 1234"}, {"AFO_TEL7", "studio@example.it"}});
    // The apostrophe is doubled for SQL only; the stored name has one. ACO_CODAMM links the
    // condominium to supplier 00009, whose telephone and mail the CU row must carry.
    db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_DESCR1 = 'CONDOMINIO D''AMICO', ACO_DESCR2 = NULL,"
                             " ACO_CODCOM = 'H501', ACO_CITTA = 'ROMA', ACO_CAP = '00100', ACO_PROV = 'RM',"
                             " ACO_CODAMM = '00009' WHERE ACO_CODCON = '001'"));
    post({});
    const auto cu = tax_returns::cuQuery(rossi2026, QDate(2027, 2, 28));
    // The name is the line that is there when the other is Null.
    EXPECT_EQ(rowsOf(cu, QStringLiteral("CODFISC, AFO_CODFOR, SommaDiAMO_RITE, NOME, COMUNE, ANNO, ACO_CITTA,"
                                        " ACO_CAP, ACO_PROV, ACO_DESCR2, ASU_CITTA, AFO_TEL1, AFO_TEL7, DATA")),
              QStringList{QStringLiteral("80000000001|00001|200|CONDOMINIO D'AMICO|H501|2026|ROMA|00100|RM||"
                                         "|06 1234|studio@example.it|28/02/2027")});

    // The query object built before this update is run again, so it must read the new data. With
    // no administrator code the payee's row has to remain, only with an empty telephone.
    db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_DESCR2 = 'VIA ROMA 1', ACO_CODAMM = '' WHERE ACO_CODCON = '001'"));
    EXPECT_EQ(rowsOf(cu, QStringLiteral("NOME, ACO_DESCR2, AFO_TEL1")),
              QStringList{QStringLiteral("CONDOMINIO D'AMICO VIA ROMA 1|VIA ROMA 1|")});
}

}  // namespace
