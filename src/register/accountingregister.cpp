/*
 * Builds a numbered register in the work table TMPMOVSTA and, as a separate step, writes its
 * numbers back to the movements. The caller runs check on the typed fields, then fill, which
 * gathers the rows, has number sort and number them, and returns them as Printed. Until update is
 * called with that Printed, the movements and the owner's stored last number stay untouched.
 * Condominiums and supercondominiums share the same statements, with the names taken from an
 * OwnerTable.
 */
#include "accountingregister.h"

#include "forms/fieldwidgets.h"
#include "forms/yearchoice.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Database;

namespace AccountingRegister {

namespace {

// The two forms of the register differ only in the owner table and its key.
struct OwnerTable {
    // These names are put into the SQL text with arg, because table and column names cannot be
    // bound as parameters; they must stay constants of the program.
    const char *table;
    const char *key;
    const char *descrb;
    const char *number;
    const char *date;
    // The column of ANGEST that holds the owner's code, joined to the key of the owner table.
    const char *yearKey;
};
const OwnerTable kCondominiumTable{"ANCONDO", "ACO_CODCON", "ACO_DESCRB", "ACO_UNRC", "ACO_UGRC", "AGE_CODCON"};
const OwnerTable kSupercondominiumTable{"ANSUPER", "ASU_CODSUP", "ASU_DESCRB", "ASU_UNRC", "ASU_UGRC", "AGE_CODSUP"};

const OwnerTable &ownerTable(const Scope &scope) { return scope.super ? kSupercondominiumTable : kCondominiumTable; }

QString sqlName(const char *name) { return QString::fromLatin1(name); }

bool blankDate(const QString &text) { return noDateTyped(text); }

}  // namespace

LastRegister lastRegister(Database &db, const Scope &scope)
{
    const OwnerTable &t = ownerTable(scope);
    LastRegister out;
    const auto found = db.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                   .arg(sqlName(t.date), sqlName(t.number), sqlName(t.table), sqlName(t.key)),
                               {scope.code});
    if (found.empty())
        return out;
    // Null or blank text gives an invalid date, which callers test with isValid.
    out.date = QDate::fromString(found.front().value(0).toString(), Qt::ISODate);
    out.number = std::llround(found.front().value(1).toDouble());
    return out;
}

qint64 number(std::vector<Line> &lines, qint64 last)
{
    // Lines equal in both date and code keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if (a.dtmov != b.dtmov)
            return a.dtmov < b.dtmov;
        return a.codmov < b.codmov;
    });
    // With last = 100 and three lines the numbers are 101, 102 and 103, and 103 is returned.
    for (Line &line : lines)
        line.nrc = ++last;
    return last;
}

