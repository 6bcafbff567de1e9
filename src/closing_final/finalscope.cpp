/*
 * Turns the lists of an allocation window into the scope of a run, writes numbers with a decimal
 * comma and reads unit values from ANMILL. chosen copies the window's codes and selections into a
 * Choice, and scopeOf derives from its flags which columns tableSum filters on. unitValues builds
 * its map with unitKey, so a lookup has to build its key the same way.
 */
#include "finalscope.h"

#include "closing_budget/allocationlists.h"
#include "shell/funzioni.h"

#include <algorithm>

namespace FinalScope {

Choice chosen(const AllocationLists &lists)
{
    Choice c;
    c.codcon = lists.txtKeyC;
    c.codsup = lists.txtKeyS;
    c.codsca = lists.txtKeySc;
    c.codges = lists.txtKeyG;
    c.codgesLinked = lists.txtKeyGR;
    c.supercondominium = lists.chosen(1);
    c.condominium = lists.chosen(0);
    c.staircase = lists.chosen(2);
    c.condominiumText = lists.text(0);
    c.staircaseText = lists.text(2);
    return c;
}

Scope scopeOf(const Choice &c)
{
    // The supercondominium decides first, so a staircase selected together with it has no effect
    // on the scope.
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
    // Ten decimals are written and the tail is then cut: 12.5 goes from "12.5000000000" to "12,5".
    // The cutting stops at the point, so 100 stays "100".
    QString text = QString::number(value == 0.0 ? 0.0 : value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00000000001 passes the zero test above, but is written
    // "-0.0000000000" and trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString unitKey(const QString &codcon, const QString &codsca, const QString &codint)
{
    return codcon.toUpper() + QLatin1Char('|') + codsca.toUpper() + QLatin1Char('|') + codint.toUpper();
}

QVariant tableSum(platform::Database &db, const Choice &c, const QString &tableCode)
{
    QString where;
    // The table code goes in first because its placeholder comes first in the SQL; each case then
    // adds its values in the order of its own placeholders.
    platform::Params params{tableCode};
    switch (scopeOf(c)) {
    case Scope::Condominium:
        where = QStringLiteral("AMI_CODCON = ?");
        params << c.codcon;
        break;
    case Scope::Supercondominium:
        where = QStringLiteral("AMI_CODSUP = ?");
        params << c.codsup;
        break;
    case Scope::Staircase:
        where = QStringLiteral("AMI_CODCON = ? AND AMI_CODSCA = ?");
        params << c.codcon << c.codsca;
        break;
    case Scope::CondominiumInSupercondominium:
        where = QStringLiteral("AMI_CODSUP = ? AND AMI_CODCON = ?");
        params << c.codsup << c.codcon;
        break;
    }
    return db.scalar(QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = ? AND ") + where, params);
}

QHash<QString, double> unitValues(platform::Database &db, const Choice &c, const QString &tableCode)
{
    QString sql = QStringLiteral("SELECT AMI_CODCON, AMI_CODSCA, AMI_CODINT, AMI_VALORE FROM ANMILL WHERE AMI_CODTBM = ?");
    platform::Params params{tableCode};
    // Without a supercondominium the rows of other condominiums are read too; the condominium part
    // of the key keeps them apart.
    if (c.supercondominium) {
        sql += QStringLiteral(" AND AMI_CODSUP = ?");
        params << c.codsup;
    }
    QHash<QString, double> out;
    // The rowid order settles duplicates: of two rows for one unit, with 10 and then 20, the map
    // keeps 10.
    platform::Query q = db.query(sql + QStringLiteral(" ORDER BY rowid"), params);
    while (q.next()) {
        const QString key = unitKey(q.text(0), q.text(1), q.text(2));
        if (!out.contains(key))
            out.insert(key, q.real(3));
    }
    return out;
}

}  // namespace FinalScope
