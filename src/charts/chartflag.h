#pragma once

#include <QString>
#include <QVariant>

// The "print in statement" flag of a final-accounts chart row (ACN_FLAG, "Stampa nel rendiconto"): the
// row takes part in the statements and allocations unless its flag is "N". A missing (Null) flag reads
// as "N" everywhere, as the comparisons "<> 'N'" of SQL read it; an empty one takes part.
namespace ChartFlag {

// The SQL condition that keeps the rows taking part, on the flag column as the query names it.
QString takesPartSql(const QString &column = QStringLiteral("ACN_FLAG"));

// The same for a flag read.
bool takesPart(const QVariant &flag);

}  // namespace ChartFlag
