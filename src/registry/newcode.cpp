/*
 * Finds the highest code of a table and counts one up from it.
 */
#include "newcode.h"

#include "shell/funzioni.h"

QString nextCode(platform::Database &db, const QString &table, const QString &codeField, int width)
{
    const QVariant last = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1 DESC LIMIT 1")
                                        .arg(codeField, table));
    // No code found gives 1; "00041" gives 42, which width 5 pads to "00042".
    const qlonglong next = last.isNull() ? 1 : static_cast<qlonglong>(Val(last.toString())) + 1;
    return QString::number(next).rightJustified(width, QLatin1Char('0'));
}
