/*
 * Recomputes one year's totals in two passes: the movements are first summed per sub-account in
 * memory, then the chart is walked in account order and its rows are rewritten. Sub-account rows
 * are written as they are met, while their sums also feed a running total for the account. The
 * account's own row is written when the walk leaves that account, because its totals are complete
 * only then. This depends on the chart query keeping the rows of one account together.
 */
#include "rebuild.h"

#include "movements/posting.h"

#include <map>
#include <utility>

using platform::Database;

namespace {

struct Sums {
    double debit = 0;
    double credit = 0;
};

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// What a posting writes: the totals as added, the balance on the row's own side.
void write(Database &db, const QString &year, const QString &account, const QString &subAccount, const Sums &sums,
           const QString &rowSide)
{
    const double saldo = Posting::balance(sums.debit, sums.credit, Posting::sideOf(rowSide));
    db.exec(QStringLiteral("UPDATE ANCONS SET ACN_IMPORTOA = ?, ACN_IMPORTOD = ?, ACN_SALDO = ? "
                           "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
            {sums.credit, sums.debit, saldo, year, account, subAccount});
}

void add(Sums &sums, double amount, Posting::Side side)
{
    double &total = side == Posting::Side::Debit ? sums.debit : sums.credit;
    total = Posting::added(total, amount);
}

}  // namespace

void RicalcolaTotaliConsuntivo(Database &db, const QString &year)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const auto chart = db.rows(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DAAV FROM ANCONS "
                                              "WHERE ACN_CODGES = ? ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                               {year});
    // The early return also protects chart.front() below, which needs at least one row.
    if (chart.empty())
        return;

    // Each amount is added as the posting adds it, whatever its decimals: two movements of 10,004 make
    // 20,008, as they did when they were posted, and a water charge keeps its six decimals.
    std::map<std::pair<QString, QString>, Sums> bySubAccount;
    {
        auto q = db.query(QStringLiteral("SELECT AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO FROM ANMOVIME "
                                         "WHERE AMO_CODGES = ? AND AMO_SOTTO <> ''"),
                          {year});
        while (q.next())
            add(bySubAccount[{textOf(q.value(0)), textOf(q.value(1))}], q.value(3).toDouble(),
                Posting::sideOf(textOf(q.value(2))));
    }

    QString account = textOf(chart.front().value(0));
    QString accountSide;
    Sums accountSums;
    for (const QVariantList &row : chart) {
        const QString conto = textOf(row.value(0));
        const QString sotto = textOf(row.value(1));
        if (conto != account) {
            // The next account has begun, so the sums of the previous one are final. Its side was
            // kept in accountSide when its row with the empty sub-account went by.
            write(db, year, account, QStringLiteral(""), accountSums, accountSide);
            account = conto;
            accountSide.clear();
            accountSums = {};
        }
        if (sotto.isEmpty()) {
            accountSide = textOf(row.value(2));
            continue;
        }
        const auto found = bySubAccount.find({conto, sotto});
        // A sub-account without movements is written with zeros, so that totals left from before
        // do not survive.
        const Sums sums = found == bySubAccount.end() ? Sums{} : found->second;
        write(db, year, conto, sotto, sums, textOf(row.value(2)));
        // Debit and credit are carried up separately, not netted: sub-accounts of 100/30 and 20/50
        // give the account 120/80.
        add(accountSums, sums.debit, Posting::Side::Debit);
        add(accountSums, sums.credit, Posting::Side::Credit);
    }
    // No further row follows the last account to trigger its write inside the loop.
    write(db, year, account, QStringLiteral(""), accountSums, accountSide);
    t.commit();
}
