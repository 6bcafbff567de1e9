/*
 * Keeps the debit, credit and balance columns of ANCONS in step with the movements. post and
 * takeBack differ only in the amount's sign; both go through apply, which updates the sub-account
 * row and then the account row by calling move twice. move reads both totals, changes the one on
 * the given side and works out the balance from the row's own side, which may differ from the
 * movement's.
 */
#include "posting.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Posting {

using platform::Database;
using platform::DbError;
using platform::Transaction;

Side sideOf(const QString &code) { return code == QLatin1String("D") ? Side::Debit : Side::Credit; }

QString codeOf(Side side) { return side == Side::Debit ? QStringLiteral("D") : QStringLiteral("A"); }

// A sum or a difference keeps the digits of its operands: a small balance of two large totals, or what
// is left after taking an amount back, carries no residue of the subtraction.
double balance(double debit, double credit, Side rowSide)
{
    // With debit 1000 and credit 400, a debit row gets 600 and a credit row -600: a negative
    // balance means the other side is the larger.
    return platform::fifteenDigits(rowSide == Side::Debit ? debit - credit : credit - debit,
                                   std::max(std::fabs(debit), std::fabs(credit)));
}

double stored(double total) { return platform::fifteenDigits(total); }

double added(double total, double amount)
{
    // Taking 250 back from 1000 gives 750, with the digits judged on 1000, not on the smaller
    // result.
    return platform::fifteenDigits(total + amount, std::max(std::fabs(total), std::fabs(amount)));
}

namespace {

const QString kSource = QStringLiteral("Registrazione movimento");

void move(Database &db, const QString &year, const QString &account, const QString &subAccount, double amount,
          Side side)
{
    double debit = 0.0;
    double credit = 0.0;
    Side rowSide = Side::Credit;
    {
        // The inner block destroys the query before the UPDATE touches the same row.
        auto q = db.query(QStringLiteral("SELECT IFNULL(ACN_IMPORTOD, 0), IFNULL(ACN_IMPORTOA, 0), ACN_DAAV FROM ANCONS "
                                         "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                          {year, account, subAccount});
        if (!q.next())
            throw DbError(DbError::Kind::NotFound,
                          QStringLiteral("Conto %1 sottoconto %2 non presente nel piano dei conti consuntivo "
                                         "della gestione %3")
                              .arg(account, subAccount.isEmpty() ? QStringLiteral("''") : subAccount, year),
                          kSource);
        debit = q.value(0).toDouble();
        credit = q.value(1).toDouble();
        rowSide = sideOf(q.value(2).toString());
    }
    if (side == Side::Debit)
        debit = added(debit, amount);
    else
        credit = added(credit, amount);
    db.exec(QStringLiteral("UPDATE ANCONS SET ACN_IMPORTOA = ?, ACN_IMPORTOD = ?, ACN_SALDO = ? "
                           "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
            {credit, debit, balance(debit, credit, rowSide), year, account, subAccount});
}

void apply(Database &db, const QString &year, const QString &account, const QString &subAccount, double amount,
           Side side)
{
    if (subAccount.isEmpty())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Movimento senza sottoconto sul conto %1 della gestione %2: non registrato")
                          .arg(account, year),
                      kSource);
    // Inside a caller's transaction a failure throws and the caller's whole unit of work is rolled
    // back; a savepoint of its own would only cost two statements a posting.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db, Transaction::Mode::Immediate);
    // The empty sub-account of the second call selects the account row. If either row is missing,
    // move throws before the commit, so one total is not kept without the other.
    move(db, year, account, subAccount, amount, side);
    move(db, year, account, QString(QLatin1String("")), amount, side);
    if (tx)
        tx->commit();
}

}  // namespace

void post(Database &db, const QString &year, const QString &account, const QString &subAccount, double amount,
          Side side)
{
    apply(db, year, account, subAccount, amount, side);
}

void takeBack(Database &db, const QString &year, const QString &account, const QString &subAccount, double amount,
              Side side)
{
    // The amount is negated but the side stays: a debit of 250 is undone by adding -250 to the
    // debit total. Crediting 250 would give the same balance but leave both totals too high.
    apply(db, year, account, subAccount, -amount, side);
}

}  // namespace Posting
