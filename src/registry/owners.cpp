#include "owners.h"

#include "deletion.h"
#include "lookupoffers.h"
#include "newcode.h"

#include "schema/structure.h"

#include <QDate>

namespace {

const QString kTable = QStringLiteral("ANPERS");
const QString kCode = QStringLiteral("APE_CODPER");

QStringList buildFields()
{
    QStringList f{QStringLiteral("APE_COGNOME"),    QStringLiteral("APE_NOME"),       QStringLiteral("APE_INDIRIZB"),
                  QStringLiteral("APE_INDIRIZA"),   QStringLiteral("APE_INDIRIZA_1"), QStringLiteral("APE_INDIRIZA_2"),
                  QStringLiteral("APE_CAP"),        QStringLiteral("APE_CITTA"),      QStringLiteral("APE_PROV"),
                  QStringLiteral("APE_TITOLO"),     QStringLiteral("APE_NAZIONE")};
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

// The value as the column takes it: empty texts as Null, texts cut to the column's width.
QVariant columnValue(const QString &field, const QVariant &value)
{
    if (field == QLatin1String("APE_NATOIL")) {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    QString text = value.toString();
    if (text.isEmpty())
        return {};
    if (const schema::Table *t = schema::table(kTable))
        if (const schema::Column *c = t->column(field); c && c->type == schema::ColType::Text && c->width > 0)
            text = text.left(c->width);
    return text;
}

QString text(const QVariantMap &record, const char *field) { return record.value(QLatin1String(field)).toString(); }

}  // namespace

const QStringList &Owners::fields()
{
    static const QStringList f = buildFields();
    return f;
}

QString Owners::nextCode(platform::Database &db) { return ::nextCode(db, kTable, kCode, kCodeWidth); }

bool Owners::nameExists(platform::Database &db, const QString &surname, const QString &name)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM ANPERS WHERE IFNULL(APE_COGNOME, '') = ? COLLATE NOCASE "
                                     "AND IFNULL(APE_NOME, '') = ? COLLATE NOCASE LIMIT 1"),
                      {surname, name})
                .isNull();
}

QVariantMap Owners::load(platform::Database &db, const QString &code)
{
    QVariantMap record;
    platform::Query q = db.query(QStringLiteral("SELECT * FROM ANPERS WHERE APE_CODPER = ?"), {code});
    if (!q.next())
        return record;
    record.insert(kCode, q.value(kCode));
    for (const QString &f : fields()) {
        const QVariant v = q.value(f);
        if (f == QLatin1String("APE_NATOIL"))
            record.insert(f, v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate));
        else
            record.insert(f, v.isNull() ? QString() : v.toString());
    }
    return record;
}

QString Owners::save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);

    // The city and province pairs (base address, second address, birth place) and the titles; the
    // copies of the base address shown on the addresses page hold the same values.
    LookupOffers::offerCity(db, text(record, "APE_CITTA"), text(record, "APE_PROV"));
    LookupOffers::offerCity(db, text(record, "APE_CITTA2"), text(record, "APE_PROV2"));
    LookupOffers::offerCity(db, text(record, "APE_NATOA"), text(record, "APE_NATOPR"));
    LookupOffers::offerTitle(db, text(record, "APE_TITOLO"));
    LookupOffers::offerTitle(db, text(record, "APE_TITOLO2"));
    if (offerPhoneLabels)
        for (int i = 1; i <= 10; ++i)
            LookupOffers::offerPhoneLabel(db, record.value(QStringLiteral("APE_DT%1").arg(i)).toString());

    platform::Params values;
    for (const QString &f : fields())
        values << columnValue(f, record.value(f));

    QString code;
    if (insert) {
        // Taken inside the write transaction: two workstations cannot get the same code.
        code = nextCode(db);
        QStringList placeholders;
        for (int i = 0; i <= fields().size(); ++i)
            placeholders << QStringLiteral("?");
        values.prepend(code);
        db.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, %1) VALUES (%2)")
                    .arg(fields().join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                values);
    } else {
        code = record.value(kCode).toString();
        QStringList assignments;
        for (const QString &f : fields())
            assignments << f + QStringLiteral(" = ?");
        values << code;
        db.exec(QStringLiteral("UPDATE ANPERS SET %1 WHERE APE_CODPER = ?").arg(assignments.join(QStringLiteral(", "))),
                values);
    }
    tx.commit();
    record.insert(kCode, code);
    return code;
}

