// Runs after every other test (see tests/CMakeLists.txt): the statements the program ran during them,
// planned with EXPLAIN QUERY PLAN on a database of the current structure, may not read the whole of a
// large table. The engine keeps no statistics here, as in the program's own files, so these plans are
// the ones a studio's file gets.

#include "support/sqlcapture.h"
#include "support/testdb.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace {

// Statements that may read a whole large table, and why. Each is picked by its caller and pieces of its text.
struct Allowed {
    const char *caller;    // the source file under src/
    const char *contains;  // pieces the statement holds, separated by '|'; "" for any
    const char *lacks;     // pieces it holds none of, separated by '|'; "" for none
    const char *reason;
};

const Allowed kAllowed[] = {
    {"schema/upgrade.cpp", "", "", "an upgrade step changes or checks every row of a table, once per file"},
    {"schema/schema.cpp", "", "", "the structure of a new or older file, made before it holds any row"},
    {"payments/matching.cpp", "", " = ?",
     "the summaries of every condominium or supercondominium at once match every request and payment of the studio"},
    {"prints_movements/movementprint.cpp", "", " = ?",
     "a print of every condominium, without a condominium, year or account chosen, reads every movement"},
    {"tax_forms/controlprints.cpp", "", "O.ACO_CODCON = ?|O.ASU_CODSUP = ?|F.AFO_CODFOR = ?",
     "a control of the tax forms over a period for every condominium and supplier reads the movements by date; an "
     "index by date, spread over every condominium's rows, made a year's deletion 1.6 times slower in the studio"},
    {"forms/deletion.cpp", "ACN_CODCON = ?|ACN_CODSUP = ?|APA_CODCON = ?|APA_CODSUP = ?|ASS_CODCON = ?|ASS_CODSUP = ?", "",
     "the deletion of a condominium or supercondominium, rare, looks for its code in tables no other work searches "
     "by it; an index each would be kept up on every write"},
    {"data_utilities/deletion.cpp", "ACN_CODCON = ?|ACN_CODSUP = ?|APA_CODCON = ?|APA_CODSUP = ?|ASS_CODCON = ?|ASS_CODSUP = ?", "",
     "as above: the rows under a deleted condominium's or supercondominium's code without a year of theirs"},
    {"shell/compattazione.cpp", " NOT INDEXED| INDEXED BY ", "",
     "the check of a backup copy or a compacted file reads every table and every index of it through, once"},
    {"platform/recordset.cpp", "SELECT rs_key_ FROM (", "",
     "a search in a grid (Recordset::matchingKeys) runs its condition over the grid's whole table; noted for the "
     "platform's record set"},
};

bool holdsAny(const QString &sql, const char *pieces)
{
    for (const QString &piece : QString::fromLatin1(pieces).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (sql.contains(piece))
            return true;
    return false;
}

bool allowed(const SqlCapture::Statement &s)
{
    for (const Allowed &a : kAllowed)
        if (s.caller == QLatin1String(a.caller) && (!*a.contains || holdsAny(s.sql, a.contains))
            && !holdsAny(s.sql, a.lacks))
            return true;
    return false;
}

// A scan of the whole table, in row or index order, or an index built for the statement from every row.
bool readsWhole(const QString &detail)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN TABLE (ANMOVIME|ANRICH|ANPAGAM|ANSPERS|ANCONS)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression automatic(
        QStringLiteral("^SEARCH TABLE (ANMOVIME|ANRICH|ANPAGAM|ANSPERS|ANCONS)\\b.*AUTOMATIC"),
        QRegularExpression::CaseInsensitiveOption);
    return scan.match(detail).hasMatch() || automatic.match(detail).hasMatch();
}

bool statementWithoutPlan(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(PRAGMA|BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE|ATTACH|DETACH|VACUUM|ANALYZE|DROP|ALTER)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool creates(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// A table or view made at run time. Indexes are never made here: the file has the current structure's own.
bool makesTable(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?(TABLE|VIEW)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// The plan's lines, or nothing when the statement does not prepare on this file. Its parameters stay
// unbound: the plan does not depend on their values.
std::optional<QStringList> planOf(platform::Database &db, const QString &sql)
{
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    QStringList lines;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

}  // namespace

TEST(PlanCheck, NoStatementOfTheProgramReadsAWholeLargeTable)
{
    const auto statements = SqlCapture::read(QStringLiteral(TESSARO_SQL_CAPTURE_DIR));
    ASSERT_GT(statements.size(), 100u) << "too few statements kept in " << TESSARO_SQL_CAPTURE_DIR
                                       << ": did the other tests run first?";
    TestDb t;
    platform::Database &db = t.db();

    // Tables made at run time come from captured statements too: they are made first, as often as
    // one needs another, so that the statements reading them can be planned.
    std::map<QString, QStringList> plans;  // by statement text
    std::set<QString> pending;
    for (const auto &s : statements)
        if (makesTable(s.sql))
            pending.insert(s.sql);
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const auto plan = planOf(db, *it);
            bool made = false;
            try {
                db.exec(*it);
                made = true;
            } catch (const platform::DbError &) {
            }
            if (plan && made) {
                plans[*it] = *plan;
                it = pending.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }

    // Every plan, for a reader who looks for the ones that search a large range.
    QFile all(QStringLiteral(TESSARO_SQL_CAPTURE_DIR) + QStringLiteral(".plans.txt"));
    all.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    int checked = 0;
    QStringList unplanned, failures;
    for (const auto &s : statements) {
        if (statementWithoutPlan(s.sql))
            continue;
        std::optional<QStringList> plan;
        if (const auto found = plans.find(s.sql); found != plans.end())
            plan = found->second;
        else if (!creates(s.sql))
            plan = planOf(db, s.sql);
        if (!plan) {
            // Tables of a linked file or of a test's own making, or structure already in place.
            if (!creates(s.sql))
                unplanned << s.caller + QStringLiteral(": ") + s.sql.simplified();
            continue;
        }
        ++checked;
        all.write((s.caller + QStringLiteral(": ") + s.sql.simplified() + QStringLiteral("\n    ")
                   + plan->join(QStringLiteral("\n    ")) + QStringLiteral("\n"))
                      .toUtf8());
        QStringList whole;
        for (const QString &line : *plan)
            if (readsWhole(line))
                whole << line;
        if (!whole.isEmpty() && !allowed(s))
            failures << QStringLiteral("%1: %2\n    %3").arg(s.caller, s.sql.simplified(), whole.join(QStringLiteral("\n    ")));
    }
    std::printf("%d statements planned, %lld could not be planned on a fresh file (listed in %s.plans.txt)\n",
                checked, static_cast<long long>(unplanned.size()), TESSARO_SQL_CAPTURE_DIR);
    for (const QString &u : unplanned)
        all.write((QStringLiteral("not planned: ") + u + QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements read a whole large table:\n"
                                    << qPrintable(failures.join(QStringLiteral("\n")));
}
