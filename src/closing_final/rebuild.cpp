#include "rebuild.h"

#include "movements/posting.h"
#include "shell/funzioni.h"

#include <map>
#include <utility>

using platform::Database;

namespace {

struct Sums {
    double debit = 0;
    double credit = 0;
};

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

void write(Database &db, const QString &year, const QString &account, const QString &subAccount, const Sums &sums,
           const QString &rowSide)
{
    const double debit = Arrotonda(sums.debit, 2);
    const double credit = Arrotonda(sums.credit, 2);
    const double saldo = Arrotonda(Posting::balance(sums.debit, sums.credit, Posting::sideOf(rowSide)), 2);
    db.exec(QStringLiteral("UPDATE ANCONS SET ACN_IMPORTOA = ?, ACN_IMPORTOD = ?, ACN_SALDO = ? "
                           "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
            {credit, debit, saldo, year, account, subAccount});
}

}  // namespace

void RicalcolaTotaliConsuntivo(Database &db, const QString &year)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const auto chart = db.rows(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DAAV FROM ANCONS "
                                              "WHERE ACN_CODGES = ? ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                               {year});
    if (chart.empty())
        return;

    // Each amount is rounded to the cent before it is added: two movements of 10,004 make 20,00.
    std::map<std::pair<QString, QString>, Sums> bySubAccount;
    {
        auto q = db.query(QStringLiteral("SELECT AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO FROM ANMOVIME "
                                         "WHERE AMO_CODGES = ? AND AMO_SOTTO <> ''"),
                          {year});
        while (q.next()) {
            Sums &s = bySubAccount[{textOf(q.value(0)), textOf(q.value(1))}];
            const double amount = Arrotonda(q.value(3).toDouble(), 2);
            if (Posting::sideOf(textOf(q.value(2))) == Posting::Side::Debit)
                s.debit += amount;
            else
                s.credit += amount;
        }
    }

    QString account = textOf(chart.front().value(0));
    QString accountSide;
    Sums accountSums;
    for (const QVariantList &row : chart) {
        const QString conto = textOf(row.value(0));
        const QString sotto = textOf(row.value(1));
        if (conto != account) {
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
        const Sums sums = found == bySubAccount.end() ? Sums{} : found->second;
        write(db, year, conto, sotto, sums, textOf(row.value(2)));
        accountSums.debit += sums.debit;
        accountSums.credit += sums.credit;
    }
    write(db, year, account, QStringLiteral(""), accountSums, accountSide);
    t.commit();
}
