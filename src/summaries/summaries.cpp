/*
 * Fills TMPVERGLO with the lines of the summary prints, and supplies the windows' pick lists and
 * the digit that fits a combination of choices. Payment prints read ANPAGAM directly through
 * paymentLines(). Arrears and statements first run the matching through runChain() and then copy
 * rows of TMPVERS with selectionLines(), so that order is fixed. Each print function works in one
 * transaction: it empties the old lines, writes the new ones, commits and returns the number of
 * rows written. Placeholders are bound by position, so the values must follow the order in which
 * the SQL text is put together.
 */
#include "summaries.h"

#include "forms/selectors.h"
#include "forms/yearchoice.h"
#include "payments/matching.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QStringList>

namespace {

using platform::Params;

// Surname and name, each trimmed: a person without a name keeps the surname.
const QString kPayerName =
    QStringLiteral("TRIM(IFNULL(ANPERS.APE_COGNOME, '')) || ' ' || TRIM(IFNULL(ANPERS.APE_NOME, ''))");

// ISO text such as 2024-03-05 sorts as text in date order, which the comparison in paidWithin()
// relies on.
QString summaryDate(const QDate &date) { return date.toString(Qt::ISODate); }

// The payment lines of the payment prints: the year of the payment's own movement decides its group.
QString paymentLines(bool super, const QString &denom)
{
    // The first placeholder is the period; DENOM is either a second placeholder or an SQL
    // expression that binds nothing. The text always ends in a complete condition, "1 = 1" for
    // condominiums, so callers can append " AND ..." directly. The joins are inner: a payment
    // whose year has no condominium drops out of the condominium form, and likewise for
    // supercondominiums.
    return QStringLiteral(
               "INSERT INTO TMPVERGLO (PERIODO, DENOM, APA_DTPAGA, DESCRB, AIN_DESCR, AGE_DESCR, ACA_DESCR, APA_IMPORTO,"
               " AMO_PUNT, AIN_CODINTORD, ASC_CODSCA, ASC_DESCR)"
               " SELECT ?, %1, ANPAGAM.APA_DTPAGA, %2, ANINTER.AIN_DESCR, ANGEST.AGE_DESCR, ANCAUS.ACA_DESCR,"
               " ANPAGAM.APA_IMPORTO, ANMOVIME.AMO_PUNT, ANINTER.AIN_CODINTORD, ANSCALE.ASC_CODSCA, ANSCALE.ASC_DESCR"
               " FROM ANPAGAM JOIN ANPERS ON ANPERS.APE_CODPER = ANPAGAM.APA_CODPER"
               " JOIN ANMOVIME ON ANMOVIME.AMO_CODMOV = ANPAGAM.APA_CODMOV"
               " JOIN ANGEST ON ANGEST.AGE_CODGES = ANMOVIME.AMO_CODGES"
               " JOIN ANCAUS ON ANCAUS.ACA_CODCAU = ANPAGAM.APA_CODCAU"
               " JOIN ANINTER ON ANINTER.AIN_CODINT = ANPAGAM.APA_CODINT"
               " %3"
               " JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA"
               " WHERE %4")
        .arg(denom, super ? QStringLiteral("ANSUPER.ASU_DESCRB") : QStringLiteral("ANCONDO.ACO_DESCRB"),
             super ? QStringLiteral("JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANGEST.AGE_CODSUP")
                   : QStringLiteral("JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANGEST.AGE_CODCON"),
             super ? supercondominiumOwnYear(QStringLiteral("ANGEST")) : QStringLiteral("1 = 1"));
}

void paidWithin(const Summaries::Choice &choice, QString &sql, Params &params)
{
    // The filter needs both dates; with one missing, no date condition is added. Both ends are
    // included, and only the first ten characters count: a payment stored as 2024-01-31 14:30
    // still falls within a period ending 2024-01-31. Call it before appending conditions with
    // later placeholders, since it adds its two values at the end.
    if (choice.from.isValid() && choice.to.isValid()) {
        sql += QStringLiteral(" AND substr(ANPAGAM.APA_DTPAGA, 1, 10) BETWEEN ? AND ?");
        params << summaryDate(choice.from) << summaryDate(choice.to);
    }
}

// One column of TMPVERGLO filled from the selection of TMPVERS.
struct Column {
    const char *name;
    // An SQL expression, or "?" for a bound value. Both members are bare pointers, so the text
    // they point to must live until selectionLines() has built its statement.
    const char *value;
};

// The rows of TMPVERS that the print keeps, with their unit, group, cause, year and staircase (and
// person, when PERSONS), into TMPVERGLO; FIRST holds the values of the leading placeholders.
int selectionLines(platform::Database &db, const Summaries::Choice &choice, Matching::Kept kept,
                   const std::vector<Column> &columns, bool persons, Params first)
{
    // Names and expressions are collected in step, so the nth column of the INSERT receives the
    // nth expression of the SELECT.
    QStringList names, values;
    for (const Column &c : columns) {
        names << QLatin1String(c.name);
        values << QLatin1String(c.value);
    }
    const bool super = choice.supercondominiums;
    QString sql = QStringLiteral("INSERT INTO TMPVERGLO (") + names.join(QStringLiteral(", "))
                  + QStringLiteral(") SELECT ") + values.join(QStringLiteral(", "))
                  + QStringLiteral(" FROM TMPVERS JOIN ANINTER ON ANINTER.AIN_CODINT = TMPVERS.ARI_CODINT");
    sql += super ? QStringLiteral(" JOIN ANSUPER ON ANSUPER.ASU_CODSUP = TMPVERS.ASU_CODSUP")
                 : QStringLiteral(" JOIN ANCONDO ON ANCONDO.ACO_CODCON = TMPVERS.ACO_CODCON");
    sql += QStringLiteral(
        " JOIN ANCAUS ON ANCAUS.ACA_CODCAU = TMPVERS.ACA_CODCAU"
        " JOIN ANGEST ON ANGEST.AGE_CODGES = TMPVERS.AGE_CODGES"
        " JOIN ANSCALE ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA");
    if (persons)
        sql += QStringLiteral(" JOIN ANPERS ON ANPERS.APE_CODPER = TMPVERS.APE_CODPER");
    Matching::Selection selection;
    selection.groups = super ? Matching::Groups::Supercondominiums : Matching::Groups::Condominiums;
    selection.kept = kept;
    selection.group = choice.group;
    selection.year = choice.year;
    selection.from = choice.from;
    selection.to = choice.to;
    // The select list stands before the WHERE, so the values of its "?" columns have to open the
    // parameter list. The condition is built before exec reads that same list.
    sql += QStringLiteral(" WHERE ") + Matching::selected(selection, first);
    return db.exec(sql, first);
}

// The descriptions and staircase every arrears and statement line carries.
std::vector<Column> selectionTail(bool super)
{
    return {{"DESCRB", super ? "ANSUPER.ASU_DESCRB" : "ANCONDO.ACO_DESCRB"},
            {"AIN_DESCR", "ANINTER.AIN_DESCR"},
            {"AGE_DESCR", "ANGEST.AGE_DESCR"},
            {"ACA_DESCR", "ANCAUS.ACA_DESCR"}};
}

// Neither these columns nor those of selectionTail() hold a placeholder, so placing them after the
// "?" columns does not shift any bound value.
std::vector<Column> selectionStairs()
{
    return {{"AIN_CODINTORD", "ANINTER.AIN_CODINTORD"},
            {"ASC_CODSCA", "ANSCALE.ASC_CODSCA"},
            {"ASC_DESCR", "ANSCALE.ASC_DESCR"}};
}

std::vector<Column> joined(std::vector<Column> a, const std::vector<Column> &b)
{
    // A's columns stay in front, which keeps the "?" columns leading when calls are nested.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The matching reads only the requests of the print's condominium or supercondominium and year, when
// chosen: the print keeps no others (selectionLines).
void runChain(platform::Database &db, const Summaries::Choice &choice, bool lastPaid)
{
    // The group code goes into codsup or codcon according to the scope, and the other keeps its
    // default. The owner is taken as given: the condominium prints clear it beforehand to match
    // everyone's requests.
    Matching::Chain chain;
    chain.owner = choice.owner;
    chain.groups = choice.supercondominiums ? Matching::Groups::Supercondominiums : Matching::Groups::Condominiums;
    chain.lastPaid = lastPaid;
    (choice.supercondominiums ? chain.codsup : chain.codcon) = choice.group;
    chain.year = choice.year;
    Matching::fill(db, chain);
}

void emptyLines(platform::Database &db) { db.exec(QStringLiteral("DELETE FROM TMPVERGLO")); }

}  // namespace

namespace Summaries {

void empty(platform::Database &db)
{
    // Clears the print lines and also what the matching left behind; the print functions
    // themselves call only emptyLines() before writing.
    emptyLines(db);
    Matching::clear(db);
}

QString periodText(const QString &from, const QString &to)
{
    // For example, "01/01/2024" and "31/01/2024" give "DAL 01/01/2024 AL 31/01/2024".
    return QStringLiteral("DAL ") + from + QStringLiteral(" AL ") + to;
}

std::optional<double> minimumAmount(const QString &text)
{
    const QString t = text.trimmed();
    // Tested before parsing, because kNoMinimumText is what the arrears window puts in the field
    // when the unit detail is off. A blank field means the same, whereas nullopt is kept for text
    // that is not a number.
    if (t.isEmpty() || t == kNoMinimumText)
        return kNoMinimum;
    const auto value = parseDecimal(t);
    if (!value)
        return std::nullopt;
    return Arrotonda(*value, 2);
}

Choices persons(platform::Database &db)
{
    // IFNULL is needed because joining a NULL with || makes the whole name NULL. The parts are not
    // trimmed here, unlike in kPayerName. The code as second sort key gives people of the same
    // name a fixed order.
    return choicesFrom(db, QStringLiteral("SELECT IFNULL(APE_COGNOME, '') || ' ' || IFNULL(APE_NOME, '') AS DENOM, APE_CODPER"
                                             " FROM ANPERS ORDER BY DENOM COLLATE NAMES, APE_CODPER"));
}

Choices condominiums(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB, ACO_CODCON"));
}

Choices supercondominiums(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER ORDER BY ASU_DESCRB, ASU_CODSUP"));
}

Choices ownerCondominiums(platform::Database &db, const QString &owner)
{
    // ANPROP can hold several rows for one person in the same condominium; the grouping reduces
    // them to one entry. An owner with three such rows sees the condominium once.
    return choicesFrom(db,
                          QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO"
                                         " JOIN ANPROP ON ANPROP.APR_CODCON = ANCONDO.ACO_CODCON"
                                         " WHERE ANPROP.APR_CODPER = ?"
                                         " GROUP BY ACO_CODCON, ACO_DESCRB ORDER BY ACO_DESCRB, ACO_CODCON"),
                          {owner});
}

Choices ownerSupercondominiums(platform::Database &db, const QString &owner)
{
    return choicesFrom(db,
                          QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER"
                                         " JOIN ANPROP ON ANPROP.APR_CODSUP = ANSUPER.ASU_CODSUP"
                                         " WHERE ANPROP.APR_CODPER = ?"
                                         " GROUP BY ASU_CODSUP, ASU_DESCRB ORDER BY ASU_DESCRB, ASU_CODSUP"),
                          {owner});
}

