/*
 * Reverses a balance generation by removing what it left in the movements, the chart, the requests
 * and the year's own record. A fixed list names the four sub-accounts involved, and
 * removeMovements handles them one at a time, first correcting the totals and then deleting the
 * rows. It opens no transaction itself and relies on the one held by AnnullaGenerazioneSaldi,
 * without which a failure between the two steps would leave totals and movements apart.
 */
#include "reopening.h"

#include "movements/posting.h"

using platform::Database;

namespace Reopening {

namespace {

struct Generated {
    QString year;
    QString conto;
    QString sotto;
    bool closingOnly;  // the sub-account also holds the owners' payments, which stay
};

void removeMovements(Database &db, const Scope &scope, const Generated &g)
{
    const QString owner = scope.supercondominium ? QStringLiteral("AMO_CODSUP") : QStringLiteral("AMO_CODCON");
    // The same condition and parameters serve both the SELECT and the DELETE, so the movements
    // taken back from the totals are the ones that are deleted. Changing one without the other
    // would break that match.
    const QString where = QStringLiteral(" FROM ANMOVIME WHERE AMO_CODGES = ? AND AMO_CONTO = ? AND AMO_SOTTO = ? AND ")
                          + owner + QStringLiteral(" = ?")
                          + (g.closingOnly ? QStringLiteral(" AND AMO_DAAV = 'D'") : QString());
    const QVariantList params{g.year, g.conto, g.sotto, scope.supercondominium ? scope.codsup : scope.codcon};
    // Amount and side have to be read before the DELETE, since taking a movement back needs both.
    for (const QVariantList &m : db.rows(QStringLiteral("SELECT AMO_IMPORTO, AMO_DAAV") + where, params))
        Posting::takeBack(db, g.year, g.conto, g.sotto, m.value(0).toDouble(), Posting::sideOf(m.value(1).toString()));
    db.exec(QStringLiteral("DELETE") + where, params);
}

}  // namespace

void AnnullaGenerazioneSaldi(Database &db, const Scope &scope)
{
    const QString owner = scope.supercondominium ? scope.codsup : scope.codcon;
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const Generated generated[] = {
        {scope.linkedYear, QStringLiteral("ZZ"), QStringLiteral("998"), true},
        {scope.linkedYear, QStringLiteral("ZZ"), QStringLiteral("997"), false},
        {scope.year, QStringLiteral("ZY"), QStringLiteral("000"), false},
        {scope.year, QStringLiteral("ZZ"), QStringLiteral("000"), false},
    };
    // Without a linked year the first two entries carry an empty year and are skipped.
    for (const Generated &g : generated)
        if (!g.year.isEmpty())
            removeMovements(db, scope, g);

    // The chart row goes only after the loop has dealt with the movements booked on ZZ/000.
    db.exec(scope.supercondominium
                ? QStringLiteral("DELETE FROM ANCONS WHERE ACN_CONTO = 'ZZ' AND ACN_SOTTO = '000' AND ACN_CODSUP = ? "
                                 "AND ACN_CODGES = ?")
                : QStringLiteral("DELETE FROM ANCONS WHERE ACN_CONTO = 'ZZ' AND ACN_SOTTO = '000' AND ACN_CODCON = ? "
                                 "AND ACN_CODGES = ?"),
            {owner, scope.year});
    // A filled ARI_IMPORIG marks a request that was cut: one standing at 80 with 100 kept there
    // returns to 100. SQL reads the old row for both assignments, so clearing the column does not
    // disturb the copy, and the NULL keeps a second run from touching the request again.
    if (!scope.linkedYear.isEmpty())
        db.exec(scope.supercondominium
                    ? QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ARI_IMPORIG, ARI_IMPORIG = NULL "
                                     "WHERE ARI_IMPORIG IS NOT NULL AND ARI_CODGES = ? AND ARI_CODSUP = ?")
                    : QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ARI_IMPORIG, ARI_IMPORIG = NULL "
                                     "WHERE ARI_IMPORIG IS NOT NULL AND ARI_CODGES = ? AND ARI_CODCON = ?"),
                {scope.linkedYear, owner});
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_XREC = 0 WHERE AGE_CODGES = ?"), {scope.year});
    t.commit();
}

}  // namespace Reopening
