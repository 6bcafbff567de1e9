/*
 * Checks, creates, changes and deletes management years together with the rows that hang on them:
 * causes in ANCAUS, chart rows in ANCONS and the year itself in ANGEST. The check functions take
 * the typed texts and return the first refusal, while the insert functions take converted fields
 * and do not check them again, so the checks have to come first. Both inserts read their new codes
 * inside the transaction that writes the rows. deleteYear relies on the "$" account that both of
 * them write.
 */
#include "years.h"

#include "condominiums/supercondominiums.h"
#include "forms/yearchoice.h"
#include "schema/rowwriter.h"
#include "shell/funzioni.h"
#include "shell/newcode.h"
#include "shell/typednumbers.h"

#include <QStringList>

#include <algorithm>

using platform::Database;
using platform::DbError;

QDate dateFromText(const QString &text) { return typedDate(text); }

namespace Years {

namespace {

// A code without value is stored as '' (a null text would bind Null, which no "= ''" finds).
QString textOrEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// An account row when `sotto` is empty, a sub-account row otherwise.
void insertChartRow(Database &db, const YearOwner &owner, const QString &year, const QString &conto,
                    const QString &sotto, const QString &descr, const QString &daav)
{
    // One of the two owner columns is the empty text, depending on the kind of owner, and an
    // account row has the empty text in ACN_SOTTO.
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, "
                           "ACN_DESCR, ACN_DAAV) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {owner.sup(), owner.con(), year, conto, textOrEmpty(sotto), descr, daav});
}

void insertCause(Database &db, const YearOwner &owner, const QString &year, const QString &code,
                 const QString &number, const QString &descr, double quota, const QString &pers,
                 const QVariant &dueDate)
{
    // ACA_CODCAU is the key unique to the table, while ACA_CODCAU1 holds the number within the
    // year, such as "001" or "998". The description goes through rowwriter::cut for its column
    // first.
    db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR, "
                           "ACA_DTSCAD, ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, owner.sup(), owner.con(), year, rowwriter::cut(QStringLiteral("ANCAUS"), QStringLiteral("ACA_DESCR"), descr), dueDate, quota, pers, number});
}

void insertYearRow(Database &db, const YearOwner &owner, const QString &code, const YearFields &f, int rate,
                   bool closed)
{
    // A closed year stores nulls for the carry-over year, whatever the fields hold, and 1 in
    // AGE_CHNO; an open one stores the carry-over fields and leaves AGE_CHNO null.
    db.exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODSUP, AGE_CODCON, AGE_DESCR, AGE_DTINI, "
                           "AGE_DTFIN, AGE_RATE, AGE_RCODGES, AGE_RDESCR, AGE_TIPINT, AGE_CHNO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, owner.sup(), owner.con(), f.descr, f.dtini, f.dtfin, rate,
             closed ? QVariant() : QVariant(f.rcodges), closed ? QVariant() : QVariant(f.rdescr), textOrEmpty(f.tipint),
             closed ? QVariant(1) : QVariant()});
}

// A refusal of the critical kind that sends the focus to the field.
Refusal refused(const QString &message, YearField field)
{
    return Refusal{message, platform::Icon::Critical, static_cast<int>(field)};
}

std::optional<Refusal> checkDate(const QString &text, const QString &emptyMessage, const QString &badMessage,
                                 YearField field)
{
    // The untouched field is tested first, so that it gets its own message and not the one for an
    // invalid date.
    if (noDateTyped(text))
        return refused(emptyMessage, field);
    if (!dateFromText(text).isValid())
        return refused(badMessage, field);
    return std::nullopt;
}

}  // namespace

QString nextYearCode(Database &db)
{
    // The code is only read here, not reserved: a caller that inserts it should do both in one
    // transaction, as the inserts below do.
    return nextCodeWithin(db, QStringLiteral("ANGEST"), QStringLiteral("AGE_CODGES"), 4,
                          QStringLiteral("Nessun nuovo codice disponibile per le gestioni"));
}

QString nextCauseCode(Database &db)
{
    return nextCodeWithin(db, QStringLiteral("ANCAUS"), QStringLiteral("ACA_CODCAU"), 6,
                          QStringLiteral("Nessun nuovo codice disponibile per le rate"));
}

int instalmentCount(const QString &text)
{
    // The value is clamped while still 64 bits wide, so narrowing it to int cannot overflow: a
    // parsed 1500 gives 999 and -5 gives -1. The upper limit also keeps instalment numbers within
    // the three digits they are padded to.
    const std::optional<qint64> count = parseWholeNumber(text, true);
    return count ? static_cast<int>(std::clamp<qint64>(*count, -1, 999)) : -1;
}

