#include "adjustment.h"

#include "shell/funzioni.h"

namespace Adjustment {

namespace {

QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace

AdjustmentCausal::Owner ownerOf(const FinalScope::Choice &c)
{
    return {orEmpty(c.codsup), orEmpty(c.codcon), c.codges, c.supercondominium};
}

Found findCausal(platform::Database &db, const FinalScope::Choice &c)
{
    Found found;
    found.causal = AdjustmentCausal::ofYear(db, ownerOf(c));
    if (found.causal && !found.causal->due.isValid())
        found.refusal = Refusal{QStringLiteral("Inserire data scadenza causale di conguaglio!"), platform::Icon::Critical};
    return found;
}

void writeBalances(platform::Database &db, const FinalScope::Choice &c, const std::vector<FinalScope::Unit> &units,
                   const FinalAllocation::Table &table, const QString &codcau, const QDate &due, Target target)
{
    const QString name = target == Target::Generation ? QStringLiteral("TMPCONS") : QStringLiteral("TMPKONS");
    const FinalAllocation::Row &last = table.last();
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    // By unit, not by staircase or condominium: a run of a whole supercondominium and one of its
    // condominiums would otherwise each keep a row for the same unit, and the step that consumes the
    // table would take both.
    for (const FinalScope::Unit &u : units)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE TTP_CODGES = ? AND TTP_CODINT = ?").arg(name), {c.codges, u.codint});
    for (size_t i = 0; i < units.size(); ++i) {
        const FinalScope::Unit &u = units[i];
        db.exec(QStringLiteral("INSERT INTO %1 (TTP_CODSUP, TTP_CODCON, TTP_CODSCA, TTP_CODGES, TTP_CODINT, "
                               "TTP_CODPER, TTP_CODCAU, TTP_IMPORTO, TTP_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(name),
                {orEmpty(c.codsup), orEmpty(c.codcon), u.codsca, c.codges, u.codint, u.codper, codcau,
                 Arrotonda(last.shares[i], 2), due});
    }
    transaction.commit();
}

}  // namespace Adjustment
