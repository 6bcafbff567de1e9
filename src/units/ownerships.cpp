/*
 * Builds the statements and does the database work for the ownership rows, kept in ANPROP, that
 * tie persons to units. listSql() composes the list from a filter; its PROP_ROWID field is the key
 * by which save() and remove() address a row. initialize() and addRow() create rows with default
 * values, and deletionRefusal(), relatedData() and check() return a Refusal, or nothing, for the
 * caller to act on. The two prepare functions run no report themselves but store a query and its
 * parameters under a fixed name.
 */
#include "ownerships.h"

#include "units.h"

#include "platform/database.h"
#include "shell/typednumbers.h"

namespace {

// APR_CODPER comes from ANPROP rather than ANPERS, so it is present even when no person matches.
// The second ASC_CODSCA has an alias to keep the field names distinct.
const QString kListFields = QStringLiteral(
    "SELECT ANSCALE.ASC_CODCON, ANSCALE.ASC_DESCR, ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB, ANINTER.AIN_DESCR, "
    "ANPERS.APE_COGNOME, ANPERS.APE_NOME, ANPROP.APR_CODPER, ANPROP.APR_PRISEC, ANPROP.APR_DTACQ, ANPROP.APR_DTVEN, "
    "ANPROP.APR_RESID, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINT, ANSCALE.ASC_CODSCA AS ASC_CODSCA_1, "
    "ANPROP.APR_LOCACOND, ANPERS.APE_CODFISC, ANINTER.AIN_FOGLIO, ANINTER.AIN_PARTIC1, ANINTER.AIN_PARTIC2, "
    "ANINTER.AIN_SUBALT, ANPROP.APR_TIPOLOGIA, ANPROP.APR_DETRAZIONE, ANPROP.APR_TIPOBENEFIC, ANINTER.AIN_UFFICIO, "
    "ANPROP.rowid AS PROP_ROWID");

// Every ownership row of a unit whose staircase exists, with its person where one is named.
const QString kListSource = QStringLiteral(
    " FROM ((ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
    "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA) "
    "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT) "
    "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER");

// Any role other than Principal gives "S", All included, so callers test for All first.
QString roleValue(OwnershipFilter::Role role)
{
    return role == OwnershipFilter::Role::Principal ? QStringLiteral("P") : QStringLiteral("S");
}

// Trimming matters because addRow() stores five spaces as the person code.
bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

}  // namespace

namespace Ownerships {

// Appends conditions and parameters in step, since the question marks are filled by position. With
// a staircase and the Principal role, the statement has three marks and params holds codcon,
// codsca and "P".
QString listSql(const OwnershipFilter &f, QVariantList &params)
{
    params.clear();
    QString sql = kListFields + kListSource + QStringLiteral(" WHERE ANSCALE.ASC_CODCON = ?");
    params << f.codcon;
    if (!f.codsca.isEmpty()) {
        sql += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
        params << f.codsca;
    }
    if (f.role != OwnershipFilter::Role::All) {
        sql += QStringLiteral(" AND ANPROP.APR_PRISEC = ?");
        params << roleValue(f.role);
    }
    // Relies on save() storing a missing sale date as NULL.
    if (f.hideSold)
        sql += QStringLiteral(" AND ANPROP.APR_DTVEN IS NULL");
    switch (f.view) {
    case OwnershipFilter::View::StaircaseUnit:
        sql += QStringLiteral(" ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD");
        break;
    case OwnershipFilter::View::Surname:
        // Joining with || gives NULL if either side is NULL, hence IFNULL around the first name: a
        // surname alone still sorts by itself. Rows with no person have a NULL key, which SQLite
        // puts first. Staircase and unit order break ties only when the view has just been chosen.
        sql += f.viewJustChosen ? QStringLiteral(" ORDER BY (ANPERS.APE_COGNOME || ' ' || IFNULL(ANPERS.APE_NOME, '')) COLLATE NAMES, ANSCALE.ASC_CODSCA, "
                                                 "ANINTER.AIN_CODINTORD")
                                : QStringLiteral(" ORDER BY (ANPERS.APE_COGNOME || ' ' || IFNULL(ANPERS.APE_NOME, '')) COLLATE NAMES");
        break;
    case OwnershipFilter::View::Description:
        sql += QStringLiteral(" ORDER BY ANINTER.AIN_DESCR");
        break;
    }
    // The row id settles remaining ties, so equal names keep a stable order. Every view must have
    // added an ORDER BY for this suffix to be valid.
    return sql + QStringLiteral(", ANPROP.rowid");
}

// Gives each unit that has no ownership row a principal one. Returns -1 when the condominium has
// no units, otherwise the number of rows written: with 10 units of which 7 already have a row, the
// result is 3, and a second run gives 0.
int initialize(platform::Database &db, const QString &codcon, const QString &codsup)
{
    const auto units = db.rows(QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA FROM ANINTER "
                                              "WHERE AIN_CODCON = ? ORDER BY rowid"),
                               {codcon});
    if (units.empty())
        return -1;
    int written = 0;
    // An immediate transaction takes the write lock at the start, so no other connection can add a
    // row between the test for one and the insert.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (const QVariantList &u : units) {
        const bool has = db.scalar(QStringLiteral("SELECT 1 FROM ANPROP WHERE APR_CODCON = ? AND APR_CODSCA = ? "
                                                  "AND APR_CODINT = ? LIMIT 1"),
                                   {u[1], u[2], u[0]})
                             .isValid();
        if (has)
            continue;
        // The order here is unit, condominium, staircase; check() reads the same three columns in
        // a different order. No person code is given, so the owner still has to be chosen.
        db.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_PRISEC, APR_RESID, "
                               "APR_CODSUP) VALUES (?, ?, ?, 'P', 'S', ?)"),
                {u[0], u[1], u[2], codsup});
        ++written;
    }
    tx.commit();
    return written;
}

