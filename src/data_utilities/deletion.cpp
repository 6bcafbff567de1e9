/*
 * Deletes a year, a condominium or a supercondominium table by table, each call working inside one
 * transaction. Movements can point to another movement through AMO_PUNT, so the full removals
 * share one order: collect the pointers while the rows holding them exist, delete, then drop or
 * re-sum the movements pointed to. A supercondominium sends each member through the condominium's
 * path before its own rows go. A year kept for its balances takes another route: its movements are
 * summed into new ones before the old ones are deleted, and its totals are recalculated last.
 */
#include "deletion.h"

#include "closing_final/rebuild.h"
#include "movements/movements.h"
#include "shell/contatori.h"
#include "shell/money.h"

#include "platform/progress.h"

#include <map>
#include <utility>

namespace Deletion {

namespace {

// Every table whose rows belong to one year, by the column holding the year code; the chart and the
// movements are handled on their own.
const std::pair<const char *, const char *> kYearTables[] = {
    {"ANCAUS", "ACA_CODGES"},  {"ANPREV", "APV_CODGES"},  {"ANRICH", "ARI_CODGES"},
    {"ANPAGAM", "APA_CODGES"}, {"ANSPERS", "ASS_CODGES"}, {"ANLETT", "ALE_CODGES"},
    {"TMPCONS", "TTP_CODGES"}, {"TMPKONS", "TTP_CODGES"}, {"TBENEL", "TEN_CODGES"},
    {"ANDETRAZ", "AID_CODGES"}, {"ANINMORA", "AIM_CODGES"},
};

// TRIM only filters out blank pointers; the value comes back as stored, because it is later
// compared for equality with AMO_CODMOV.
QStringList pointersOf(platform::Database &db, const QString &year)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT DISTINCT AMO_PUNT FROM ANMOVIME WHERE AMO_CODGES = ?"
                                                        " AND AMO_PUNT IS NOT NULL AND TRIM(AMO_PUNT) <> ''"),
                                         {year}))
        out << r.at(0).toString();
    return out;
}

// A number that matches no movement counts zero rows and so is no header either.
bool isHeader(platform::Database &db, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODMOV = ?"
                                    " AND (AMO_CODGES IS NULL OR AMO_CODGES = '')"),
                     {number}, 0)
               .toInt() > 0;
}

// The deletions run under their window's progress dialog; a long loop keeps it repainted.
void stillWorking()
{
    if (platform::Progress *progress = platform::Progress::current())
        progress->pulse();
}

// Adds the movements up in memory first and inserts the totals afterwards. It has to run while the
// year's movements still exist, and the caller deletes them next. For example, debits of 10.00,
// 20.50 and 5.25 of one type become a single debit of 35.75.
void writeSummaries(platform::Database &db, const QString &year, const QString &codsup, const QString &codcon)
{
    // Whole cents keep the sum exact: 0.10 and 0.20 are added as 10 and 20, giving 30 cents, with
    // no binary fraction piling up over thousands of rows.
    struct Group {
        qint64 cents = 0;
        QString date, number, valueDate;  // of the latest movement with a date, by date then number
    };
    // Keyed by type and side. The query turns NULL into an empty string, so NULL and empty values
    // fall into the same group. The inner block ends the reading query before the first insert, so
    // no new summary can be read back as a movement.
    std::map<std::pair<QString, QString>, Group> groups;
    {
        // Row by row and unsorted: a year's movements sorted in one go would hold the window up.
        platform::Query q = db.query(QStringLiteral("SELECT COALESCE(AMO_TIPMOV, ''), COALESCE(AMO_DAAV, ''), AMO_IMPORTO,"
                                                    " AMO_DTMOV, AMO_DTVAL, AMO_CODMOV FROM ANMOVIME WHERE AMO_CODGES = ?"),
                                     {year});
        // Counting starts at 1, so the first repaint comes at row 1024 and then every 1024 rows.
        for (int n = 1; q.next(); ++n) {
            Group &g = groups[{q.text(0), q.text(1)}];
            g.cents += money::cents(q.real(2));
            const QString date = q.text(3), number = q.text(5);
            // Dates and numbers are compared as text, the date first; on equal dates the higher
            // number wins. A movement without a date still adds its amount but never supplies the
            // dates, so a group with no dated movement keeps both of them null.
            if (!date.isNull() && (g.date.isNull() || std::pair(date, number) >= std::pair(g.date, g.number))) {
                g.date = date;
                g.number = number;
                // Without a value date the movement date stands for it.
                g.valueDate = q.text(4).isNull() ? date : q.text(4);
            }
            if (n % 1024 == 0)
                stillWorking();
        }
    }
    for (const auto &[key, g] : groups) {
        // The number is asked for inside the loop, once the previous summary is already in the
        // table.
        const QString number = Movements::storedNumber(NuovoNumeroMovimento(db).trimmed());
        // Account '$' with '01' is what spares these rows when deleteYear clears the year's
        // movements. Only side "D" gets the DARE text; any other side, an empty one included, gets
        // the AVERE text. The cents go back to a decimal amount here, 3575 becoming 35.75.
        Movements::insert(db, {{QStringLiteral("AMO_CODMOV"), number},
                               {QStringLiteral("AMO_CODSUP"), codsup},
                               {QStringLiteral("AMO_CODCON"), codcon},
                               {QStringLiteral("AMO_CODGES"), year},
                               {QStringLiteral("AMO_TIPMOV"), key.first},
                               {QStringLiteral("AMO_DTMOV"), g.date},
                               {QStringLiteral("AMO_DTVAL"), g.valueDate},
                               {QStringLiteral("AMO_CONTO"), QStringLiteral("$")},
                               {QStringLiteral("AMO_SOTTO"), QStringLiteral("01")},
                               {QStringLiteral("AMO_CAUSALE"), key.second == QLatin1String("D")
                                                                   ? QStringLiteral("Totale movimenti DARE cancellati")
                                                                   : QStringLiteral("Totale movimenti AVERE cancellati")},
                               {QStringLiteral("AMO_IMPORTO"), static_cast<double>(g.cents) / 100.0},
                               {QStringLiteral("AMO_DAAV"), key.second},
                               {QStringLiteral("AMO_RIP"), QStringLiteral("Z")}});
    }
}

