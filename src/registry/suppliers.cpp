#include "suppliers.h"

#include "deletion.h"
#include "likesearch.h"
#include "lookupoffers.h"
#include "newcode.h"

#include "schema/structure.h"

#include <QDate>

namespace {

const QString kTable = QStringLiteral("ANFORN");
const QString kCode = QStringLiteral("AFO_CODFOR");

QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << pattern.arg(i);
    return out;
}

QStringList buildFields()
{
    QStringList f{QStringLiteral("AFO_COGNOME"),    QStringLiteral("AFO_NOME"),       QStringLiteral("AFO_INDIRIZB"),
                  QStringLiteral("AFO_INDIRIZA"),   QStringLiteral("AFO_INDIRIZA_1"), QStringLiteral("AFO_INDIRIZA_2"),
                  QStringLiteral("AFO_CAP"),        QStringLiteral("AFO_CITTA"),      QStringLiteral("AFO_PROV"),
                  QStringLiteral("AFO_TITOLO"),     QStringLiteral("AFO_NAZIONE")};
    f << numbered(QStringLiteral("AFO_TEL%1"), 1, 10) << numbered(QStringLiteral("AFO_DT%1"), 1, 10);
    f << QStringLiteral("AFO_CFISC") << QStringLiteral("AFO_NFISC") << QStringLiteral("AFO_PIVA")
      << QStringLiteral("AFO_CODFISC") << QStringLiteral("AFO_CODICE") << QStringLiteral("AFO_NATOA")
      << QStringLiteral("AFO_NATOIL") << QStringLiteral("AFO_NATOPR") << QStringLiteral("AFO_RESITALIA")
      << QStringLiteral("AFO_PROF") << QStringLiteral("AFO_TIPFAT") << QStringLiteral("AFO_ELENCOF")
      << QStringLiteral("AFO_SESSO") << QStringLiteral("AFO_NOTE") << QStringLiteral("AFO_NOMSTA1")
      << QStringLiteral("AFO_NOMSTA2") << QStringLiteral("AFO_INDIRIZB2") << QStringLiteral("AFO_INDIRIZA2")
      << QStringLiteral("AFO_CAP2") << QStringLiteral("AFO_CITTA2") << QStringLiteral("AFO_PROV2")
      << QStringLiteral("AFO_TITOLO2") << QStringLiteral("AFO_NAZIONE2");
    return f;
}

// The value as the column takes it: empty texts as Null, texts cut to the column's width.
QVariant columnValue(const QString &field, const QVariant &value)
{
    if (field == QLatin1String("AFO_NATOIL")) {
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

// The trimmed values joined with one blank; an empty (Null) field adds nothing but its blank.
QString joined(const QStringList &fields)
{
    QStringList parts;
    for (const QString &f : fields)
        parts << QStringLiteral("IFNULL(TRIM(%1), '')").arg(f);
    return parts.join(QStringLiteral(" || ' ' || "));
}

}  // namespace

const QStringList &Suppliers::fields()
{
    static const QStringList f = buildFields();
    return f;
}

QString Suppliers::nextCode(platform::Database &db) { return ::nextCode(db, kTable, kCode, kCodeWidth); }

bool Suppliers::nameExists(platform::Database &db, const QString &surname, const QString &name)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM ANFORN WHERE IFNULL(AFO_COGNOME, '') = ? COLLATE NOCASE "
                                     "AND IFNULL(AFO_NOME, '') = ? COLLATE NOCASE LIMIT 1"),
                      {surname, name})
                .isNull();
}

bool Suppliers::causeExists(platform::Database &db, const QString &cause)
{
    return !db.scalar(QStringLiteral("SELECT TBC_CODICE FROM TBCAUSALI WHERE TBC_CODICE = ?"), {cause}).isNull();
}

QVariantMap Suppliers::load(platform::Database &db, const QString &code)
{
    QVariantMap record;
    platform::Query q = db.query(QStringLiteral("SELECT * FROM ANFORN WHERE AFO_CODFOR = ?"), {code});
    if (!q.next())
        return record;
    record.insert(kCode, q.value(kCode));
    for (const QString &f : fields()) {
        const QVariant v = q.value(f);
        if (f == QLatin1String("AFO_NATOIL"))
            record.insert(f, v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate));
        else
            record.insert(f, v.isNull() ? QString() : v.toString());
    }
    return record;
}