// The new row is a principal one with a blank person code. If the unit already has a principal,
// check() reports two until one of them is changed. The returned id is that of the last insert on
// the connection, so no other insert may come in between.
qint64 addRow(platform::Database &db, const QString &codint, const QString &codcon, const QString &codsca,
              const QString &codsup)
{
    db.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODPER, APR_CODINT, APR_CODCON, APR_CODSCA, APR_PRISEC, "
                           "APR_RESID, APR_CODSUP, APR_DETRAZIONE, APR_TIPOBENEFIC) "
                           "VALUES ('     ', ?, ?, ?, 'P', 'S', ?, 100, '0')"),
            {codint, codcon, codsca, codsup});
    return db.lastInsertRowId();
}

// A principal is refused whatever else the unit has, and without a query. Any other row is refused
// when it is the unit's only one. With one "P" and one "S" row, the "S" row may go and the "P" row
// may not.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &prisec, const QString &codint)
{
    if (prisec == QLatin1String("P"))
        return Refusal{QStringLiteral("Impossibile cancellare un proprietario principale !")};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPROP WHERE APR_CODINT = ?"), {codint}, 0).toInt() == 1)
        return Refusal{QStringLiteral("Impossibile cancellare l'unico proprietario definito!")};
    return std::nullopt;
}

// Looks for payments and requests of this person for this unit, not for the person in general.
// Each search stops at the first hit because only existence matters.
std::optional<Refusal> relatedData(platform::Database &db, const QString &codper, const QString &codint)
{
    QStringList names;
    if (db.scalar(QStringLiteral("SELECT 1 FROM ANPAGAM WHERE APA_CODPER = ? AND APA_CODINT = ? LIMIT 1"),
                  {codper, codint})
            .isValid())
        names << QStringLiteral("pagamenti");
    if (db.scalar(QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODPER = ? AND ARI_CODINT = ? LIMIT 1"),
                  {codper, codint})
            .isValid())
        names << QStringLiteral("richieste");
    return Units::relatedDataRefusal(names);
}

void remove(platform::Database &db, qint64 rowid)
{
    db.exec(QStringLiteral("DELETE FROM ANPROP WHERE rowid = ?"), {rowid});
}

// Rewrites the editable fields of one row and leaves its unit, staircase and condominium alone. An
// invalid date is stored as NULL, which is what the filter on sold units tests.
void save(platform::Database &db, qint64 rowid, const RowValues &v)
{
    const qint64 detrazione = parseWholeNumber(v.detrazione, true).value_or(0);  // an empty field stores 0
    db.exec(QStringLiteral("UPDATE ANPROP SET APR_CODPER = ?, APR_TIPOLOGIA = ?, APR_DTACQ = ?, APR_DTVEN = ?, "
                           "APR_DETRAZIONE = ?, APR_PRISEC = ?, APR_RESID = ?, APR_LOCACOND = ?, APR_TIPOBENEFIC = ? "
                           "WHERE rowid = ?"),
            {v.codper, v.tipologia,
             v.dtacq.isValid() ? QVariant(v.dtacq.toString(Qt::ISODate)) : QVariant(),
             v.dtven.isValid() ? QVariant(v.dtven.toString(Qt::ISODate)) : QVariant(), detrazione, v.prisec,
             v.resid, v.locacond, v.tipobenefic, rowid});
}

