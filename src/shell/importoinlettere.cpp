/*
 * Writes an amount as Italian figures and as words with the cents after a slash. ImportoInLettere
 * reads the value, rounds it to cents and checks its range, then passes the whole part to
 * NumeroInLettere. That splits it into millions, thousands and the rest, and below1000 and
 * below100 spell each group.
 */
#include "importoinlettere.h"

#include "funzioni.h"
#include "typednumbers.h"

#include <cmath>

namespace {

// The number itself is the index. The empty entry for 0 lets round tens and hundreds end without a
// unit.
const char *const kUnits[] = {"",        "uno",         "due",      "tre",        "quattro",
                              "cinque",  "sei",         "sette",    "otto",       "nove",
                              "dieci",   "undici",      "dodici",   "tredici",    "quattordici",
                              "quindici", "sedici",     "diciassette", "diciotto", "diciannove"};
const char *const kTens[] = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta",
                             "novanta"};

QString below100(int n)
{
    if (n < 20)
        return QString::fromLatin1(kUnits[n]);
    QString tens = QString::fromLatin1(kTens[n / 10]);
    const int unit = n % 10;
    if (unit == 1 || unit == 8)
        tens.chop(1);  // ventuno, trentotto
    return tens + QString::fromLatin1(kUnits[unit]);
}

QString below1000(int n)
{
    const int hundreds = n / 100;
    QString out;
    if (hundreds == 1)
        out = QStringLiteral("cento");
    else if (hundreds > 1)
        out = QString::fromLatin1(kUnits[hundreds]) + QStringLiteral("cento");
    const QString rest = below100(n % 100);
    if (!out.isEmpty() && rest.startsWith(QLatin1String("ott")))
        out.chop(1);  // centotto, centottanta
    return out + rest;
}

// A group before "mila" or "milioni": ventun-, trentun-.
QString multiplier(int n)
{
    // 21 gives "ventuno", cut to "ventun" for "ventunmila". A group of exactly 1 is handled by the
    // caller, which has its own words for it.
    QString words = below1000(n);
    if (words.endsWith(QLatin1String("uno")))
        words.chop(1);
    return words;
}

bool readAmount(const QVariant &amount, double &value)
{
    // On false, value is left as it was, so callers must test the result first.
    if (!amount.isValid() || amount.isNull())
        return false;
    switch (amount.typeId()) {
    case QMetaType::QString: {
        const std::optional<double> typed = parseDecimal(amount.toString());
        if (typed)
            value = *typed;
        return typed.has_value();
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        value = amount.toDouble();
        return true;
    default:
        return false;
    }
}

}  // namespace

QString NumeroInLettere(long long number)
{
    if (number == 0)
        return QStringLiteral("zero");
    // The number must lie between 0 and 999999999: a larger count of millions would index past the
    // end of kUnits.
    const int millions = static_cast<int>(number / 1000000);
    const int thousands = static_cast<int>(number / 1000 % 1000);
    QString out;
    if (millions == 1)
        out += QStringLiteral("unmilione");
    else if (millions > 1)
        out += multiplier(millions) + QStringLiteral("milioni");
    if (thousands == 1)
        out += QStringLiteral("mille");
    else if (thousands > 1)
        out += multiplier(thousands) + QStringLiteral("mila");
    out += below1000(static_cast<int>(number % 1000));
    // The length test keeps a plain "tre" without its accent, while 21003 ends as "ventunmilatré".
    if (out.size() > 3 && out.endsWith(QLatin1String("tre"))) {
        out.chop(1);
        out += QChar(0x00E9);  // ventitré, centotré, milletré
    }
    return out;
}

int ImportoInLettere(const QVariant &amount, QString &figures, QString &words)
{
    double value = 0.0;
    if (!readAmount(amount, value) || !std::isfinite(value)) {
        figures = words = QStringLiteral("ERRORE");
        return 1;
    }
    // Rounded first, so that the words and the cents describe the same amount as the figures.
    const double rounded = Arrotonda(value, 2);
    // Rounded rather than truncated because the product can fall just short: 1.15 * 100 is
    // 114.99999999999999 in a double.
    const long long cents = std::llround(rounded * 100.0);
    // The upper limit is 999999999.99, the largest amount whose millions still fit in one group.
    if (cents < 0 || cents > 99999999999LL) {
        figures = words = QStringLiteral("ERRORE");
        return 1;
    }
    figures = FormatoImporto(rounded);
    QString text = NumeroInLettere(cents / 100);
    text[0] = text.at(0).toUpper();
    // 1234.5 is 123450 cents, giving "Milleduecentotrentaquattro/50" beside the figures
    // "1.234,50".
    words = text + QLatin1Char('/') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return 0;
}