std::optional<Refusal> checkYear(const QString &descr, const QString &dtini, const QString &dtfin)
{
    using F = YearField;
    if (descr.isEmpty())
        return refused(QStringLiteral("Inserire la descrizione !"), F::Descr);
    if (auto c = checkDate(dtini, QStringLiteral("Inserire data inizio!"), QStringLiteral("Data inizio non valida !"),
                           F::DtIni))
        return c;
    if (auto c = checkDate(dtfin, QStringLiteral("Inserire data fine!"), QStringLiteral("Data fine non valida !"),
                           F::DtFin))
        return c;
    // Both dates have passed checkDate by now, so the comparison is between valid dates. Start and
    // end on the same day pass; an earlier end sends the focus to the start date.
    if (dateFromText(dtfin) < dateFromText(dtini))
        return refused(QStringLiteral("La data fine deve essere maggiore di quella inizio!"), F::DtIni);
    return std::nullopt;
}

std::optional<Refusal> checkPlan(const QString &descr, const QString &dtini, const QString &dtfin,
                                 const QString &numRate)
{
    if (auto c = checkYear(descr, dtini, dtfin))
        return c;
    // Zero, negative numbers and text that is no whole number end up here alike, since
    // instalmentCount gives -1 for the last two.
    if (instalmentCount(numRate) <= 0)
        return refused(QStringLiteral("Inserire il numero di rate !"), YearField::NumRate);
    return std::nullopt;
}

QString description(Database &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT AGE_DESCR FROM ANGEST WHERE AGE_CODGES = ?"), {code}, QString()).toString();
}

Choices ofOwner(Database &db, const YearOwner &owner)
{
    // Either form of the query has to take the owner's code as its single parameter, because the
    // call below binds just that one.
    const QString sql = owner.condo
        ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? ORDER BY AGE_DTINI DESC")
        : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ") + supercondominiumYears()
              + QStringLiteral(" ORDER BY AGE_DTINI DESC");
    Choices out;
    // The description comes before the code in each pair, in the order of the selected columns.
    for (const QVariantList &r : db.rows(sql, {owner.code}))
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

OwnerLists ownerLists()
{
    // The last entry is a lambda because ofOwner takes a YearOwner, while the list is called with
    // the kind and the code apart.
    return {&Condominiums::all, &Supercondominiums::all, &Condominiums::supercondominiumOf,
            [](Database &db, bool condo, const QString &owner) { return ofOwner(db, {condo, owner}); }};
}

QString instalmentDescription(int number, const QString &yearDescr)
{
    return QString::number(number) + QStringLiteral(" rata ") + yearDescr.toLower();
}

QString insertClosedYear(Database &db, const YearOwner &owner, const YearFields &fields)
{
    // The transaction opens before the codes are read, and a DbError thrown on the way leaves
    // before the commit.
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const QString year = nextYearCode(db);
    const QString lower = fields.descr.toLower();
    // The single cause falls due on the last day of the year with quota 0. For "GESTIONE 2024" its
    // description is "Saldi gestione 2024".
    insertCause(db, owner, year, nextCauseCode(db), QStringLiteral("998"), QStringLiteral("Saldi ") + lower, 0,
                QStringLiteral("C"), fields.dtfin);
    // The chart is three accounts with one sub-account each: "A" with "001", "ZZ" with "998" and
    // "$" with "00". The "ZZ" sub-account carries the same number as the cause above.
    insertChartRow(db, owner, year, QStringLiteral("A"), QString(), QStringLiteral("SALDI"), QStringLiteral("D"));
    insertChartRow(db, owner, year, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("Saldi approvati"),
                   QStringLiteral("D"));
    insertChartRow(db, owner, year, QStringLiteral("ZZ"), QString(), QStringLiteral("Versamenti"), QStringLiteral("A"));
    insertChartRow(db, owner, year, QStringLiteral("ZZ"), QStringLiteral("998"), QStringLiteral("Saldo ") + lower,
                   QStringLiteral("A"));
    insertChartRow(db, owner, year, QStringLiteral("$"), QString(), QStringLiteral("Storni"), QStringLiteral("A"));
    insertChartRow(db, owner, year, QStringLiteral("$"), QStringLiteral("00"), QString(), QStringLiteral("A"));
    // A closed year counts as having one instalment, to match its one cause.
    insertYearRow(db, owner, year, fields, 1, true);
    t.commit();
    return year;
}

QString insertYearWithPlan(Database &db, const YearOwner &owner, const YearFields &fields, int instalments)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const QString year = nextYearCode(db);
    // Only the first cause code is looked up; the others are counted on from it, which holds as
    // long as the whole run is inserted in this transaction.
    const qlonglong firstCause = nextCauseCode(db).toLongLong();
    // The last code must still fit six digits: from 999998 two instalments end at 999999 and pass,
    // three would need 1000000 and are refused before anything is written.
    if (firstCause + instalments - 1 > 999999)
        throw DbError(DbError::Kind::General, QStringLiteral("Nessun nuovo codice disponibile per le rate"));
    // With first code 41, the second instalment gets code "000042", number "002", quota 1 and no
    // due date.
    for (int i = 1; i <= instalments; ++i)
        insertCause(db, owner, year, QString::number(firstCause + i - 1).rightJustified(6, QLatin1Char('0')),
                    QString::number(i).rightJustified(3, QLatin1Char('0')), instalmentDescription(i, fields.descr), 1,
                    QStringLiteral("N"), QVariant());
    insertChartRow(db, owner, year, QStringLiteral("ZZ"), QString(), QStringLiteral("Versamenti"), QStringLiteral("A"));
    // Each sub-account repeats the number and description of its cause, so these two loops must
    // stay in step.
    for (int i = 1; i <= instalments; ++i)
        insertChartRow(db, owner, year, QStringLiteral("ZZ"), QString::number(i).rightJustified(3, QLatin1Char('0')),
                       instalmentDescription(i, fields.descr), QStringLiteral("A"));
    // deleteYear takes a chart without a "$" account for a foreign one and refuses it, so this row
    // has to be written.
    insertChartRow(db, owner, year, QStringLiteral("$"), QString(), QStringLiteral("Storni"), QStringLiteral("A"));
    insertChartRow(db, owner, year, QStringLiteral("$"), QStringLiteral("00"), QString(), QStringLiteral("A"));
    // This row has its own statement because it also sets ACN_FLAG and ACN_DETTAGLIO, which
    // insertChartRow does not write.
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, "
                           "ACN_DAAV, ACN_FLAG, ACN_DETTAGLIO) VALUES (?, ?, ?, '%', '', 'FRAZIONAMENTI', 'D', 'N', 'N')"),
            {owner.sup(), owner.con(), year});
    insertYearRow(db, owner, year, fields, instalments, false);
    t.commit();
    return year;
}

