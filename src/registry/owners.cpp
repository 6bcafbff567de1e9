/*
 * Binds the generic person record to the table ANPERS and its APE_ columns. Reading, name checks,
 * numbering and saving all pass through one shared PersonRecord, which holds the table, the code
 * column, the code width and the field list. Deletion bypasses it and goes to
 * deleteUnlessReferenced with the places where the person's code may still be in use.
 */
#include "owners.h"

#include "forms/deletion.h"
#include "recordstore.h"

namespace {

const QString kTable = QStringLiteral("ANPERS");
const QString kCode = QStringLiteral("APE_CODPER");

// The code column is left out because PersonRecord handles it apart from the other fields. A name
// added here must be a column of ANPERS, since load reads each one by name from the row.
QStringList buildFields()
{
    QStringList f{QStringLiteral("APE_COGNOME"),    QStringLiteral("APE_NOME"),       QStringLiteral("APE_INDIRIZB"),
                  QStringLiteral("APE_INDIRIZA"),   QStringLiteral("APE_INDIRIZA_1"), QStringLiteral("APE_INDIRIZA_2"),
                  QStringLiteral("APE_CAP"),        QStringLiteral("APE_CITTA"),      QStringLiteral("APE_PROV"),
                  QStringLiteral("APE_TITOLO"),     QStringLiteral("APE_NAZIONE")};
    // Number and label are paired by index: APE_DT3 is the label of APE_TEL3.
    for (int i = 1; i <= 10; ++i)
        f << QStringLiteral("APE_TEL%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        f << QStringLiteral("APE_DT%1").arg(i);
    f << QStringLiteral("APE_CODFISC") << QStringLiteral("APE_NATOA") << QStringLiteral("APE_NATOPR")
      << QStringLiteral("APE_NATOIL") << QStringLiteral("APE_SESSO") << QStringLiteral("APE_NOTE")
      << QStringLiteral("APE_NOMSTA1") << QStringLiteral("APE_NOMSTA2") << QStringLiteral("APE_INDIRIZB2")
      << QStringLiteral("APE_INDIRIZA2") << QStringLiteral("APE_CAP2") << QStringLiteral("APE_CITTA2")
      << QStringLiteral("APE_PROV2") << QStringLiteral("APE_TITOLO2") << QStringLiteral("APE_NAZIONE2")
      << QStringLiteral("APE_NOMRIP");
    return f;
}

// Built at the first call and then shared. It reads kTable and kCode, so that call must not come
// from another file's static initialiser, which could run before they are set.
const PersonRecord &store()
{
    static const PersonRecord r(kTable, QStringLiteral("APE_"), kCode, Owners::kCodeWidth, buildFields());
    return r;
}

}  // namespace

const QStringList &Owners::fields() { return store().fields(); }

QString Owners::nextCode(platform::Database &db) { return store().nextCode(db); }

bool Owners::nameExists(platform::Database &db, const QString &surname, const QString &name)
{
    return store().nameExists(db, surname, name);
}

QVariantMap Owners::load(platform::Database &db, const QString &code)
{
    return store().load(db, code);
}

QString Owners::save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels)
{
    return store().save(db, record, insert, offerPhoneLabels);
}

std::optional<Refusal> Owners::remove(platform::Database &db, const QString &code, bool olmeto)
{
    // Each probe names a table, its column holding the person's code and the text of the refusal.
    // ANDELEGHE is probed only when olmeto is set.
    std::vector<DependentProbe> probes{
        {QStringLiteral("ANPROP"), QStringLiteral("APR_CODPER"),
         QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")}};
    if (olmeto)
        probes.push_back({QStringLiteral("ANDELEGHE"), QStringLiteral("ADE_CODDEL"),
                          QStringLiteral("Sono presenti dati correlati (deleghe), impossibile cancellazione!")});
    return deleteUnlessReferenced(db, kTable, kCode, code, probes);
}

const std::vector<SearchButton> &Owners::searches()
{
    // The name and fiscal-code columns are passed as full names; the prefix serves for the columns
    // personSearches puts together itself.
    static const std::vector<SearchButton> buttons = personSearches(
        QStringLiteral("APE_"),
        {QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME"), QStringLiteral("APE_INDIRIZB"),
         QStringLiteral("APE_NOMSTA2"), QStringLiteral("APE_NOMRIP"), QStringLiteral("APE_INDIRIZB2")},
        {QStringLiteral("APE_CODFISC")});
    return buttons;
}
