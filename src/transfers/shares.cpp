/*
 * Pure functions that share no state. byDays builds on daysInclusive, and competenceLabel goes
 * through partyPercent to tenantPercent, so the rule for a Null percentage sits in one place. The
 * two share functions call Arrotonda once, on the finished product, so no rounded quotient is
 * multiplied.
 */
#include "shares.h"

#include "shell/funzioni.h"

#include <QLocale>

#include <algorithm>

namespace Shares {

QDate dateOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// QDate::daysTo gives 0 when either date is invalid, so this would answer 1; byDays therefore
// tests the competence dates before counting.
qint64 daysInclusive(const QDate &first, const QDate &last) { return first.daysTo(last) + 1; }

std::optional<DayShare> byDays(const QDate &heldFrom, const QDate &heldTo, const QDate &competenceFrom,
                               const QDate &competenceTo, double amount)
{
    if (!competenceFrom.isValid() || !competenceTo.isValid())
        return std::nullopt;
    const qint64 d = daysInclusive(competenceFrom, competenceTo);
    if (d <= 0)
        return std::nullopt;
    DayShare s;
    s.first = std::max(heldFrom, competenceFrom);
    s.last = std::min(heldTo, competenceTo);
    // A holding outside the period puts first after last, and the floor turns that negative count
    // into 0 days. Held 1 July to 31 December 2023 in a competence of the whole year: 184 of 365
    // days, so 730.00 yields 368.00.
    s.days = std::max<qint64>(0, daysInclusive(s.first, s.last));
    s.amount = Arrotonda(static_cast<double>(s.days) / static_cast<double>(d) * amount, 2);
    return s;
}

double tableShare(double amount, double tableTotal, double value)
{
    if (tableTotal == 0)
        return 0;
    return Arrotonda(amount / tableTotal * value, 2);
}

bool totalsDiffer(double summed, double stored, int decimals)
{
    return Arrotonda(summed, decimals) != Arrotonda(stored, decimals);
}

double tenantPercent(const QVariant &pcondut)
{
    return pcondut.isNull() || !pcondut.isValid() ? 100.0 : pcondut.toDouble();
}

double partyPercent(const QVariant &pcondut, bool tenant)
{
    const double p = tenantPercent(pcondut);
    return tenant ? p : 100.0 - p;
}

double debitLessCredit(double saldo, const QString &daav)
{
    return daav == QLatin1String("A") ? -saldo : saldo;
}

QString competenceLabel(const QString &descr, const QVariant &pcondut, bool tenant)
{
    const QString trimmed = descr.trimmed();
    if (tenantPercent(pcondut) >= 100)
        return trimmed;
    const double party = partyPercent(pcondut, tenant);
    // Fifteen significant digits hide the binary residue of 100 - p: a tenant at 66.67 leaves the
    // landlord "33,33%".
    return trimmed.left(36) + QLatin1Char(' ') + QLocale(QLocale::Italian).toString(party, 'g', 15)
        + QLatin1Char('%');
}

QStringList noteLines(const QString &note)
{
    // Blanks only are trimmed: a note ending with a line break keeps its last, empty, line.
    qsizetype from = 0;
    qsizetype to = note.size();
    while (from < to && note.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && note.at(to - 1) == QLatin1Char(' '))
        --to;
    if (from == to)
        return {};
    // In a CR LF pair the cut falls at the CR, leaving the LF at the head of the next piece, where
    // the loop removes it.
    QStringList out = note.mid(from, to - from).split(QLatin1Char('\r'));
    for (QString &piece : out)
        piece.remove(QLatin1Char('\n'));
    return out;
}

}  // namespace Shares

