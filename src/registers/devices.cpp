/*
 * Reads and removes access device rows, and builds the list statement, the choice lists and the
 * letters for them. The list, the search and the choices share two name expressions, so an owner
 * or supplier is spelled alike everywhere. Both letter functions go through one helper, which
 * reads the kind and binds the stored query to the code before the caller picks a template. No
 * state is kept here between calls; what lasts is in the database and in its named query.
 */
#include "devices.h"

#include "olmeto.h"

namespace {

// In SQL a null joined with || makes the whole text null, so each part falls back to '' first. A
// person with only a surname then still shows it, followed by a blank.
const QString kOwnerName = QStringLiteral("IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '')");
const QString kSupplierName = QStringLiteral("IFNULL(ANFORN.AFO_COGNOME, '') || ' ' || IFNULL(ANFORN.AFO_NOME, '')");

// The device row with its owner's and supplier's rows; every field of the three tables.
const QString kLetterSql = QStringLiteral(
    "SELECT * FROM (ANTPB LEFT JOIN ANPERS ON ANTPB.ATP_CODPER = ANPERS.APE_CODPER) "
    "LEFT JOIN ANFORN ON ANTPB.ATP_CODFOR = ANFORN.AFO_CODFOR WHERE ANTPB.ATP_COD = ?");

// The kind of the device with that code, after QTPB was set on it; nothing when it is gone.
std::optional<QChar> prepareLetterQuery(platform::Database &db, const QString &code)
{
    // A null flag is read as an empty text, which keeps a device without a kind apart from a
    // device that does not exist.
    const QVariant kind = db.scalar(QStringLiteral("SELECT IFNULL(ATP_FLAG, '') FROM ANTPB WHERE ATP_COD = ? "
                                                   "ORDER BY rowid LIMIT 1"),
                                    {code});
    // Leaving here, before the named query is set, keeps QTPB as it was when the code has no row.
    if (!kind.isValid())
        return std::nullopt;
    db.setNamedQuery(Devices::kLetterQuery, kLetterSql, {code});
    const QString letter = kind.toString();
    // An empty kind becomes the null character, not nullopt: the device exists but has no letter.
    // Taking at(0) of an empty text would be out of range.
    return letter.isEmpty() ? QChar() : letter.at(0);
}

// The match is exact and case matters: 'T' gives stLetOlmT, while 't', an unknown letter or the
// null character gives nothing.
std::optional<Devices::Letter> letterOfKind(QChar kind)
{
    switch (kind.unicode()) {
    case 'T': return Devices::Letter{QStringLiteral("stLetOlmT"), QStringLiteral("Stampa targa")};
    case 'P': return Devices::Letter{QStringLiteral("stLetOlmP"), QStringLiteral("Stampa permesso")};
    case 'B': return Devices::Letter{QStringLiteral("stLetOlmB"), QStringLiteral("Stampa bus")};
    case 'E': return Devices::Letter{QStringLiteral("stLetOlmE"), QStringLiteral("Stampa telecomando")};
    case 'A': return Devices::Letter{QStringLiteral("stLetOlmA"), QStringLiteral("Stampa badge")};
    case 'H': return Devices::Letter{QStringLiteral("stLetOlmH"), QStringLiteral("Stampa chiave")};
    default: return std::nullopt;
    }
}

QDate deviceDateOf(const QVariant &value) { return value.isNull() ? QDate() : value.toDate(); }

}  // namespace

