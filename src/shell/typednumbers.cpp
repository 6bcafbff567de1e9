#include "typednumbers.h"

#include <QLocale>

#include <cmath>

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// The whole part with its thousands dots taken out: plain digits, or 1 to 3 digits followed by
// groups of exactly three after each dot. Empty when the form is wrong.
std::optional<QString> wholeDigits(QStringView whole)
{
    if (!whole.contains(QLatin1Char('.')))
        return allDigits(whole) ? std::optional<QString>(whole.toString()) : std::nullopt;
    const QList<QStringView> groups = whole.split(QLatin1Char('.'));
    // "0.123" is no thousands form: it would read as 123 what was meant as a fraction.
    if (groups.front().isEmpty() || groups.front().size() > 3 || groups.front().startsWith(QLatin1Char('0'))
        || !allDigits(groups.front()))
        return std::nullopt;
    QString digits = groups.front().toString();
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3 || !allDigits(groups.at(i)))
            return std::nullopt;
        digits += groups.at(i);
    }
    return digits;
}

}  // namespace

std::optional<double> parseDecimal(const QString &text, bool negative)
{
    // "1.000,00" typed into a box reaches here as "1,000,00": the key filters turn every dot into a
    // comma. With more than one comma the last one is the decimal separator, and the others read as the
    // thousands dots the box shows, where the groups of three allow them.
    const qsizetype lastComma = text.lastIndexOf(QLatin1Char(','));
    if (lastComma > 0 && text.indexOf(QLatin1Char(',')) < lastComma) {
        QString dotted = text;
        for (qsizetype i = 0; i < lastComma; ++i)
            if (dotted.at(i) == QLatin1Char(','))
                dotted[i] = QLatin1Char('.');
        return parseDecimal(dotted, negative);
    }
    QStringView t = QStringView(text).trimmed();
    bool minus = false;
    if (negative && t.startsWith(QLatin1Char('-'))) {
        minus = true;
        t = t.mid(1);
    }
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const QStringView wholeText = comma < 0 ? t : t.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : t.mid(comma + 1);
    if (!allDigits(fraction))
        return std::nullopt;  // a second comma, a dot or any other sign after the comma
    const std::optional<QString> whole = wholeDigits(wholeText);
    if (!whole || (whole->isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const QString plain = (whole->isEmpty() ? QStringLiteral("0") : *whole) + QLatin1Char('.')
                          + (fraction.isEmpty() ? QStringLiteral("0") : fraction.toString());
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value) || value > kMaxAmount)
        return std::nullopt;
    if (value == 0.0)
        return 0.0;  // "-0" is 0, not a negative zero that prints with its sign
    return minus ? -value : value;
}

std::optional<qint64> parseWholeNumber(const QString &text, bool negative)
{
    QStringView t = QStringView(text).trimmed();
    bool minus = false;
    if (negative && t.startsWith(QLatin1Char('-'))) {
        minus = true;
        t = t.mid(1);
    }
    if (t.isEmpty() || t.size() > 18 || !allDigits(t))
        return std::nullopt;
    const qint64 value = t.toLongLong();
    return minus ? -value : value;
}
