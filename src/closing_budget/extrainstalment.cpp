/*
 * Reads instalment causes from ANCAUS and copies their requests within ANRICH. A caller resolves
 * the two chosen codes with cause(), passes both through check and hasRequests, and then calls
 * copy, which repeats neither test.
 */
#include "extrainstalment.h"

#include "shell/funzioni.h"

#include <QVariantList>

#include <vector>

using platform::Database;

namespace ExtraInstalment {

Choices causes(Database &db, bool super, const QString &code)
{
    Choices out;
    // The empty ACA_CODCON keeps out causes that carry a condominium code beside the
    // supercondominium's. The rowid settles the order of causes with equal due dates.
    auto q = db.query(super ? QStringLiteral("select ACA_DESCR, ACA_CODCAU from ANCAUS where ACA_CODSUP = ?"
                                             " and ACA_CODCON = '' order by ACA_DTSCAD desc, rowid")
                            : QStringLiteral("select ACA_DESCR, ACA_CODCAU from ANCAUS where ACA_CODCON = ?"
                                             " order by ACA_DTSCAD desc, rowid"),
                      {code});
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

Cause cause(Database &db, const QString &codcau)
{
    auto q = db.query(QStringLiteral("select ACA_CODGES, ACA_DTSCAD from ANCAUS where ACA_CODCAU = ?"), {codcau});
    if (!q.next())
        throw platform::DbError(platform::DbError::Kind::NotFound,
                                QStringLiteral("Rata %1 non presente").arg(codcau));
    return {codcau, q.text(0), q.value(1).toDate()};
}

std::optional<Refusal> check(const Copy &copy)
{
    if (copy.from.codcau == copy.to.codcau)
        return Refusal{QStringLiteral("La nuova rata deve essere diversa dalla rata da copiare!")};
    if (!copy.to.dtscad.isValid())
        return Refusal{QStringLiteral("La nuova rata non ha una data di scadenza valida!")};
    return std::nullopt;
}

// Tests the same pair of year and cause that copy deletes by, so a true answer means copy will
// remove rows.
bool hasRequests(Database &db, const Cause &to)
{
    return db.scalar(QStringLiteral("select count(*) from ANRICH where ARI_CODGES = ? and ARI_CODCAU = ?"),
                     {to.codges, to.codcau})
               .toLongLong()
           > 0;
}

int copy(Database &db, const Copy &copy)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("delete from ANRICH where ARI_CODGES = ? and ARI_CODCAU = ?"),
            {copy.to.codges, copy.to.codcau});
    // The source is read whole before the first insert into the same table, so new rows cannot
    // join the loop. A missing amount counts as 0.
    std::vector<QVariantList> source = db.rows(QStringLiteral("select ARI_CODINT, ARI_CODPER, ifnull(ARI_IMPORTO, 0)"
                                                              " from ANRICH where ARI_CODGES = ? and ARI_CODCAU = ?"
                                                              " order by rowid"),
                                               {copy.from.codges, copy.from.codcau});
    // One owner code is filled and the other is an empty string that is not a null QString.
    for (const QVariantList &r : source)
        db.exec(QStringLiteral("insert into ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU,"
                               " ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {copy.super ? copy.codsup : QString(QLatin1String("")),
                 copy.super ? QString(QLatin1String("")) : copy.codcon, copy.to.codges, r.at(0), copy.to.codcau,
                 r.at(1), Arrotonda(r.at(2).toDouble(), 2), copy.to.dtscad});
    tx.commit();
    // A source without requests gives 0, with the deletion already committed.
    return static_cast<int>(source.size());
}

}  // namespace ExtraInstalment