QString Suppliers::save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);

    // The pairs of the first address (its copy on the addresses page holds the same values), the
    // second address and the birth place; then the titles.
    LookupOffers::offerCity(db, text(record, "AFO_CITTA"), text(record, "AFO_PROV"));
    LookupOffers::offerCity(db, text(record, "AFO_CITTA2"), text(record, "AFO_PROV2"));
    LookupOffers::offerCity(db, text(record, "AFO_NATOA"), text(record, "AFO_NATOPR"));
    LookupOffers::offerTitle(db, text(record, "AFO_TITOLO"));
    LookupOffers::offerTitle(db, text(record, "AFO_TITOLO2"));
    if (offerPhoneLabels)
        for (int i = 1; i <= 10; ++i)
            LookupOffers::offerPhoneLabel(db, record.value(QStringLiteral("AFO_DT%1").arg(i)).toString());

    platform::Params values;
    for (const QString &f : fields())
        values << columnValue(f, record.value(f));

    QString code;
    if (insert) {
        // Taken inside the write transaction: two workstations cannot get the same code.
        code = nextCode(db);
        values.prepend(code);
        const QStringList marks(fields().size() + 1, QStringLiteral("?"));
        db.exec(QStringLiteral("INSERT INTO ANFORN (AFO_CODFOR, %1) VALUES (%2)")
                    .arg(fields().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    } else {
        code = record.value(kCode).toString();
        QStringList assignments;
        for (const QString &f : fields())
            assignments << f + QStringLiteral(" = ?");
        values << code;
        db.exec(QStringLiteral("UPDATE ANFORN SET %1 WHERE AFO_CODFOR = ?").arg(assignments.join(QStringLiteral(", "))),
                values);
    }
    tx.commit();
    record.insert(kCode, code);
    return code;
}

QString Suppliers::remove(platform::Database &db, const QString &code)
{
    return deleteUnlessReferenced(db, kTable, kCode, code,
                                  {{QStringLiteral("ANMOVIME"), QStringLiteral("AMO_CODFOR"),
                                    QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")}});
}

QString Suppliers::classCondition(Class c)
{
    switch (c) {
    case Professionals:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'SI'");
    case Companies:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO' "
                              "AND AFO_CODICE = 'W1 - Ritenute 4% codice trib. 1020'");
    case Partnerships:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO' "
                              "AND AFO_CODICE = 'W2 - Ritenute 4% codice trib. 1019'");
    case QuadroAC:
        return QStringLiteral("AFO_TIPFAT = 'NO' AND AFO_ELENCOF = 'SI' AND AFO_PROF = 'NO'");
    case Others:
        return QStringLiteral("AFO_TIPFAT = 'NO' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO'");
    case All:
        break;
    }
    return {};
}

QString Suppliers::orderClause(Order o)
{
    return o == ByQualification ? QStringLiteral("ORDER BY AFO_INDIRIZB, AFO_COGNOME, AFO_NOME")
                                : QStringLiteral("ORDER BY AFO_COGNOME, AFO_NOME");
}

QString Suppliers::recordSource(Class c, Order o)
{
    const QString condition = classCondition(c);
    return QStringLiteral("SELECT * FROM ANFORN ") +
           (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition + QLatin1Char(' ')) +
           orderClause(o);
}

const std::vector<SearchButton> &Suppliers::searches()
{
    static const std::vector<SearchButton> buttons = [] {
        const QStringList person{QStringLiteral("AFO_COGNOME"), QStringLiteral("AFO_NOME")};
        const QStringList names = person + QStringList{QStringLiteral("AFO_INDIRIZB"), QStringLiteral("AFO_NOMSTA2"),
                                                       QStringLiteral("AFO_NFISC"), QStringLiteral("AFO_CFISC"),
                                                       QStringLiteral("AFO_INDIRIZB2")};
        const QStringList addressOut =
            person + QStringList{QStringLiteral("AFO_INDIRIZA"), QStringLiteral("AFO_INDIRIZA2"),
                                 QStringLiteral("AFO_CAP"),      QStringLiteral("AFO_CAP2"),
                                 QStringLiteral("AFO_CITTA"),    QStringLiteral("AFO_CITTA2"),
                                 QStringLiteral("AFO_PROV"),     QStringLiteral("AFO_PROV2")};
        const QStringList phones = numbered(QStringLiteral("AFO_TEL%1"), 1, 6);
        const QStringList mails = numbered(QStringLiteral("AFO_TEL%1"), 7, 10);
        const QStringList fiscal{QStringLiteral("AFO_CODFISC"), QStringLiteral("AFO_PIVA")};
        const QStringList note{QStringLiteral("AFO_NOTE")};
        return std::vector<SearchButton>{
            {QStringLiteral("&Nomi"), QStringLiteral("Ricerca nominativi"), names, names,
             QStringLiteral("Stampa ricerca nominativi")},
            {QStringLiteral("Indirizzi"), QStringLiteral("Ricerca indirizzi"),
             {QStringLiteral("AFO_INDIRIZA"), QStringLiteral("AFO_INDIRIZA2")}, addressOut,
             QStringLiteral("Stampa ricerca indirizzi")},
            {QStringLiteral("CAP"), QStringLiteral("Ricerca CAP"), {QStringLiteral("AFO_CAP"), QStringLiteral("AFO_CAP2")},
             addressOut, QStringLiteral("Stampa ricerca CAP")},
            {QStringLiteral("Città"), QStringLiteral("Ricerca città"),
             {QStringLiteral("AFO_CITTA"), QStringLiteral("AFO_CITTA2")}, addressOut,
             QStringLiteral("Stampa ricerca città")},
            {QStringLiteral("Provincie"), QStringLiteral("Ricerca province"),
             {QStringLiteral("AFO_PROV"), QStringLiteral("AFO_PROV2")}, addressOut,
             QStringLiteral("Stampa ricerca province")},
            {QStringLiteral("Telefoni"), QStringLiteral("Ricerca telefoni"), phones,
             person + phones + numbered(QStringLiteral("AFO_DT%1"), 1, 6), QStringLiteral("Stampa ricerca telefono")},
            {QStringLiteral("Email"), QStringLiteral("Ricerca email"), mails, person + mails,
             QStringLiteral("Stampa ricerca email")},
            {QStringLiteral("Cod. fisc."), QStringLiteral("Ricerca codici fiscali"), fiscal, person + fiscal,
             QStringLiteral("Stampa ricerca codici fiscali")},
            {QStringLiteral("Note"), QStringLiteral("Ricerca note"), note, person + note,
             QStringLiteral("Stampa ricerca codici note")},
        };
    }();
    return buttons;
}

QString Suppliers::searchStatement(int n, Class c, Order o)
{
    const SearchButton &button = searches().at(static_cast<size_t>(n - 1));
    const QString expression = joined(button.group);
    const QString condition = classCondition(c);
    return QStringLiteral("SELECT %1 AS CAMPO, %2 FROM ANFORN WHERE %3 AND %1 LIKE ?%4 %5")
        .arg(expression, button.outputs.join(QStringLiteral(", ")),
             condition.isEmpty() ? QStringLiteral("1=1") : condition, QLatin1String(kLikeEscape), orderClause(o));
}

bool Suppliers::prepareSearch(platform::Database &db, int n, Class c, Order o, const QString &text)
{
    const QString sql = searchStatement(n, c, o);
    const platform::Params params{likeContainsPattern(text)};
    if (!db.query(sql, params).next())
        return false;
    db.removeNamedQuery(QLatin1String(kSearchQuery));
    db.setNamedQuery(QLatin1String(kSearchQuery), sql, params);
    return true;
}

void Suppliers::prepareListPrint(platform::Database &db)
{
    db.removeNamedQuery(QLatin1String(kListQuery));
    db.setNamedQuery(QLatin1String(kListQuery), QStringLiteral("SELECT * FROM ANFORN ORDER BY AFO_COGNOME, AFO_NOME"));
}
