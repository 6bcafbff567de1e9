#include "finalscope.h"

#include "shell/funzioni.h"

#include <algorithm>

namespace FinalScope {

Scope scopeOf(const Choice &c)
{
    if (c.supercondominium)
        return c.condominium ? Scope::CondominiumInSupercondominium : Scope::Supercondominium;
    return c.staircase ? Scope::Staircase : Scope::Condominium;
}

QString pattern(double value, int decimals)
{
    decimals = std::max(0, decimals);
    const double rounded = Arrotonda(value, decimals);
    // A negative amount that rounds to nothing prints as 0, never "-0,00".
    QString text = QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString plainNumber(double value)
{
    QString text = QString::number(value == 0.0 ? 0.0 : value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace FinalScope