void offerTypology(platform::Database &db, const QString &typology)
{
    if (typology.trimmed().isEmpty())
        return;
    // Numbers continue from the highest one: 7 leads to 8, and an empty table starts at 1 through
    // the default 0.
    const int index = db.scalar(QStringLiteral("SELECT INDICE FROM TBTIPOLOGIA ORDER BY INDICE DESC LIMIT 1"), {}, 0)
                          .toInt()
        + 1;
    // OR IGNORE drops the insert when it would break a uniqueness constraint, leaving the existing
    // entry and its number as they are.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO TBTIPOLOGIA (TIPOLOGIA, INDICE) VALUES (?, ?)"), {typology, index});
}

// Returns the first problem found, in a fixed sequence: principals of every unit, dates of the
// listed rows, then landlord and tenant. The first and last passes read the database for the whole
// condominium, while the dates are tested only on listRows. An empty list or a condominium without
// units passes.
std::optional<Refusal> check(platform::Database &db, const QString &codcon, const std::vector<ListRow> &listRows)
{
    if (listRows.empty())
        return std::nullopt;
    const auto units = db.rows(QStringLiteral("SELECT AIN_CODCON, AIN_CODSCA, AIN_CODINT FROM ANINTER "
                                              "WHERE AIN_CODCON = ? ORDER BY rowid"),
                               {codcon});
    if (units.empty())
        return std::nullopt;
    const QString ofUnit = QStringLiteral(" FROM ANPROP WHERE APR_CODCON = ? AND APR_CODSCA = ? AND APR_CODINT = ?");
    const QString control = QStringLiteral("Proprietari non definiti correttamente, controllare:\n");
    const QString plain = QStringLiteral("Proprietari non definiti correttamente:\n");
    // Adds the position of the unit's first listed row, so the caller can go to it. If the list
    // holds units A, A, B, a fault in B gives 2; a unit that the current filter leaves out gives
    // -1.
    const auto atUnit = [&](const QString &message, const QString &codint) {
        const auto first = std::find_if(listRows.begin(), listRows.end(),
                                        [&](const ListRow &r) { return r.codint == codint; });
        return Refusal{message, platform::Icon::Critical, -1,
                       first == listRows.end() ? -1 : static_cast<int>(first - listRows.begin())};
    };

    for (const QVariantList &u : units) {
        const auto principals = db.rows(QStringLiteral("SELECT APR_CODPER") + ofUnit
                                            + QStringLiteral(" AND APR_PRISEC = 'P' ORDER BY rowid"),
                                        {u[0], u[1], u[2]});
        const QString code = u[2].toString();
        // This test must come first, since the next one reads the front element.
        if (principals.empty())
            return atUnit(control + QStringLiteral("di avere definito almeno un proprietario principale per U.I."), code);
        // A Null, empty or blank person code names no person.
        if (blank(principals.front()[0]))
            return atUnit(control + QStringLiteral("di avere selezionato i proprietari per ogni U.I."), code);
        if (principals.size() > 1)
            return atUnit(control + QStringLiteral("di avere definito un solo proprietario principale per U.I."), code);
    }
    for (size_t r = 0; r < listRows.size(); ++r) {
        const ListRow &row = listRows[r];
        // The dates compare as text, which follows the calendar for the ISO form that save()
        // writes. Equal dates are refused too, and a row lacking either date is skipped.
        if (!row.dtacq.isEmpty() && !row.dtven.isEmpty() && row.dtven <= row.dtacq)
            return Refusal{control + QStringLiteral("che la data di vendita sia successiva alla data di acquisto"),
                           platform::Icon::Critical, -1, static_cast<int>(r)};
    }
    // Only two combinations pass: no landlord and no tenant, or exactly one of each. One landlord
    // with two tenants gets past the first two tests and stops at the third.
    for (const QVariantList &u : units) {
        const auto countOf = [&](const char *role) {
            return db.scalar(QStringLiteral("SELECT COUNT(*)") + ofUnit + QStringLiteral(" AND APR_LOCACOND = ?"),
                             {u[0], u[1], u[2], QString::fromLatin1(role)}, 0)
                .toInt();
        };
        const int landlords = countOf("L");
        const int tenants = countOf("C");
        const QString code = u[2].toString();
        if (landlords > 1)
            return atUnit(plain + QStringLiteral("definire un solo locatore"), code);
        if (landlords == 1 && tenants == 0)
            return atUnit(plain + QStringLiteral("definire un conduttore"), code);
        if (tenants > 1)
            return atUnit(plain + QStringLiteral("definire un solo conduttore"), code);
        if (tenants == 1 && landlords == 0)
            return atUnit(plain + QStringLiteral("definire un locatore"), code);
    }
    return std::nullopt;
}