Choices years(platform::Database &db, bool supercondominium, const QString &code)
{
    // Newest year first, by starting date. One code is bound in either case, so the condition from
    // supercondominiumYears() must contain exactly one placeholder, as the condominium one does.
    return choicesFrom(
        db,
        supercondominium
            ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ") + supercondominiumYears()
                  + QStringLiteral(" ORDER BY AGE_DTINI DESC, AGE_CODGES")
            : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ?"
                             " ORDER BY AGE_DTINI DESC, AGE_CODGES"),
        {code});
}

int paymentsOfOwner(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    int written = 0;
    // A year with a condominium gives a condominium line; a supercondominium's own year the other.
    for (const bool super : {false, true}) {
        // Both passes bind the same values in the same order: period, owner's name, owner's code,
        // then the dates if there are any. The result is the sum of the two row counts.
        QString sql = paymentLines(super, QStringLiteral("?")) + QStringLiteral(" AND ANPAGAM.APA_CODPER = ?");
        Params params{choice.period, choice.ownerName, choice.owner};
        paidWithin(choice, sql, params);
        written += db.exec(sql, params);
    }
    tx.commit();
    return written;
}

int instalmentsOfOwner(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    const bool super = choice.supercondominiums;
    QString sql = paymentLines(super, QStringLiteral("?")) + QStringLiteral(" AND ANPAGAM.APA_CODPER = ?");
    Params params{choice.period, choice.ownerName, choice.owner};
    paidWithin(choice, sql, params);
    // An empty group or year means no restriction. Each value is appended together with its
    // condition: with a period and a group but no year, the list is period, name, owner, from, to,
    // group.
    if (!choice.group.isEmpty()) {
        sql += super ? QStringLiteral(" AND ANSUPER.ASU_CODSUP = ?") : QStringLiteral(" AND ANCONDO.ACO_CODCON = ?");
        params << choice.group;
    }
    if (!choice.year.isEmpty()) {
        sql += QStringLiteral(" AND ANGEST.AGE_CODGES = ?");
        params << choice.year;
    }
    const int written = db.exec(sql, params);
    tx.commit();
    return written;
}

