/*
 * Looks up and creates a year's instalment causals in ANCAUS, for a condominium or for a
 * supercondominium itself. The lookups take their condition and parameters from one pair of
 * helpers, which must keep the same order: owner code, then year. Creation stores empty text where
 * the lookups expect it, so a new causal is found again by the same owner.
 */
#include "causal.h"

#include "shell/newcode.h"

using platform::Database;

namespace AdjustmentCausal {

namespace {

// A null string may be bound as SQL NULL, which no "=" matches; empty text compares normally.
QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

QString ownerWhere(const Owner &o)
{
    // A supercondominium's own causals have an empty or NULL ACA_CODCON; rows that also name a
    // condominium are left out.
    return o.supercondominium ? QStringLiteral("ACA_CODSUP = ? AND IFNULL(ACA_CODCON, '') = '' AND ACA_CODGES = ?")
                              : QStringLiteral("ACA_CODCON = ? AND ACA_CODGES = ?");
}

platform::Params ownerParams(const Owner &o)
{
    return {orEmpty(o.supercondominium ? o.codsup : o.codcon), orEmpty(o.codges)};
}

}  // namespace

std::optional<Causal> ofYear(Database &db, const Owner &owner)
{
    // Codes are compared as numbers: a wider code would sort first as text.
    platform::Query q = db.query(QStringLiteral("SELECT ACA_CODCAU, ACA_DTSCAD FROM ANCAUS WHERE ") + ownerWhere(owner)
                                     + QStringLiteral(" AND ACA_PERS = 'C' ORDER BY CAST(ACA_CODCAU AS INTEGER), ACA_CODCAU"),
                                 ownerParams(owner));
    if (!q.next())
        return std::nullopt;
    Causal c;
    c.code = q.text(0);
    // Only the first ten characters are parsed, so "2024-03-31T00:00:00" gives 31 March 2024. A
    // NULL or unreadable date leaves the due date null.
    if (!q.value(1).isNull())
        c.due = QDate::fromString(q.text(1).left(10), Qt::ISODate);
    return c;
}

QString codeOfYear(Database &db, bool supercondominium, const QString &ownerCode, const QString &year)
{
    Owner owner;
    owner.supercondominium = supercondominium;
    (supercondominium ? owner.codsup : owner.codcon) = ownerCode;
    owner.codges = year;
    const auto causal = ofYear(db, owner);
    return causal ? causal->code : QStringLiteral("");
}

bool yearHasCausals(Database &db, const Owner &owner)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCAUS WHERE ") + ownerWhere(owner), ownerParams(owner), 0)
               .toLongLong()
        > 0;
}

QString nextCode(Database &db) { return ::nextCode(db, QStringLiteral("ANCAUS"), QStringLiteral("ACA_CODCAU"), 6); }

QString create(Database &db, const Owner &owner, const QString &descr, const QDate &due)
{
    // A supercondominium's causal drops any condominium code the owner carries, otherwise
    // ownerWhere would not find it.
    const QString codcon = owner.supercondominium ? QStringLiteral("") : orEmpty(owner.codcon);
    const QString codsup = orEmpty(owner.codsup);
    // The write lock is taken before the next code is read, so two sessions cannot pick the same
    // one.
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    const QString code = nextCode(db);
    db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR, ACA_DTSCAD, "
                           "ACA_CODCAU1, ACA_PERS) VALUES (?, ?, ?, ?, ?, ?, '998', 'C')"),
            {code, codsup, codcon, owner.codges, orEmpty(descr), due});
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_DESCR, ACN_CONTO, ACN_SOTTO, "
                           "ACN_DAAV) VALUES (?, ?, ?, ?, 'ZZ', '998', 'A')"),
            {codsup, codcon, owner.codges, orEmpty(descr)});
    transaction.commit();
    return code;
}

}  // namespace AdjustmentCausal
