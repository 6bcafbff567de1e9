#include "chartflag.h"

namespace ChartFlag {

// The column compares without regard to case, as the table declares it: "n" reads as "N".
QString takesPartSql(const QString &column) { return QStringLiteral("IFNULL(%1, 'N') <> 'N' COLLATE NOCASE").arg(column); }

bool takesPart(const QVariant &flag)
{
    return !flag.isNull() && flag.toString().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

}  // namespace ChartFlag