std::optional<qint64> lastNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<qint64> n = parseWholeNumber(text);
    // The limit is that of a signed 32-bit integer: 2147483647 passes, 2147483648 is refused.
    if (!n || *n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

std::optional<Refusal> check(const Typed &typed)
{
    using platform::Icon;
    if (!typed.chosen)
        return Refusal{QStringLiteral("Selezionare Supercondominio o Condominio!"), Icon::None};
    // The last date is only tested for being blank here; the window checks that it is a real date
    // when the update uses it.
    if (blankDate(typed.lastDate))
        return Refusal{QStringLiteral("Selezionare ultima data!"), Icon::Critical, LastDateField};
    if (blankDate(typed.from))
        return Refusal{QStringLiteral("Selezionare data iniziale!"), Icon::Critical, FromField};
    if (blankDate(typed.to))
        return Refusal{QStringLiteral("Selezionare data finale!"), Icon::Critical, ToField};
    // A date the field did not get to check on leaving never reaches the statement.
    const QDate from = typedDate(typed.from);
    if (!from.isValid())
        return Refusal{kBadDate, Icon::None, FromField};
    const QDate to = typedDate(typed.to);
    if (!to.isValid())
        return Refusal{kBadDate, Icon::None, ToField};
    // Equal dates pass, giving a register of one day.
    if (to < from)
        return Refusal{QStringLiteral("La data finale deve essere maggiore di quella iniziale!"), Icon::Critical, ToField};
    // A blank number passes, since lastNumber then returns an optional holding 0, which counts as
    // having a value.
    if (!lastNumber(typed.lastNumber))
        return Refusal{QStringLiteral("Numero non corretto!"), Icon::Critical, LastNumberField};
    return std::nullopt;
}

Printed fill(Database &db, const Scope &scope, const QDate &from, const QDate &to, qint64 last)
{
    const OwnerTable &t = ownerTable(scope);
    const QString period = QStringLiteral("DAL ") + from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" AL ")
                           + to.toString(QStringLiteral("dd/MM/yyyy"));
    // The account row must exist in the year's chart; the sub-account row only gives its description.
    const QString gather = QStringLiteral(
        "INSERT INTO TMPMOVSTA (PERIODO, DESCRB, DESCRG, DTGES, CODMOV, DTMOV, CONTO, SOTTO, CAUSALE, DARE, AVERE,"
        " DESCRC, DESCRCC, ATI_DESCR) "
        "SELECT DISTINCT ?, %1, AGE_DESCR, AGE_DTINI, AMO_CODMOV, AMO_DTMOV, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE,"
        " CASE WHEN AMO_DAAV = 'D' THEN AMO_IMPORTO ELSE 0 END, CASE WHEN AMO_DAAV = 'A' THEN AMO_IMPORTO ELSE 0 END,"
        " OWN.ACN_DESCR, ACC.ACN_DESCR, ATI_DESCR "
        "FROM ANMOVIME"
        " INNER JOIN ANGEST ON AGE_CODGES = AMO_CODGES"
        " INNER JOIN %2 ON %3 = %4"
        " LEFT JOIN ANCONS OWN ON OWN.ACN_CODGES = AMO_CODGES AND OWN.ACN_CONTO = AMO_CONTO"
        "  AND OWN.ACN_SOTTO = AMO_SOTTO"
        " INNER JOIN ANCONS ACC ON ACC.ACN_CODGES = AMO_CODGES AND ACC.ACN_CONTO = AMO_CONTO"
        "  AND IFNULL(ACC.ACN_SOTTO, '') = ''"
        " INNER JOIN ANTIPMOV ON ATI_TIPMOV = AMO_TIPMOV "
        "WHERE %3 = ? AND IFNULL(ATI_BCA, '') NOT IN ('', 'A') AND AMO_DTMOV BETWEEN ? AND ?%5")
                               .arg(sqlName(t.descrb), sqlName(t.table), sqlName(t.key), sqlName(t.yearKey),
                                    scope.super ? QStringLiteral(" AND ") + supercondominiumOwnYear() : QString());

    Printed out{scope, {}, last};
    // Emptying, gathering and numbering are committed together, so the work table never shows
    // committed rows still waiting for their number.
    platform::Transaction work(db);
    empty(db);
    // The values follow the order of the placeholders: the period text in the SELECT list, then
    // the owner and the two dates in the WHERE. The condition added for a supercondominium must
    // therefore bring no placeholder of its own.
    db.exec(gather, {period, scope.code, from, to});
    {
        // The block ends the reading query before the same table is updated below. No ORDER BY is
        // needed, because number sorts the lines.
        auto rows = db.query(QStringLiteral("SELECT rowid, CODMOV, DTMOV FROM TMPMOVSTA"));
        while (rows.next())
            out.lines.push_back({rows.text(1), QDate::fromString(rows.text(2), Qt::ISODate), 0, rows.integer(0)});
    }
    out.lastNumber = number(out.lines, last);
    // Sorting has moved the lines, so each finds its work row again by the rowid it carries.
    for (const Line &line : out.lines)
        db.exec(QStringLiteral("UPDATE TMPMOVSTA SET NRC = ? WHERE rowid = ?"), {double(line.nrc), line.row});
    work.commit();
    return out;
}

void empty(Database &db) { db.exec(QStringLiteral("DELETE FROM TMPMOVSTA")); }

void update(Database &db, const Printed &printed, const QDate &date)
{
    const OwnerTable &t = ownerTable(printed.scope);
    platform::Transaction work(db, platform::Transaction::Mode::Immediate);
    // The movements are found by the codes kept in Printed, not through TMPMOVSTA, so the work
    // table may already be empty.
    for (const Line &line : printed.lines)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_NRC = ? WHERE AMO_CODMOV = ?"), {double(line.nrc), line.codmov});
    // A print without lines still stores the date, and with it the last number that was typed. The
    // next call of lastRegister reads both back.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                .arg(sqlName(t.table), sqlName(t.number), sqlName(t.date), sqlName(t.key)),
            {double(printed.lastNumber), date, printed.scope.code});
    work.commit();
}

}  // namespace AccountingRegister