// An empty codcon covers all condominiums. Grouping by every selected field merges repeated rows,
// so a person who owns three units in one condominium appears once there.
void preparePhoneBook(platform::Database &db, const QString &codcon, OwnershipFilter::Role role)
{
    QString fields = QStringLiteral("ANPROP.APR_CODCON, ANCONDO.ACO_DESCRB, ANPERS.APE_CODPER, ANPERS.APE_COGNOME, "
                                    "ANPERS.APE_NOME");
    // The dates run from 10 down to 1 and the telephone numbers from 1 up to 10, which fixes the
    // column order of the result.
    for (int i = 10; i >= 1; --i)
        fields += QStringLiteral(", ANPERS.APE_DT%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        fields += QStringLiteral(", ANPERS.APE_TEL%1").arg(i);
    const bool byRole = role != OwnershipFilter::Role::All;
    // The prisec column is shown only for one condominium; grouping by it keeps a person once per role.
    const QString select = QStringLiteral("SELECT ") + fields
        + (byRole && !codcon.isEmpty() ? QStringLiteral(", ANPROP.APR_PRISEC") : QString());
    const QString groupBy = QStringLiteral(" GROUP BY ") + fields + (byRole ? QStringLiteral(", ANPROP.APR_PRISEC") : QString());
    // Each condition is added together with its parameter, so the marks and values stay paired
    // whichever of the two filters apply.
    QStringList where;
    QVariantList params;
    if (!codcon.isEmpty()) {
        where << QStringLiteral("ANPROP.APR_CODCON = ?");
        params << codcon;
    }
    if (byRole) {
        where << QStringLiteral("ANPROP.APR_PRISEC = ?");
        params << roleValue(role);
    }
    const QString sql = select
        + QStringLiteral(" FROM (ANPROP LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER) "
                         "INNER JOIN ANCONDO ON ANPROP.APR_CODCON = ANCONDO.ACO_CODCON")
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) + groupBy
        + QStringLiteral(" ORDER BY (ANPERS.APE_COGNOME || ' ' || IFNULL(ANPERS.APE_NOME, '')) COLLATE NAMES");
    // The statement is not run here. Its text and values replace whatever was stored under this
    // name before.
    db.removeNamedQuery(QStringLiteral("QSTPROP"));
    db.setNamedQuery(QStringLiteral("QSTPROP"), sql, params);
}

// Lists owners with their addresses unit by unit. A unit without an ownership row is left out by
// the inner join, while a row that names no person stays, with empty name and address fields.
void prepareOwnersByUnit(platform::Database &db, const QString &codcon, const QString &codsca,
                         OwnershipFilter::Role role, OwnershipFilter::View view)
{
    QString sql = QStringLiteral(
        "SELECT ANPROP.APR_CODCON, ANCONDO.ACO_DESCRB, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCR, "
        "ANPERS.APE_COGNOME, ANPERS.APE_NOME, ANPERS.APE_INDIRIZB, ANPERS.APE_INDIRIZA, ANPERS.APE_CAP, "
        "ANPERS.APE_CITTA, ANPERS.APE_PROV "
        "FROM (((ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
        "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA) "
        "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT AND ANINTER.AIN_CODCON = ANPROP.APR_CODCON "
        "AND ANINTER.AIN_CODSCA = ANPROP.APR_CODSCA) "
        "INNER JOIN ANCONDO ON ANPROP.APR_CODCON = ANCONDO.ACO_CODCON) "
        "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "WHERE ANPROP.APR_CODCON = ?");
    QVariantList params{codcon};
    // The role comes before the staircase here, the reverse of listSql(), so the parameters must
    // follow this order.
    if (role != OwnershipFilter::Role::All) {
        sql += QStringLiteral(" AND ANPROP.APR_PRISEC = ?");
        params << roleValue(role);
    }
    if (!codsca.isEmpty()) {
        sql += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
        params << codsca;
    }
    switch (view) {
    case OwnershipFilter::View::StaircaseUnit:
        sql += QStringLiteral(" ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD");
        break;
    case OwnershipFilter::View::Surname:
        sql += QStringLiteral(" ORDER BY (ANPERS.APE_COGNOME || ' ' || IFNULL(ANPERS.APE_NOME, '')) COLLATE NAMES");
        break;
    case OwnershipFilter::View::Description:
        sql += QStringLiteral(" ORDER BY ANINTER.AIN_DESCR");
        break;
    }
    db.removeNamedQuery(QStringLiteral("QSTPROP1"));
    db.setNamedQuery(QStringLiteral("QSTPROP1"), sql, params);
}

}  // namespace Ownerships
