/*
 * Reads and writes one person's row for whichever table, prefix and field list it was built with,
 * and lays out the nine searches for such a table. Loading turns the row into a map without Nulls
 * in its texts; saving takes the map back, offers its cities, titles and labels to the lookup
 * tables, settles the code and writes the row, all inside one transaction. The searches are
 * independent of the record and need only the prefix and two column lists.
 */
#include "recordstore.h"

#include "lookupoffers.h"
#include "searchprint.h"

#include "schema/rowwriter.h"
#include "shell/newcode.h"

#include <QDate>

#include <utility>

// birthDate_ is put together by field() from the member prefix_, not from the parameter, which has
// been moved from by then. Members are initialised in the order the class declares them, so
// prefix_ must stay declared before birthDate_.
PersonRecord::PersonRecord(QString table, QString prefix, QString codeField, int codeWidth, QStringList fields)
    : table_(std::move(table)), prefix_(std::move(prefix)), codeField_(std::move(codeField)), codeWidth_(codeWidth),
      fields_(std::move(fields)), birthDate_(field("NATOIL"))
{
}

// The leading :: is needed: inside the class the plain name means this method and hides the free
// function.
QString PersonRecord::nextCode(platform::Database &db) const { return ::nextCode(db, table_, codeField_, codeWidth_); }

bool PersonRecord::nameExists(platform::Database &db, const QString &surname, const QString &name) const
{
    // IFNULL lets a row with no first name match an empty one. NOCASE in SQLite folds only the
    // letters A to Z, so "ROSSI" matches "Rossi" but "NICOLÒ" does not match "Nicolò". A null
    // scalar means that no row was found.
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IFNULL(%2, '') = ? COLLATE NOCASE "
                                     "AND IFNULL(%3, '') = ? COLLATE NOCASE LIMIT 1")
                          .arg(table_, field("COGNOME"), field("NOME")),
                      {surname, name})
                .isNull();
}

QVariantMap PersonRecord::load(platform::Database &db, const QString &code) const
{
    QVariantMap record;
    platform::Query q = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table_, codeField_), {code});
    if (!q.next())
        return record;
    // SELECT * may bring more columns than are wanted; only the code and the listed fields enter
    // the map.
    record.insert(codeField_, q.value(codeField_));
    for (const QString &f : fields_) {
        const QVariant v = q.value(f);
        // The first ten characters are the date, so "1970-05-12 00:00:00" gives 12 May 1970. Null,
        // or a text that is no ISO date, gives a null QDate.
        if (f == birthDate_)
            record.insert(f, v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate));
        else
            record.insert(f, v.isNull() ? QString() : v.toString());
    }
    return record;
}

QString PersonRecord::save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels) const
{
    // Immediate asks for SQLite's write lock at the start instead of at the first write; the
    // reading of the highest code further down relies on it.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);

    // The pairs of the first address (its copies on the addresses page hold the same values), the
    // second address and the birth place; then the titles.
    auto text = [&](const char *suffix) { return record.value(field(suffix)).toString(); };
    LookupOffers::offerCity(db, text("CITTA"), text("PROV"));
    LookupOffers::offerCity(db, text("CITTA2"), text("PROV2"));
    LookupOffers::offerCity(db, text("NATOA"), text("NATOPR"));
    LookupOffers::offerTitle(db, text("TITOLO"));
    LookupOffers::offerTitle(db, text("TITOLO2"));
    if (offerPhoneLabels)
        for (int i = 1; i <= 10; ++i)
            LookupOffers::offerPhoneLabel(db, record.value(prefix_ + QStringLiteral("DT%1").arg(i)).toString());

    // Taken inside the write transaction: two workstations cannot get the same code.
    const QString code = insert ? nextCode(db) : record.value(codeField_).toString();
    rowwriter::write(db, table_, codeField_, code, fields_, record, insert);
    tx.commit();
    // Set only after the commit, so if anything above throws, the caller's record still holds the
    // code it came with.
    record.insert(codeField_, code);
    return code;
}

// `names` and `fiscal` are full column names, while the other columns are built from `prefix`, so
// the owners' table and any other with the same suffixes can share this layout.
std::vector<SearchButton> personSearches(const QString &prefix, const QStringList &names, const QStringList &fiscal)
{
    auto fields = [&prefix](std::initializer_list<const char *> suffixes) {
        QStringList out;
        for (const char *suffix : suffixes)
            out << prefix + QLatin1String(suffix);
        return out;
    };
    // Both ends are included: with the prefix APE_, ("TEL", 7, 10) gives APE_TEL7 to APE_TEL10.
    auto numbered = [&prefix](const char *suffix, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << prefix + QLatin1String(suffix) + QString::number(i);
        return out;
    };
    const QStringList person = fields({"COGNOME", "NOME"});
    // Shared by the four address searches, so a match in either address shows both of them whole.
    const QStringList addressOut =
        person + fields({"INDIRIZA", "INDIRIZA2", "CAP", "CAP2", "CITTA", "CITTA2", "PROV", "PROV2"});
    // TEL1 to TEL6 are searched as telephones and TEL7 to TEL10 as e-mail addresses. PersonWindow
    // follows the same split when it hides the labels DT7 to DT10, so the two must change
    // together.
    const QStringList phones = numbered("TEL", 1, 6);
    const QStringList mails = numbered("TEL", 7, 10);
    const QStringList note = fields({"NOTE"});
    // The order here is the order of the buttons. In each row the first field list is the one
    // searched and the second the one put out. The letter after & is the button's Alt key in Qt;
    // the nine letters differ, and a new button needs one not yet taken.
    return {
        {QStringLiteral("&Nomi"), QStringLiteral("Ricerca nominativi"), names, names,
         QStringLiteral("Stampa ricerca nominativi")},
        {QStringLiteral("In&dirizzi"), QStringLiteral("Ricerca indirizzi"), fields({"INDIRIZA", "INDIRIZA2"}),
         addressOut, QStringLiteral("Stampa ricerca indirizzi")},
        {QStringLiteral("CA&P"), QStringLiteral("Ricerca CAP"), fields({"CAP", "CAP2"}), addressOut,
         QStringLiteral("Stampa ricerca CAP")},
        {QStringLiteral("Ci&ttà"), QStringLiteral("Ricerca città"), fields({"CITTA", "CITTA2"}), addressOut,
         QStringLiteral("Stampa ricerca città")},
        {QStringLiteral("Pro&vincie"), QStringLiteral("Ricerca province"), fields({"PROV", "PROV2"}), addressOut,
         QStringLiteral("Stampa ricerca province")},
        {QStringLiteral("Tele&foni"), QStringLiteral("Ricerca telefoni"), phones,
         person + phones + numbered("DT", 1, 6), QStringLiteral("Stampa ricerca telefono")},
        {QStringLiteral("Em&ail"), QStringLiteral("Ricerca email"), mails, person + mails,
         QStringLiteral("Stampa ricerca email")},
        {QStringLiteral("&Cod. fisc."), QStringLiteral("Ricerca codici fiscali"), fiscal, person + fiscal,
         QStringLiteral("Stampa ricerca codici fiscali")},
        {QStringLiteral("N&ote"), QStringLiteral("Ricerca note"), note, person + note,
         QStringLiteral("Stampa ricerca codici note")},
    };
}
