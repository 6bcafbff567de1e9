#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The arithmetic of the transfer and tenancy splits and of the statement by competence, apart from the
// database so that each rule can be checked on its own numbers. Rounding is always to the even cent.
namespace Shares {

// A date as the database returns it (QDate or ISO text); invalid when empty.
QDate dateOf(const QVariant &value);
// Days from FIRST to LAST, both counted; 0 or less when LAST is before FIRST.
qint64 daysInclusive(const QDate &first, const QDate &last);

// A party's part of a table account by the days it held the unit inside the account's competence period.
struct DayShare {
    QDate first;  // the later of the holding's start and the competence start
    QDate last;   // the earlier of the holding's end and the competence end
    qint64 days = 0;  // never below 0
    double amount = 0;
};
// HELD_FROM..HELD_TO is the party's holding as recorded (not clipped to the year). Nothing when the
// competence period is empty or upside down: the division has no divisor.
std::optional<DayShare> byDays(const QDate &heldFrom, const QDate &heldTo, const QDate &competenceFrom,
                               const QDate &competenceTo, double amount);

// A unit's part of an account allocated by table: amount ÷ table total × value, the division first,
// rounded to the cent; 0 when the table total is 0.
double tableShare(double amount, double tableTotal, double value);

// Whether a table's summed values differ from its stored total, both rounded to DECIMALS.
bool totalsDiffer(double summed, double stored, int decimals);

// The tenant's percentage of a chart row: Null counts as 100.
double tenantPercent(const QVariant &pcondut);
// The party's percentage: the tenant's, or what is left of 100 for the landlord.
double partyPercent(const QVariant &pcondut, bool tenant);

// A sub-account balance as debit less credit: the balance itself on a "D" row, its opposite on an "A" row.
double debitLessCredit(double saldo, const QString &daav);


// The label of a sub-account in the statement by competence: below 100 % the description (trimmed,
// cut to 36 characters), a blank and the party's percentage; otherwise the whole trimmed description.
QString competenceLabel(const QString &descr, const QVariant &pcondut, bool tenant);

// A movement note cut into its printed lines: blanks trimmed at both ends, cut at every carriage
// return, line feeds dropped; an empty note gives no line.
QStringList noteLines(const QString &note);

}  // namespace Shares