void modifyYear(Database &db, const QString &code, const YearFields &f)
{
    // Only the year row changes: instalment descriptions built from the earlier description stay
    // as they are in causes and chart.
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_DESCR = ?, AGE_DTINI = ?, AGE_DTFIN = ?, AGE_RCODGES = ?, "
                           "AGE_RDESCR = ?, AGE_TIPINT = ? WHERE AGE_CODGES = ?"),
            {f.descr, f.dtini, f.dtfin, f.rcodges, f.rdescr, textOrEmpty(f.tipint), code});
}

std::optional<Refusal> deleteYear(Database &db, const QString &code)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // The query yields a value only if a row exists. Table and column names are put into the text,
    // since they cannot be bound as parameters; the code is bound.
    auto has = [&](const QString &table, const QString &field) {
        return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, field), {code}).isValid();
    };
    // Both inserts write causes, so a year made by them can be deleted only after its causes have
    // gone.
    const bool blocked = has(QStringLiteral("ANCAUS"), QStringLiteral("ACA_CODGES"))
        || has(QStringLiteral("ANMOVIME"), QStringLiteral("AMO_CODGES"))
        || has(QStringLiteral("ANSPERS"), QStringLiteral("ASS_CODGES"))
        || has(QStringLiteral("ANPREV"), QStringLiteral("APV_CODGES"))
        || has(QStringLiteral("ANPAGAM"), QStringLiteral("APA_CODGES"))
        || has(QStringLiteral("ANRICH"), QStringLiteral("ARI_CODGES"))
        || has(QStringLiteral("ANLETT"), QStringLiteral("ALE_CODGES"));
    // A chart with rows but none of the reserved "Storni" account is not one the program made.
    const bool foreignChart = has(QStringLiteral("ANCONS"), QStringLiteral("ACN_CODGES"))
        && !db.scalar(QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = '$' LIMIT 1"), {code})
                .isValid();
    // Nothing has been written at this point, so leaving without a commit changes nothing. A year
    // with no chart rows at all is not held back by the chart test.
    if (blocked || foreignChart)
        return Refusal{QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")};
    // The chart rows go before the year they refer to, and both deletions are committed together.
    db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ACN_CODGES = ?"), {code});
    db.exec(QStringLiteral("DELETE FROM ANGEST WHERE AGE_CODGES = ?"), {code});
    t.commit();
    return std::nullopt;
}

}  // namespace Years