int condominiumPayments(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    const bool super = choice.supercondominiums;
    const QString groupOf = super ? supercondominiumYears() : QStringLiteral("AGE_CODCON = ?");
    // The code of the year whose balances the chosen one takes over. A missing row, a NULL or
    // blanks all end up as an empty string, which skips the second insert.
    const QString carried =
        db.scalar(QStringLiteral("SELECT AGE_RCODGES FROM ANGEST WHERE ") + groupOf + QStringLiteral(" AND AGE_CODGES = ?"),
                  {choice.group, choice.year}, QString())
            .toString()
            .trimmed();
    // Run once for the chosen year and, when there is one, once for the carried year. If year B
    // carries A, the first run takes all payments of B, the second only those of A whose cause has
    // ACA_CODCAU1 '998' and ACA_PERS 'C'. The same group and period limit both.
    const auto insert = [&](const QString &year, bool adjustmentOnly) {
        QString sql = paymentLines(super, kPayerName)
                      + (super ? QStringLiteral(" AND ANSUPER.ASU_CODSUP = ?") : QStringLiteral(" AND ANCONDO.ACO_CODCON = ?"))
                      + QStringLiteral(" AND ANGEST.AGE_CODGES = ?");
        Params params{choice.period, choice.group, year};
        if (adjustmentOnly)
            sql += QStringLiteral(" AND ANCAUS.ACA_CODCAU1 = '998' AND ANCAUS.ACA_PERS = 'C'");
        paidWithin(choice, sql, params);
        // Column 2 of the SELECT is the payer's name. The order holds within one insert, so the
        // lines of the carried year are written after all those of the chosen year.
        sql += QStringLiteral(" ORDER BY 2, ANPAGAM.APA_DTPAGA");
        return db.exec(sql, params);
    };
    int written = insert(choice.year, false);
    // What the owners paid toward the balances this year takes over.
    if (!carried.isEmpty())
        written += insert(carried, true);
    tx.commit();
    return written;
}