// Returns the first column of the rows found for one code. The values are gathered into a list
// before the caller starts deleting, so a loop over them may remove rows from the very table they
// came from.
QStringList column(platform::Database &db, const QString &sql, const QString &code)
{
    QStringList out;
    for (const QVariantList &r : db.rows(sql, {code}))
        out << r.at(0).toString();
    return out;
}

// Table and column names cannot be bound as parameters, so they are written into the SQL text and
// must come from constants in the code; only the code value is bound.
void deleteBy(platform::Database &db, const char *table, const char *field, const QString &code)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(field)), {code});
}

// Every row of these years in every yearly table, the movements included; returns the pointers the
// deleted movements held.
QStringList dropYears(platform::Database &db, const QStringList &years)
{
    QStringList pointers;
    for (const QString &year : years) {
        stillWorking();
        deleteBy(db, "ANGEST", "AGE_CODGES", year);
        deleteBy(db, "ANCONS", "ACN_CODGES", year);
        for (const auto &[table, field] : kYearTables)
            deleteBy(db, table, field, year);
        // The pointers live in the movements themselves, so they are read before the delete below.
        // Two years may share a pointer, which is kept once so that its movement is recomputed
        // once.
        for (const QString &p : pointersOf(db, year))
            if (!pointers.contains(p))
                pointers << p;
        deleteBy(db, "ANMOVIME", "AMO_CODGES", year);
    }
    return pointers;
}

// A pointed movement with no line left goes; one still pointed to gets the sum of its lines.
void recomputePointed(platform::Database &db, const QStringList &pointers)
{
    for (const QString &p : pointers) {
        stillWorking();
        // Lines are counted over all years and owners, so whatever still points here after the
        // deletion keeps the movement alive.
        const auto lines = db.rows(QStringLiteral("SELECT AMO_IMPORTO FROM ANMOVIME WHERE AMO_PUNT = ?"), {p});
        if (lines.empty()) {
            // Matches nothing when the pointed movement already went with the other rows.
            db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODMOV = ?"), {p});
            continue;
        }
        qint64 cents = 0;
        for (const QVariantList &l : lines)
            cents += money::cents(l.at(0).toDouble());
        // With lines of 100.00 and 50.00 of which the second was deleted, 10000 cents are left and
        // the movement is set to 100.00.
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_IMPORTO = ? WHERE AMO_CODMOV = ?"),
                {static_cast<double>(cents) / 100.0, p});
    }
}

