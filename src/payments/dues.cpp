#include "dues.h"

#include "matching.h"

#include "forms/printstep.h"
#include "platform/database.h"
#include "shell/money.h"

#include <algorithm>

namespace {

// Owners with requests in the scope, in the order of the result. A supercondominium's requests are
// told apart from its condominiums' by the matching (their condominium is empty), below.
const QString kDueOwnersOfCondominium = QStringLiteral(
    "SELECT APE_CODPER, APE_NOMSTA1, APE_TITOLO, APE_INDIRIZA, APE_INDIRIZB, APE_CAP, APE_CITTA, APE_PROV,"
    " APE_NAZIONE FROM ANPERS WHERE APE_CODPER IN (SELECT ARI_CODPER FROM ANRICH WHERE ARI_CODCON = ?)"
    " ORDER BY APE_NOMSTA1 COLLATE NAMES, APE_CODPER");
const QString kDueOwnersOfSupercondominium = QStringLiteral(
    "SELECT APE_CODPER, APE_NOMSTA1, APE_TITOLO, APE_INDIRIZA, APE_INDIRIZB, APE_CAP, APE_CITTA, APE_PROV,"
    " APE_NAZIONE FROM ANPERS WHERE APE_CODPER IN (SELECT ARI_CODPER FROM ANRICH WHERE ARI_CODSUP = ?)"
    " ORDER BY APE_NOMSTA1 COLLATE NAMES, APE_CODPER");

bool inScope(const Matching::Request &r, const SlipChoice &choice)
{
    if (choice.super)
        return r.codsup == choice.code && r.codcon.isEmpty();
    return r.codcon == choice.code;
}

bool dueBefore(const QDate &a, const QDate &b)
{
    if (a.isNull() || b.isNull())
        return !a.isNull() && b.isNull();  // none last
    return a < b;
}

// The owner's requests in scope summed per description and due date; rows within two cents of zero
// are dropped.
std::vector<Dues::RigaDovuto> rowsOf(const std::vector<Matching::Request> &requests, const SlipChoice &choice)
{
    std::vector<Dues::RigaDovuto> rows;
    for (const Matching::Request &r : requests) {
        if (!inScope(r, choice))
            continue;
        auto same = std::find_if(rows.begin(), rows.end(), [&](const Dues::RigaDovuto &row) {
            return row.due == r.due && platform::foldCase(row.descr) == platform::foldCase(r.descr);
        });
        if (same == rows.end()) {
            rows.push_back({r.descr, r.due, r.owed, 1});
        } else {
            same->amount += r.owed;
            ++same->count;
        }
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const Dues::RigaDovuto &row) { return Matching::settled(row.amount); }),
               rows.end());
    std::stable_sort(rows.begin(), rows.end(), [](const Dues::RigaDovuto &a, const Dues::RigaDovuto &b) {
        if (a.due != b.due)
            return dueBefore(a.due, b.due);
        if (a.count != b.count)
            return a.count < b.count;
        return a.descr < b.descr;
    });
    return rows;
}

bool qualifies(const Dues::DovutoProprietario &owner, const SlipChoice &choice)
{
    return money::compare(owner.total, 0.0) > 0 && money::compare(owner.total, choice.minimum) >= 0
           && choice.ownerInRange(owner.name);
}

}  // namespace

namespace Dues {

Result RaccogliDovuti(platform::Database &db, const SlipChoice &choice)
{
    Result result;
    Matching::Scope scope;
    scope.from = choice.from;
    scope.to = choice.to;
    scope.openOnly = false;  // a settled request may still net an open one of its row
    std::vector<QVariantList> owners;
    {
        // Thousands of owners sorted by name before the first: under long work that runs aside.
        platform::Query q = db.query(choice.super ? kDueOwnersOfSupercondominium : kDueOwnersOfCondominium, {choice.code});
        q.setSortsFirst();
        while (q.next())
            owners.push_back(q.row());
    }
    // Each owner's requests of the scope alone: the rows keep to it (inScope) all the same.
    Matching::Chain chain;
    (choice.super ? chain.codsup : chain.codcon) = choice.code;
    // Some milliseconds an owner: a condominium of thousands is counted owner by owner, and may be stopped.
    PrintCount count(qint64(owners.size()));
    for (size_t i = 0; i < owners.size(); ++i) {
        count.step(qint64(i));
        const QVariantList &o = owners[i];
        const QString code = o[0].toString();
        chain.owner = code;
        Matching::fill(db, chain);
        DovutoProprietario owner;
        owner.rows = rowsOf(Matching::requests(db, scope), choice);
        if (owner.rows.empty())
            continue;
        result.anyRow = true;
        owner.code = code;
        owner.name = o[1].toString();
        owner.title = o[2].toString();
        owner.addressA = o[3].toString();
        owner.addressB = o[4].toString();
        owner.postcode = o[5].toString();
        owner.city = o[6].toString();
        owner.province = o[7].toString();
        owner.nation = o[8].toString();
        for (const RigaDovuto &row : owner.rows)
            owner.total += row.amount;
        if (qualifies(owner, choice))
            result.owners.push_back(std::move(owner));
    }
    count.finish();
    return result;
}

void empty(platform::Database &db) { Matching::clear(db); }

Choices ownerNames(platform::Database &db, bool super, const QString &code)
{
    const QString sql = super ? QStringLiteral("SELECT APE_NOMSTA1, APE_CODPER FROM ANPERS JOIN ANPROP"
                                               " ON ANPERS.APE_CODPER = ANPROP.APR_CODPER WHERE ANPROP.APR_CODSUP = ?"
                                               " GROUP BY APE_NOMSTA1, APE_CODPER ORDER BY APE_NOMSTA1 COLLATE NAMES")
                              : QStringLiteral("SELECT APE_NOMSTA1, APE_CODPER FROM ANPERS JOIN ANPROP"
                                               " ON ANPERS.APE_CODPER = ANPROP.APR_CODPER WHERE ANPROP.APR_CODCON = ?"
                                               " GROUP BY APE_NOMSTA1, APE_CODPER ORDER BY APE_NOMSTA1 COLLATE NAMES");
    return choicesFrom(db, sql, {code});
}

Choices accountsOf(platform::Database &db, bool super, const QString &code)
{
    const QString sql = super ? QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPSUP"
                                               " ON ANTIPMOV.ATI_TIPMOV = ANTIPSUP.ATS_TIPMOV WHERE ATS_CODSUP = ?")
                              : QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPCON"
                                               " ON ANTIPMOV.ATI_TIPMOV = ANTIPCON.ATC_TIPMOV WHERE ATC_CODCON = ?");
    Choices out;
    for (const QVariantList &row : db.rows(sql, {code}))
        out.push_back({row[0].toString(), row[1].toString()});
    return out;
}

}  // namespace Dues