int arrearsOfOwner(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    // Must come before selectionLines(), which reads the TMPVERS rows of this matching.
    runChain(db, choice, false);
    const bool super = choice.supercondominiums;
    // The arrears use the payment columns for other data: APA_DTPAGA receives the due date
    // ARI_DTSCAD, and APA_IMPORTO the amount still owed.
    const int written = selectionLines(
        db, choice, Matching::Kept::Owed,
        joined(joined({{"PERIODO", "?"}, {"DENOM", "?"}, {"APA_DTPAGA", "TMPVERS.ARI_DTSCAD"}}, selectionTail(super)),
               joined({{"APA_IMPORTO", "TMPVERS.DOVUTO"}}, selectionStairs())),
        false, {choice.period, choice.ownerName});
    tx.commit();
    return written;
}

int arrearsOfCondominium(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    // A copy without the owner, so that an owner left in the choice does not narrow the matching.
    Choice everyone = choice;
    everyone.owner.clear();
    runChain(db, everyone, true);
    const bool super = choice.supercondominiums;
    // Held in a local because the DENOM column keeps only a pointer to these bytes; a temporary
    // would be gone before the SQL is built.
    const QByteArray payer = kPayerName.toLatin1();
    // IMPMIN precedes PERIODO in the columns, so the minimum is bound before the period. It is
    // only written on each row: no row is left out here for falling below it.
    const int written = selectionLines(
        db, choice, Matching::Kept::Owed,
        joined(joined({{"IMPMIN", "?"}, {"PERIODO", "?"}, {"DENOM", payer.constData()},
                       {"APA_DTPAGA", "TMPVERS.ARI_DTSCAD"}},
                      selectionTail(super)),
               joined({{"APA_IMPORTO", "TMPVERS.DOVUTO"}}, selectionStairs())),
        true, {choice.minimum, choice.period});
    tx.commit();
    return written;
}