// The condominium's rows, inside the caller's transaction.
void dropCondominium(platform::Database &db, const QString &codcon)
{
    // The years are listed first, because their ANGEST rows disappear in dropYears and their codes
    // are the only way to reach movements that carry no condominium code.
    const QStringList years =
        column(db, QStringLiteral("SELECT AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ?"), codcon);
    QStringList pointers = dropYears(db, years);

    // These letters are found through the staircase and the cadastral rows through the unit, so
    // both lookups must come before ANSCALE and ANINTER are emptied below.
    for (const QString &staircase :
         column(db, QStringLiteral("SELECT ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ?"), codcon))
        deleteBy(db, "ANLETT", "ALE_CODSCA", staircase);
    for (const QString &unit : column(db, QStringLiteral("SELECT AIN_CODINT FROM ANINTER WHERE AIN_CODCON = ?"), codcon))
        deleteBy(db, "ANCATASTO", "ACT_CODINT", unit);
    // The movements of the listed years are gone by now; this picks up the pointers of those left
    // under the condominium's code, for instance movements without a year.
    for (const QString &p : column(db, QStringLiteral("SELECT DISTINCT AMO_PUNT FROM ANMOVIME WHERE AMO_CODCON = ?"
                                                      " AND AMO_PUNT IS NOT NULL AND TRIM(AMO_PUNT) <> ''"),
                                   codcon))
        if (!pointers.contains(p))
            pointers << p;

    // Some of these tables were already cleared year by year. This pass takes the rows that carry
    // the condominium's code but none of its years.
    static const std::pair<const char *, const char *> byCondominium[] = {
        {"ANCONDO", "ACO_CODCON"},  {"ANSCALE", "ASC_CODCON"}, {"ANGEST", "AGE_CODCON"},  {"ANCAUS", "ACA_CODCON"},
        {"ANPROP", "APR_CODCON"},   {"ANINTER", "AIN_CODCON"}, {"ANTBMILL", "ATB_CODCON"}, {"ANMILL", "AMI_CODCON"},
        {"ANPREV", "APV_CODCON"},   {"ANCONS", "ACN_CODCON"},  {"ANRICH", "ARI_CODCON"},  {"ANPAGAM", "APA_CODCON"},
        {"ANSPERS", "ASS_CODCON"},  {"ANTESTI", "ATA_CODCON"}, {"ANTIPCON", "ATC_CODCON"}, {"TMPCONS", "TTP_CODCON"},
        {"TMPKONS", "TTP_CODCON"},  {"TBENEL", "TEN_CODCON"},  {"ANMOVIME", "AMO_CODCON"},
    };
    for (const auto &[table, field] : byCondominium)
        deleteBy(db, table, field, codcon);
    // Comes last so that the sums count only surviving lines. Unlike deleteYear, this does not ask
    // for a header: any pointed movement without lines goes.
    recomputePointed(db, pointers);
}

}  // namespace

void deleteCondominium(platform::Database &db, const QString &codcon)
{
    // Half a deletion is never left: the transaction runs to its end, with no way to stop it.
    platform::Progress progress(QStringLiteral("Cancellazione del condominio in corso..."));
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Does not commit by itself, so that deleteSupercondominium can run it for several members
    // within one transaction.
    dropCondominium(db, codcon);
    tx.commit();
}