namespace Devices {

QString recordSource(Order order)
{
    // Stays empty for a value outside the three orders, and the statement then ends after its
    // joins, unsorted.
    QString orderBy;
    switch (order) {
    case ByCode: orderBy = QStringLiteral(" ORDER BY ANTPB.ATP_COD"); break;
    // DENOMP is the alias given to the name in the select below. NAMES is not a collation built
    // into SQLite, so the connection must have it registered. The code breaks ties between devices
    // of one owner.
    case ByOwner: orderBy = QStringLiteral(" ORDER BY DENOMP COLLATE NAMES, ANTPB.ATP_COD"); break;
    case BySupplier: orderBy = QStringLiteral(" ORDER BY DENOMF COLLATE NAMES, ANTPB.ATP_COD"); break;
    }
    // Only %1 and %2 are place markers for arg; the %d, %m and %Y of strftime pass through
    // untouched. The dates become texts under their own column names, so sorting on them would
    // compare days first.
    return QStringLiteral("SELECT ANTPB.ATP_COD, ANTPB.ATP_FLAG, ANTPB.ATP_CODPER, %1 AS DENOMP, ANTPB.ATP_CODFOR, "
                          "%2 AS DENOMF, strftime('%d/%m/%Y', ANTPB.ATP_DTIN) AS ATP_DTIN, "
                          "strftime('%d/%m/%Y', ANTPB.ATP_DTFI) AS ATP_DTFI, ANTPB.rowid AS TPB_ROW "
                          "FROM (ANTPB INNER JOIN ANPERS ON ANTPB.ATP_CODPER = ANPERS.APE_CODPER) "
                          "LEFT JOIN ANFORN ON ANTPB.ATP_CODFOR = ANFORN.AFO_CODFOR")
               .arg(kOwnerName, kSupplierName)
           + orderBy;
}

// The names returned must stay equal to the aliases and columns that recordSource selects.
QString searchField(Order order)
{
    switch (order) {
    case ByOwner: return QStringLiteral("DENOMP");
    case BySupplier: return QStringLiteral("DENOMF");
    case ByCode: break;
    }
    return QStringLiteral("ATP_COD");
}

std::optional<Device> find(platform::Database &db, const QString &code)
{
    const auto rows = db.rows(QStringLiteral("SELECT ATP_COD, ATP_FLAG, ATP_CODPER, ATP_CODFOR, ATP_DTIN, ATP_DTFI "
                                             "FROM ANTPB WHERE ATP_COD = ? ORDER BY rowid LIMIT 1"),
                              {code});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    const QString kind = r.value(1).toString();
    // Here too an empty kind gives the null character, and null dates give invalid QDates.
    return Device{r.value(0).toString(), kind.isEmpty() ? QChar() : kind.at(0), r.value(2).toString(),
                  r.value(3).toString(), deviceDateOf(r.value(4)), deviceDateOf(r.value(5))};
}

void remove(platform::Database &db, qint64 row)
{
    // The rowid, which the list carries as TPB_ROW, picks out one row even if a code occurs twice.
    db.exec(QStringLiteral("DELETE FROM ANTPB WHERE rowid = ?"), {row});
}

Choices owners(platform::Database &db)
{
    Choices out;
    const auto rows = db.rows(QStringLiteral("SELECT %1 AS Denomp, ANPERS.APE_CODPER FROM ANPERS "
                                             "INNER JOIN ANPROP ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
                                             "WHERE ANPROP.APR_PRISEC = 'P' ORDER BY Denomp COLLATE NAMES")
                                  .arg(kOwnerName));
    for (const auto &r : rows)
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

Choices suppliers(platform::Database &db)
{
    Choices out;
    // NOCASE folds only the ASCII letters, so accented initials sort after Z. The list by supplier
    // uses NAMES instead, and the two orders can differ.
    const auto rows = db.rows(QStringLiteral("SELECT %1 AS Denomf, AFO_CODFOR FROM ANFORN ORDER BY Denomf COLLATE NOCASE")
                                  .arg(kSupplierName));
    for (const auto &r : rows)
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

Choices unitsOf(platform::Database &db, const QString &owner)
{
    Choices out;
    // A unit is matched on condominium, staircase and unit code together, since the unit code
    // alone could join a unit of another staircase. There is no DISTINCT: two ownership rows of
    // the person on one unit list it twice.
    const auto rows = db.rows(QStringLiteral("SELECT ANINTER.AIN_DESCR, ANINTER.AIN_CODINT FROM ANINTER "
                                             "INNER JOIN ANPROP ON ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
                                             "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA "
                                             "AND ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
                                             "WHERE ANPROP.APR_CODPER = ? AND ANPROP.APR_CODCON = ? "
                                             "ORDER BY ANINTER.AIN_CODINT"),
                              {owner, Olmeto::kCondominium});
    for (const auto &r : rows)
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

LetterPlan deviceLetter(platform::Database &db, const QString &code)
{
    const std::optional<QChar> kind = prepareLetterQuery(db, code);
    if (!kind)
        return {Refusal{QStringLiteral("Targa / permesso inesistente !")}, std::nullopt};
    // For an existing device whose kind has no letter, both members are empty: nothing to refuse
    // and nothing to preview.
    return {std::nullopt, letterOfKind(*kind)};
}

LetterPlan topUpLetter(platform::Database &db, const QString &code)
{
    const std::optional<QChar> kind = prepareLetterQuery(db, code);
    if (!kind)
        return {Refusal{QStringLiteral("Tessera bus inesistente!")}, std::nullopt};
    // The kind is tested after the helper has run, so QTPB already points to this device when the
    // refusal is returned. A device without a kind is refused here as well.
    if (*kind != QLatin1Char('B'))
        return {Refusal{QStringLiteral("Selezionare tessera bus (tipo B)!")}, std::nullopt};
    return {std::nullopt, Letter{QStringLiteral("stLetOlmB1"), QStringLiteral("Stampa ricarica")}};
}

}  // namespace Devices
