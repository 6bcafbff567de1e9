/*
 * Reads the drop-down entries for cities, titles and phone labels through one shared helper, and
 * adds entries the user has typed. The offer functions skip blank text and leave duplicates to
 * INSERT OR IGNORE.
 */
#include "lookupoffers.h"

namespace {

QStringList firstColumn(platform::Database &db, const QString &sql)
{
    QStringList out;
    platform::Query q = db.query(sql);
    while (q.next())
        out << q.text(0);
    return out;
}

}  // namespace

QStringList LookupOffers::cities(platform::Database &db)
{
    return firstColumn(db, QStringLiteral("SELECT CITTA FROM TBCITTA ORDER BY CITTA"));
}

QStringList LookupOffers::titles(platform::Database &db)
{
    return firstColumn(db, QStringLiteral("SELECT TITOLO FROM TBTITOLO ORDER BY INDICE DESC"));
}

QStringList LookupOffers::phoneLabels(platform::Database &db)
{
    return firstColumn(db, QStringLiteral("SELECT TIPOTEL FROM TBTIPOTEL ORDER BY TIPOTEL"));
}

std::optional<QString> LookupOffers::provinceOf(platform::Database &db, const QString &city)
{
    platform::Query q = db.query(QStringLiteral("SELECT PR FROM TBCITTA WHERE CITTA = ?"), {city});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

void LookupOffers::offerCity(platform::Database &db, const QString &city, const QString &province)
{
    if (city.trimmed().isEmpty())
        return;
    // A city already in the table keeps its PR even when the typed province differs, because the
    // ignored insert changes nothing. An empty province goes in as Null.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO TBCITTA (CITTA, PR) VALUES (?, ?)"),
            {city, province.isEmpty() ? QVariant() : QVariant(province)});
}

void LookupOffers::offerTitle(platform::Database &db, const QString &title)
{
    if (title.trimmed().isEmpty())
        return;
    // With 7 as the highest INDICE the new title gets 8, and titles() then lists it first. In an
    // empty table the default of 0 makes the first number 1.
    const int next = db.scalar(QStringLiteral("SELECT INDICE FROM TBTITOLO ORDER BY INDICE DESC LIMIT 1"), {}, 0)
                         .toInt() + 1;
    db.exec(QStringLiteral("INSERT OR IGNORE INTO TBTITOLO (TITOLO, INDICE) VALUES (?, ?)"), {title, next});
}

void LookupOffers::offerPhoneLabel(platform::Database &db, const QString &label)
{
    if (label.trimmed().isEmpty())
        return;
    db.exec(QStringLiteral("INSERT OR IGNORE INTO TBTIPOTEL (TIPOTEL) VALUES (?)"), {label});
}
