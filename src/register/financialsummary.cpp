/*
 * Fills TMPRIEFIN with two sets of balances up to a date, one per year and one per account, and
 * leaves out those inside a band around zero. The typed choice is checked field by field, and the
 * first failure is returned with the field it concerns. Both groups are then summed by query,
 * rounded and sorted in memory, and inserted in one transaction, where the band is finally
 * applied.
 */
#include "financialsummary.h"

#include "forms/fieldwidgets.h"
#include "forms/yearchoice.h"
#include "shell/funzioni.h"
#include "shell/money.h"
#include "shell/typednumbers.h"

#include <algorithm>
#include <vector>

using platform::Database;

namespace FinancialSummary {

namespace {

struct SummaryRow {
    QString descrb;
    QString descr1;
    double importo = 0;
};

// One group's rows, sums rounded to cents (sums that should be 0 must fall in the band), in ascending amount.
std::vector<SummaryRow> groupRows(Database &db, const QString &sql, const QVariantList &params)
{
    std::vector<SummaryRow> out;
    for (const QVariantList &r : db.rows(sql, params))
        out.push_back({r.value(0).toString(), r.value(1).toString(), Arrotonda(r.value(2).toDouble())});
    // Rows with equal amounts keep the order in which the query gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const SummaryRow &a, const SummaryRow &b) { return money::compare(a.importo, b.importo) < 0; });
    return out;
}

void insertRows(Database &db, const std::vector<SummaryRow> &rows, const QString &period, const QString &group)
{
    for (const SummaryRow &r : rows)
        db.exec(QStringLiteral("INSERT INTO TMPRIEFIN (DESCRB, DESCR1, PERIODO, IMPORTO, GRUPPO) VALUES (?, ?, ?, ?, ?)"),
                {r.descrb, r.descr1, period, r.importo, group});
}

}  // namespace

std::optional<double> bandAmount(const QString &text)
{
    const std::optional<double> value = parseDecimal(text);
    if (!value)
        return std::nullopt;
    return Arrotonda(*value);
}

std::optional<Refusal> fill(Database &db, const Typed &typed)
{
    using platform::Icon;
    // Emptied before the checks: a refused print leaves no rows of an earlier one.
    db.exec(QStringLiteral("DELETE FROM TMPRIEFIN"));
    // One filled code is enough to pass here, whichever option is selected.
    if (IsVuoto(typed.codcon) && IsVuoto(typed.codsup))
        return Refusal{QStringLiteral("Selezionare Condominio o Supercondominio!"), Icon::Critical, CondominiumField};
    if (noDateTyped(typed.date))
        return Refusal{QStringLiteral("Selezionare la data!"), Icon::Critical, DateField};
    const QDate date = typedDate(typed.date);
    if (!date.isValid())
        return Refusal{kBadDate, Icon::None, DateField};
    const QString period = QStringLiteral("AL ") + date.toString(QStringLiteral("dd/MM/yyyy"));
    const std::optional<double> low = bandAmount(typed.low);
    if (!low)
        return Refusal{QStringLiteral("Numero non corretto!"), Icon::Critical, LowField};
    // This check and the one on the maximum make the band always include 0, so balances that round
    // to 0 are always left out.
    if (money::compare(*low, 0) > 0)
        return Refusal{QStringLiteral("Inserire importo minimo minore o uguale a 0!"), Icon::Critical, LowField};
    const std::optional<double> high = bandAmount(typed.high);
    if (!high)
        return Refusal{QStringLiteral("Numero non corretto!"), Icon::Critical, HighField};
    if (money::compare(*high, 0) < 0)
        return Refusal{QStringLiteral("Inserire importo massimo maggiore o uguale a 0!"), Icon::Critical, HighField};

    // Which code counts follows the option alone.
    const QString owner = typed.super ? QStringLiteral("ANSUPER ON ASU_CODSUP = AGE_CODSUP AND ") + supercondominiumOwnYear()
                                      : QStringLiteral("ANCONDO ON ACO_CODCON = AGE_CODCON");
    const QString descrb = typed.super ? QStringLiteral("ASU_DESCRB") : QStringLiteral("ACO_DESCRB");
    const QString key = typed.super ? QStringLiteral("AGE_CODSUP") : QStringLiteral("AGE_CODCON");
    // The date comes first because both queries test AMO_DTMOV before the owner's key.
    const QVariantList params{date, typed.super ? typed.codsup : typed.codcon};
    const QString debit = QStringLiteral("SUM(CASE WHEN AMO_DAAV = 'D' THEN AMO_IMPORTO ELSE 0 END)");
    const QString credit = QStringLiteral("SUM(CASE WHEN AMO_DAAV = 'A' THEN AMO_IMPORTO ELSE 0 END)");

    // Debit less credit: 100 in debit and 30 in credit give 70. Grouping by AMO_CODGES as well
    // keeps apart two years with the same description. A year with no movement up to the date
    // gives no row, because of the inner join.
    const auto years = groupRows(
        db,
        QStringLiteral("SELECT %1, AGE_DESCR, %2 - %3 FROM ANGEST INNER JOIN ANMOVIME ON AGE_CODGES = AMO_CODGES"
                       " INNER JOIN %4 WHERE AMO_DTMOV <= ? AND %5 = ? GROUP BY %1, AGE_DESCR, AMO_CODGES, %5")
            .arg(descrb, debit, credit, owner, key),
        params);
    // The sign is turned round by swapping %2 and %3: the same 100 in debit and 30 in credit give
    // -70 here. The sums run over all the owner's years, and AMO_TIPMOV in the grouping keeps
    // apart accounts with the same description.
    const auto accounts = groupRows(
        db,
        QStringLiteral("SELECT %1, ATI_DESCR, %3 - %2 FROM ANGEST INNER JOIN ANMOVIME ON AGE_CODGES = AMO_CODGES"
                       " INNER JOIN ANTIPMOV ON ATI_TIPMOV = AMO_TIPMOV INNER JOIN %4"
                       " WHERE AMO_DTMOV <= ? AND %5 = ? GROUP BY %1, ATI_DESCR, %5, AMO_TIPMOV")
            .arg(descrb, debit, credit, owner, key),
        params);

    platform::Transaction work(db);
    insertRows(db, years, period, QStringLiteral("A"));
    insertRows(db, accounts, period, QStringLiteral("B"));
    // Both ends belong to the band: from -10 to 10, the amounts -10, 0 and 10 go, while 10.01
    // stays. The stored amounts and the limits are both rounded to cents, so they compare on the
    // same footing.
    db.exec(QStringLiteral("DELETE FROM TMPRIEFIN WHERE IMPORTO >= ? AND IMPORTO <= ?"), {*low, *high});
    work.commit();
    return std::nullopt;
}

}  // namespace FinancialSummary
