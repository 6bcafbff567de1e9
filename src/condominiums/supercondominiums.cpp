/*
 * Reads, numbers, writes and deletes the rows of ANSUPER, together with their account links in
 * ANTIPSUP. fields() is the one column list that load() and save() share, and dependents()
 * supplies the probes for remove(). save() and remove() each work inside one immediate
 * transaction, so a row and its links change together or not at all.
 */
#include "supercondominiums.h"

#include "schema/rowwriter.h"

#include "condominiums.h"

#include "registry/lookupoffers.h"
#include "shell/newcode.h"

namespace {

const QString kTable = QStringLiteral("ANSUPER");
const QString kCode = QStringLiteral("ASU_CODSUP");

QStringList buildFields()
{
    QStringList f{QStringLiteral("ASU_DESCRB"), QStringLiteral("ASU_DESCRB1")};
    for (int i = 1; i <= 3; ++i)
        f << QStringLiteral("ASU_DESCR%1").arg(i);
    f << QStringLiteral("ASU_CAP") << QStringLiteral("ASU_CITTA") << QStringLiteral("ASU_PROV")
      << QStringLiteral("ASU_CODAMM") << QStringLiteral("ASU_PFPG") << QStringLiteral("ASU_CIRDS");
    // Gives nine names, ASU_INTREN1 to ASU_INTREN3 first, then the same three numbers for INTRIP
    // and INTCIR.
    for (const char *heading : {"INTREN", "INTRIP", "INTCIR"})
        for (int i = 1; i <= 3; ++i)
            f << QStringLiteral("ASU_%1%2").arg(QLatin1String(heading)).arg(i);
    f << QStringLiteral("ASU_CODFISC") << QStringLiteral("ASU_NOTE") << QStringLiteral("ASU_CODCOM")
      << QStringLiteral("ASU_TU") << QStringLiteral("ASU_IP") << QStringLiteral("ASU_SEZURB")
      << QStringLiteral("ASU_FOGLIO") << QStringLiteral("ASU_PARTIC1") << QStringLiteral("ASU_PARTIC2");
    return f;
}

}  // namespace

const QStringList &Supercondominiums::fields()
{
    static const QStringList f = buildFields();
    return f;
}

QString Supercondominiums::nextCode(platform::Database &db) { return ::nextCodeWithin(db, kTable, kCode, kCodeWidth, kFull); }

QVariantMap Supercondominiums::load(platform::Database &db, const QString &code)
{
    return rowwriter::load(db, kTable, kCode, code, fields());
}

QString Supercondominiums::save(platform::Database &db, QVariantMap &record, bool insert)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    QString code;
    if (insert) {
        // The code is drawn inside the transaction, so no other workstation can take the same one
        // between this reading and the insert.
        code = nextCode(db);
        db.exec(QStringLiteral("INSERT INTO ANTIPSUP (ATS_TIPMOV, ATS_CODSUP, ATS_PRINCIP) VALUES (?, ?, 1)"),
                {QLatin1String(Condominiums::kCashAccount), code});
    } else {
        // When modifying, the record itself must carry ASU_CODSUP, as it is the only source of the
        // code.
        code = record.value(kCode).toString();
    }
    LookupOffers::offerCity(db, record.value(QStringLiteral("ASU_CITTA")).toString(), QString());
    rowwriter::write(db, kTable, kCode, code, fields(), record, insert);
    tx.commit();
    // Set only after the commit, so a failed insert does not leave the caller's record with a code
    // that was never stored.
    record.insert(kCode, code);
    return code;
}

const std::vector<DependentProbe> &Supercondominiums::dependents()
{
    // Built once, at the first call. Each pair is a table and its column that holds the
    // supercondominium's code, and they all share one refusal text.
    static const std::vector<DependentProbe> probes = [] {
        const char *pairs[][2] = {{"ANCONDO", "ACO_CODSUP"}, {"ANGEST", "AGE_CODSUP"},  {"ANTBMILL", "ATB_CODSUP"},
                                  {"ANPREV", "APV_CODSUP"},  {"ANCONS", "ACN_CODSUP"}, {"ANMOVIME", "AMO_CODSUP"}};
        std::vector<DependentProbe> out;
        for (const auto &p : pairs)
            out.push_back({QLatin1String(p[0]), QLatin1String(p[1]), kRelatedData});
        return out;
    }();
    return probes;
}

std::optional<Refusal> Supercondominiums::remove(platform::Database &db, const QString &code)
{
    // The guard, the links and the row go together: a code freed here may be given again, and the
    // next supercondominium must not find anything of this one under it.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // A refusal returns before the commit, and the links are deleted only after this check has
    // passed, so a supercondominium still in use keeps them.
    if (auto refused = deleteUnlessReferenced(db, kTable, kCode, code, dependents()))
        return refused;
    db.exec(QStringLiteral("DELETE FROM ANTIPSUP WHERE ATS_CODSUP = ?"), {code});
    tx.commit();
    return std::nullopt;
}

QString Supercondominiums::description(platform::Database &db, const QString &codsup)
{
    return db.scalar(QStringLiteral("SELECT ASU_DESCRB FROM ANSUPER WHERE ASU_CODSUP = ?"), {codsup}, QString())
        .toString();
}

Choices Supercondominiums::all(platform::Database &db)
{
    Choices out;
    // The select puts the description before the code because each choice is filled in that order.
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER ORDER BY ASU_DESCRB")))
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}