void deleteSupercondominium(platform::Database &db, const QString &codsup)
{
    platform::Progress progress(QStringLiteral("Cancellazione del supercondominio in corso..."));
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // The members are found through their ANCONDO rows, which each pass deletes, so the loop runs
    // over a list read beforehand.
    for (const QString &member : column(db, QStringLiteral("SELECT ACO_CODCON FROM ANCONDO WHERE ACO_CODSUP = ?"), codsup))
        dropCondominium(db, member);
    // Only years still carrying the supercondominium's code are left to find, since those of the
    // members went with them.
    QStringList pointers = dropYears(
        db, column(db, QStringLiteral("SELECT AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ?"), codsup));
    for (const QString &unit : column(db, QStringLiteral("SELECT AIN_CODINT FROM ANINTER WHERE AIN_CODSUP = ?"), codsup))
        deleteBy(db, "ANCATASTO", "ACT_CODINT", unit);
    for (const QString &p : column(db, QStringLiteral("SELECT DISTINCT AMO_PUNT FROM ANMOVIME WHERE AMO_CODSUP = ?"
                                                      " AND AMO_PUNT IS NOT NULL AND TRIM(AMO_PUNT) <> ''"),
                                   codsup))
        if (!pointers.contains(p))
            pointers << p;
    // Holds ANGEST, ANINTER and ANMOVIME, from which the years, units and pointers above were
    // read, so it can only be worked through after those lookups.
    static const std::pair<const char *, const char *> bySupercondominium[] = {
        {"ANSUPER", "ASU_CODSUP"}, {"ANCONDO", "ACO_CODSUP"}, {"ANGEST", "AGE_CODSUP"},   {"ANCAUS", "ACA_CODSUP"},
        {"ANPROP", "APR_CODSUP"},  {"ANINTER", "AIN_CODSUP"}, {"ANTBMILL", "ATB_CODSUP"}, {"ANMILL", "AMI_CODSUP"},
        {"ANMOVIME", "AMO_CODSUP"}, {"ANPREV", "APV_CODSUP"}, {"ANCONS", "ACN_CODSUP"},   {"ANRICH", "ARI_CODSUP"},
        {"ANPAGAM", "APA_CODSUP"}, {"ANSPERS", "ASS_CODSUP"}, {"ANTESTI", "ATA_CODSUP"},  {"ANTIPSUP", "ATS_CODSUP"},
        {"TMPCONS", "TTP_CODSUP"}, {"TMPKONS", "TTP_CODSUP"}, {"TBENEL", "TEN_CODSUP"},
    };
    for (const auto &[table, field] : bySupercondominium)
        deleteBy(db, table, field, codsup);
    recomputePointed(db, pointers);
    tx.commit();
}

void recomputeHeaders(platform::Database &db, const QStringList &pointers)
{
    // Numbers of movements that belong to a year, or that no longer exist, are dropped from the
    // list, so recomputePointed neither changes nor deletes them.
    QStringList headers;
    for (const QString &p : pointers)
        if (isHeader(db, p))
            headers << p;
    recomputePointed(db, headers);
}

std::optional<Refusal> deleteYear(platform::Database &db, const QString &year, const QString &codsup,
                                  const QString &codcon, Mode mode)
{
    // The check for the marker applies to this mode only: a year already reduced to its balances
    // can still be removed completely later. The refusal returns before the first write.
    const bool keep = mode == Mode::KeepBalances;
    platform::Progress progress(QStringLiteral("Cancellazione della gestione in corso..."));
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Year codes are unique: the marker is sought by the year alone.
    if (keep && db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = '$'"
                                         " AND ACN_SOTTO = '01'"),
                          {year}, 0)
                       .toInt() > 0)
        return Refusal{QStringLiteral("Gestione già cancellata!"), platform::Icon::Critical};

    if (keep) {
        db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO <> '$'"), {year});
        // This is the marker the check above looks for, so a second run in this mode is refused.
        db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO,"
                               " ACN_DESCR, ACN_DAAV) VALUES (?, ?, ?, '$', '01', '', 'A')"),
                {codsup, codcon, year});
    } else {
        db.exec(QStringLiteral("DELETE FROM ANGEST WHERE AGE_CODGES = ?"), {year});
        db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ACN_CODGES = ?"), {year});
    }
    // Cleared in both modes; a kept year holds on to its ANGEST row, its '$' chart rows and the
    // summaries.
    for (const auto &[table, field] : kYearTables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(field)), {year});

    // Read before any movement of the year is deleted, as the pointers are stored in those rows.
    const QStringList pointers = pointersOf(db, year);
    if (!keep) {
        // Pointed movements that are not payment headers (invoices, bank lines of a split) belong to
        // the year's movements; a header also carries lines of other years, so it is only recomputed.
        for (const QString &p : pointers)
            if (!isHeader(db, p))
                db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODMOV = ?"), {p});
        db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODGES = ?"), {year});
        // Follows the delete, so only lines of other years count. A header with 300.00 from this
        // year and 200.00 from another ends at 200.00; one with lines from this year alone goes.
        recomputeHeaders(db, pointers);
    } else {
        recomputeHeaders(db, pointers);
        // Must precede the delete below, which removes the movements being summed and spares the
        // summaries by their account.
        writeSummaries(db, year, codsup, codcon);
        db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODGES = ? AND NOT (AMO_CONTO = '$' AND AMO_SOTTO = '01')"),
                {year});
        // Runs once the old movements are gone, so that they no longer weigh on the totals, and
        // before the commit, so that the new totals are stored together with the deletion.
        RicalcolaTotaliConsuntivo(db, year);
    }
    tx.commit();
    return std::nullopt;
}

}  // namespace Deletion