QString Owners::remove(platform::Database &db, const QString &code, bool olmeto)
{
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
    static const std::vector<SearchButton> buttons = [] {
        const QStringList addressOut{QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME"),
                                     QStringLiteral("APE_INDIRIZA"), QStringLiteral("APE_INDIRIZA2"),
                                     QStringLiteral("APE_CAP"),     QStringLiteral("APE_CAP2"),
                                     QStringLiteral("APE_CITTA"),   QStringLiteral("APE_CITTA2"),
                                     QStringLiteral("APE_PROV"),    QStringLiteral("APE_PROV2")};
        const QStringList names{QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME"),
                                QStringLiteral("APE_INDIRIZB"), QStringLiteral("APE_NOMSTA2"),
                                QStringLiteral("APE_NOMRIP"),  QStringLiteral("APE_INDIRIZB2")};
        QStringList phones, phoneOut{QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME")};
        for (int i = 1; i <= 6; ++i)
            phones << QStringLiteral("APE_TEL%1").arg(i);
        phoneOut << phones;
        for (int i = 1; i <= 6; ++i)
            phoneOut << QStringLiteral("APE_DT%1").arg(i);
        QStringList mails;
        for (int i = 7; i <= 10; ++i)
            mails << QStringLiteral("APE_TEL%1").arg(i);
        const QStringList person{QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME")};
        return std::vector<SearchButton>{
            {QStringLiteral("&Nomi"), QStringLiteral("Ricerca nominativi"), names, names,
             QStringLiteral("Stampa ricerca nominativi")},
            {QStringLiteral("Indirizzi"), QStringLiteral("Ricerca indirizzi"),
             {QStringLiteral("APE_INDIRIZA"), QStringLiteral("APE_INDIRIZA2")}, addressOut,
             QStringLiteral("Stampa ricerca indirizzi")},
            {QStringLiteral("CAP"), QStringLiteral("Ricerca CAP"), {QStringLiteral("APE_CAP"), QStringLiteral("APE_CAP2")},
             addressOut, QStringLiteral("Stampa ricerca CAP")},
            {QStringLiteral("Città"), QStringLiteral("Ricerca città"),
             {QStringLiteral("APE_CITTA"), QStringLiteral("APE_CITTA2")}, addressOut,
             QStringLiteral("Stampa ricerca città")},
            {QStringLiteral("Provincie"), QStringLiteral("Ricerca province"),
             {QStringLiteral("APE_PROV"), QStringLiteral("APE_PROV2")}, addressOut,
             QStringLiteral("Stampa ricerca province")},
            {QStringLiteral("Telefoni"), QStringLiteral("Ricerca telefoni"), phones, phoneOut,
             QStringLiteral("Stampa ricerca telefono")},
            {QStringLiteral("Email"), QStringLiteral("Ricerca email"), mails, person + mails,
             QStringLiteral("Stampa ricerca email")},
            {QStringLiteral("Cod. fisc."), QStringLiteral("Ricerca codici fiscali"), {QStringLiteral("APE_CODFISC")},
             person + QStringList{QStringLiteral("APE_CODFISC")}, QStringLiteral("Stampa ricerca codici fiscali")},
            {QStringLiteral("Note"), QStringLiteral("Ricerca note"), {QStringLiteral("APE_NOTE")},
             person + QStringList{QStringLiteral("APE_NOTE")}, QStringLiteral("Stampa ricerca codici note")},
        };
    }();
    return buttons;
}