int statementOfOwner(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    runChain(db, choice, true);
    const bool super = choice.supercondominiums;
    // A statement shows request and payment side by side: ARI_DTPAGA receives the due date and
    // ARI_IMPORTO the amount requested, while APA_DTPAGA and APA_IMPORTO carry the payment.
    const int written = selectionLines(
        db, choice, Matching::Kept::Unconfirmed,
        joined(joined({{"PERIODO", "?"}, {"DENOM", "?"}, {"ARI_DTPAGA", "TMPVERS.ARI_DTSCAD"},
                       {"APA_DTPAGA", "TMPVERS.APA_DTPAGA"}},
                      selectionTail(super)),
               joined({{"ARI_IMPORTO", "TMPVERS.ARI_IMPORTO"}, {"APA_IMPORTO", "TMPVERS.APA_IMPORTO"}},
                      selectionStairs())),
        false, {choice.period, choice.ownerName});
    tx.commit();
    return written;
}

int statementOfCondominium(platform::Database &db, const Choice &choice)
{
    platform::Transaction tx(db);
    emptyLines(db);
    Choice everyone = choice;
    everyone.owner.clear();
    runChain(db, everyone, true);
    const bool super = choice.supercondominiums;
    // No DENOM column is written and ANPERS is not joined, so the period is the only leading
    // value.
    const int written = selectionLines(
        db, choice, Matching::Kept::Unconfirmed,
        joined(joined({{"PERIODO", "?"}, {"ARI_DTPAGA", "TMPVERS.ARI_DTSCAD"}, {"APA_DTPAGA", "TMPVERS.APA_DTPAGA"}},
                      selectionTail(super)),
               joined({{"ARI_IMPORTO", "TMPVERS.ARI_IMPORTO"}, {"APA_IMPORTO", "TMPVERS.APA_IMPORTO"}},
                      selectionStairs())),
        false, {choice.period});
    tx.commit();
    return written;
}

// Rules are tried in table order and the first that fits wins. In kVerProDigits, a group without a
// year and boxes "01" fail the first two rows on the group and the third (".0") on box 1; the
// fourth (".1") gives '4'.
std::optional<QChar> digitOf(const DigitTable &table, const DigitState &state)
{
    // A negative value accepts either state, 1 asks for a choice and 0 for none.
    const auto fits = [](int want, bool have) { return want < 0 || (want == 1) == have; };
    for (const DigitRule &rule : table) {
        if (!fits(rule.group, state.group) || !fits(rule.year, state.year))
            continue;
        bool boxes = true;
        for (int i = 0; rule.boxes[i] != '\0'; ++i) {
            // A box the state does not have counts as unticked, and boxes beyond the end of the
            // pattern are not looked at.
            const QChar have = i < state.boxes.size() ? state.boxes[i] : QLatin1Char('0');
            if (rule.boxes[i] != '.' && QLatin1Char(rule.boxes[i]) != have)
                boxes = false;
        }
        if (boxes)
            return QLatin1Char(rule.digit);
    }
    return std::nullopt;
}

// Boxes by index: 0 "Condominio / supercondominio", then as each window numbers them.
const DigitTable kVerGloDigits = {{-1, -1, "0000", '1'}, {-1, -1, "1000", '2'}, {-1, -1, "1100", '3'},
                                  {-1, -1, "1110", '4'}, {-1, -1, "1111", '5'}};
// A year appears only together with a group; there is no row for a year alone.
const DigitTable kVerProDigits = {{0, 0, ".0", '1'}, {0, 0, ".1", '2'}, {1, 0, ".0", '3'},
                                  {1, 0, ".1", '4'}, {1, 1, ".0", '5'}, {1, 1, ".1", '6'}};
const DigitTable kVerCondDigits = {{-1, -1, ".0", '1'}, {-1, -1, ".1", '2'}};
// Box 0 is ticked in every row, so the digit varies with the group, the year and the unit box:
// group and year with "11" give '6'.
const DigitTable kScoProDigits = {{0, 0, "10", '1'}, {0, 0, "11", '2'}, {1, 0, "10", '3'},
                                  {1, 0, "11", '4'}, {1, 1, "10", '5'}, {1, 1, "11", '6'}};
// Box 3, the detail by unit, fits only with a group, and a year fits only with box 3 ticked. Other
// combinations give no digit.
const DigitTable kScoConDigits = {{0, 0, "1110", '0'}, {1, 0, "1110", '1'}, {1, 0, "1111", '2'}, {1, 1, "1111", '3'}};
const DigitTable kEstProDigits = {{0, 0, "1111", '1'}, {1, 0, "1111", '2'}, {1, 1, "1111", '3'}};
// The year is ignored here: only the presence of a group separates '1' from '2'.
const DigitTable kEstConDigits = {{0, -1, "111", '1'}, {1, -1, "111", '2'}};

}  // namespace Summaries
