/*
 * Reads and writes the condominium rows of ANCONDO and answers the lookups that other windows make
 * on condominiums and staircases. fields() is the one list of columns that load() and save() both
 * hand to rowwriter, so a column missing there is neither read nor written by them. save() also
 * creates the rows a new condominium needs in ANTIPCON and ANSCALE, and remove() consults
 * dependents() before deleting. The functions keep no state apart from the two static lists, built
 * on first use.
 */
#include "condominiums.h"

#include "schema/rowwriter.h"


#include "registry/lookupoffers.h"
#include "shell/newcode.h"

namespace {

const QString kTable = QStringLiteral("ANCONDO");
const QString kCode = QStringLiteral("ACO_CODCON");

// Composes the numbered names in loops: the first gives ACO_DESCR1 to ACO_DESCR3, the nested one
// gives nine names, from ACO_INTREN1 to ACO_INTCIR3. ACO_DESCRB1 is a separate column and is
// listed by hand.
QStringList buildFields()
{
    QStringList f{QStringLiteral("ACO_CODSUP"), QStringLiteral("ACO_DESCRB"), QStringLiteral("ACO_DESCRB1")};
    for (int i = 1; i <= 3; ++i)
        f << QStringLiteral("ACO_DESCR%1").arg(i);
    f << QStringLiteral("ACO_CAP") << QStringLiteral("ACO_CITTA") << QStringLiteral("ACO_PROV");
    for (const char *heading : {"INTREN", "INTRIP", "INTCIR"})
        for (int i = 1; i <= 3; ++i)
            f << QStringLiteral("ACO_%1%2").arg(QLatin1String(heading)).arg(i);
    f << QStringLiteral("ACO_CIRDS") << QStringLiteral("ACO_CODAMM") << QStringLiteral("ACO_PFPG")
      << QStringLiteral("ACO_CODFISC") << QStringLiteral("ACO_DESCRDF") << QStringLiteral("ACO_CAPDF")
      << QStringLiteral("ACO_CITTADF") << QStringLiteral("ACO_PROVDF") << QStringLiteral("ACO_CODCOM")
      << QStringLiteral("ACO_TU") << QStringLiteral("ACO_IP") << QStringLiteral("ACO_SEZURB")
      << QStringLiteral("ACO_FOGLIO") << QStringLiteral("ACO_PARTIC1") << QStringLiteral("ACO_PARTIC2")
      << QStringLiteral("ACO_SUBALT") << QStringLiteral("ACO_NOTE");
    return f;
}

}  // namespace

const QStringList &Condominiums::fields()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList f = buildFields();
    return f;
}

QString Condominiums::nextCode(platform::Database &db) { return ::nextCodeWithin(db, kTable, kCode, kCodeWidth, kFull); }

QString Condominiums::nextStaircaseCode(platform::Database &db)
{
    // The leading :: is needed: inside this namespace a plain nextCode would find
    // Condominiums::nextCode, which takes only the database.
    return ::nextCode(db, QStringLiteral("ANSCALE"), QStringLiteral("ASC_CODSCA"), kStaircaseCodeWidth);
}

QVariantMap Condominiums::load(platform::Database &db, const QString &code)
{
    return rowwriter::load(db, kTable, kCode, code, fields());
}

QString Condominiums::save(platform::Database &db, QVariantMap &record, bool insert)
{
    // The immediate mode takes the write lock at the start, before the next code is read, so the
    // code cannot be overtaken between reading and inserting.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // The city joins the list without its province.
    LookupOffers::offerCity(db, record.value(QStringLiteral("ACO_CITTA")).toString(), QString());

    QString code;
    if (insert) {
        // Taken inside the write transaction: two workstations cannot form the same code.
        code = nextCode(db);
        // ATC_PRINCIP is written as 1 here because AccountLinks::add() does not set that flag.
        db.exec(QStringLiteral("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON, ATC_PRINCIP) VALUES (?, ?, 1)"),
                {QLatin1String(kCashAccount), code});
    } else {
        // When modifying, the record must already carry ACO_CODCON; fields() does not include it,
        // and it decides which row is written.
        code = record.value(kCode).toString();
    }
    rowwriter::write(db, kTable, kCode, code, fields(), record, insert);
    if (insert)
        db.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, ?, '*')"),
                {nextStaircaseCode(db), code});
    tx.commit();
    // Reached only after the commit. If an earlier step throws, this assignment of the new code to
    // the caller's record does not take place.
    record.insert(kCode, code);
    return code;
}

const std::vector<DependentProbe> &Condominiums::dependents()
{
    static const std::vector<DependentProbe> probes = [] {
        // Each pair is a table and its column holding the condominium code. save() gives every new
        // condominium a row in ANSCALE and one in ANTIPCON, so those two already hold back the
        // deletion of a condominium with no other data. A new table that refers to condominiums
        // must be added here, or its rows will not prevent the deletion.
        const char *pairs[][2] = {{"ANSCALE", "ASC_CODCON"}, {"ANINTER", "AIN_CODCON"},  {"ANPROP", "APR_CODCON"},
                                  {"ANMILL", "AMI_CODCON"},  {"ANTBMILL", "ATB_CODCON"}, {"ANTIPCON", "ATC_CODCON"},
                                  {"ANGEST", "AGE_CODCON"},  {"ANCAUS", "ACA_CODCON"},   {"ANMOVIME", "AMO_CODCON"},
                                  {"ANSPERS", "ASS_CODCON"}, {"ANPREV", "APV_CODCON"},   {"ANCONS", "ACN_CODCON"},
                                  {"ANTESTI", "ATA_CODCON"}, {"ANPAGAM", "APA_CODCON"},  {"ANRICH", "ARI_CODCON"}};
        std::vector<DependentProbe> out;
        // All the probes share one refusal text, so the user is not told which table stopped the
        // deletion.
        for (const auto &p : pairs)
            out.push_back({QLatin1String(p[0]), QLatin1String(p[1]), kRelatedData});
        return out;
    }();
    return probes;
}

std::optional<Refusal> Condominiums::remove(platform::Database &db, const QString &code)
{
    return deleteUnlessReferenced(db, kTable, kCode, code, dependents());
}

QString Condominiums::description(platform::Database &db, const QString &codcon)
{
    return db.scalar(QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?"), {codcon}, QString())
        .toString();
}

Choices Condominiums::all(platform::Database &db)
{
    Choices out;
    // The selected columns are in the order of the pair, description first and code second;
    // swapping them would exchange the shown text and the code.
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB")))
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QString Condominiums::supercondominiumOf(platform::Database &db, const QString &codcon)
{
    // A condominium outside any supercondominium gives the empty code, never Null, to the rows written.
    const QString code =
        db.scalar(QStringLiteral("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_CODCON = ?"), {codcon}, QString()).toString();
    return code.isNull() ? QStringLiteral("") : code;
}

Choices Condominiums::staircases(platform::Database &db, const QString &codcon, bool byDescription)
{
    // A column name cannot be a bound parameter, so it is joined to the statement as text. It can
    // only be one of these two literals; the condominium code is still bound.
    const QString order = byDescription ? QStringLiteral("ASC_DESCR") : QStringLiteral("ASC_CODSCA");
    Choices out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? ORDER BY ") + order, {codcon}))
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}
