#include "paidinvoices.h"

namespace tax_returns {

PaidInvoices::PaidInvoices(ReturnKey key) : key_(std::move(key)) {}

QString PaidInvoices::agentTable() const
{
    return key_.super ? QStringLiteral("ANSUPER") : QStringLiteral("ANCONDO");
}

QString PaidInvoices::agentField(const QString &name) const
{
    return key_.super ? QStringLiteral("ANSUPER.ASU_") + name : QStringLiteral("ANCONDO.ACO_") + name;
}

QString PaidInvoices::agentCodeColumn() const
{
    return key_.super ? QStringLiteral("ANMOVIME.AMO_CODSUP") : QStringLiteral("ANMOVIME.AMO_CODCON");
}

QString PaidInvoices::fromWhere() const
{
    // Text compares without regard to case, as the tables' own collation does ("pag" is a payment too).
    // Condition 5 reads "a bank or cash account, or '005'/'002' when neither": that is a bank or cash
    // account, or '005' or '002' of whatever kind.
    return QStringLiteral(
               " FROM ANMOVIME AS ANMOVIME_1"
               " JOIN ANTIPMOV ON ANTIPMOV.ATI_TIPMOV = ANMOVIME_1.AMO_TIPMOV"
               " JOIN ANMOVIME ON ANMOVIME.AMO_CODMOV = ANMOVIME_1.AMO_PUNT"
               " JOIN ANFORN ON ANFORN.AFO_CODFOR = ANMOVIME.AMO_CODFOR"
               " JOIN TBCAUSALI ON TBCAUSALI.TBC_CODICE = ANFORN.AFO_CODICE"
               " JOIN %1 ON %2 = %3"
               " WHERE substr(ANMOVIME_1.AMO_CAUSALE, 1, 3) = 'PAG' COLLATE NOCASE"
               " AND CAST(strftime('%Y', ANMOVIME_1.AMO_DTMOV) AS INTEGER) = ?"
               " AND ANFORN.AFO_TIPFAT = 'SI'"
               " AND %3 = ?"
               " AND (ANTIPMOV.ATI_BCA IN ('B', 'C') OR ANTIPMOV.ATI_TIPMOV IN ('005', '002'))")
        .arg(agentTable(), key_.super ? QStringLiteral("ANSUPER.ASU_CODSUP") : QStringLiteral("ANCONDO.ACO_CODCON"),
             agentCodeColumn());
}

platform::Params PaidInvoices::params() const { return {key_.year, key_.code}; }

std::vector<PaidInvoices::Pair> PaidInvoices::pairs(platform::Database &db) const
{
    std::vector<Pair> out;
    auto q = db.query(QStringLiteral("SELECT ANMOVIME.AMO_CODMOV, ANMOVIME_1.AMO_CODMOV") + fromWhere()
                          + QStringLiteral(" ORDER BY ANMOVIME.AMO_CODMOV, ANMOVIME_1.AMO_CODMOV"),
                      params());
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

}  // namespace tax_returns
