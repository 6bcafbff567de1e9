/*
 * Builds the statement of one year's expenses for either the tenants or the landlords and leaves
 * it in TMPSTCONS, ready for printing. fill makes a single pass over the chart rows, which must
 * come grouped by account because a change of account is what closes a total. Along the way it
 * keeps two running sums, one for the open account and one for the whole statement, and each
 * printed line is inserted as soon as it is known. The stored query is set last, after the commit,
 * so the template reads a finished table.
 */
#include "competence.h"

#include "shares.h"

#include "charts/chartflag.h"
#include "closing_budget/yearheading.h"
#include "closing_final/rebuild.h"
#include "closing_final/statement.h"
#include "shell/funzioni.h"

using platform::Database;

namespace {

// A null value becomes an empty but non-null string, so a null account or sub-account compares
// equal to an empty one.
QString textOfValue(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

}  // namespace

namespace CompetenceStatement {

QString templateName(bool tenants) { return tenants ? QStringLiteral("stConsuConduttore") : QStringLiteral("stConsuLocatore"); }

QString title(bool tenants)
{
    return tenants ? QStringLiteral("Estratto spese di competenza conduttore")
                   : QStringLiteral("Estratto spese di competenza locatore");
}

// Returns a refusal when the year has no printable rows, otherwise nullopt once the table and the
// stored query are ready. The tenants flag must be the one later given to templateName and title,
// because both statements share the same table and query.
std::optional<Refusal> fill(Database &db, const YearPrintChoice &choice, bool tenants)
{
    const Refusal nothing{QStringLiteral("Consuntivo inesistente!")};
    // Tested before the rebuild so that a year with nothing to print is refused without touching
    // its totals. The rows are read again afterwards because the rebuild may change them.
    if (FinalStatement::printableRows(db, choice.yearCode).empty())
        return nothing;
    RicalcolaTotaliConsuntivo(db, choice.yearCode);
    const auto rows = FinalStatement::printableRows(db, choice.yearCode);
    if (rows.empty())
        return nothing;

    QStringList heading = YearHeading::ownerLines(db, choice.supercondominium, choice.ownerCode);
    // write takes heading[0] to heading[3], so the owner's lines and this title must give at least
    // four entries together.
    heading << YearHeading::titleLine(db, QStringLiteral("RENDICONTO"), choice.yearCode, choice.yearDescr);

    // Emptying the table and filling it again are committed as one step.
    platform::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM TMPSTCONS"));
    qint64 riga = 1;
    // Numbers the lines from 1 in the order of the calls and repeats the heading on each. The
    // first amount column is for movements, the second for sub-accounts and the third for account
    // and grand totals.
    auto write = [&](const QString &descr, double c1, double c2, double c3, const QVariant &conto,
                     const QVariant &sotto) {
        db.exec(QStringLiteral("INSERT INTO TMPSTCONS (RIGA, INT1, INT2, INT3, INT4, DESCRIZ, IMPORTO_1C, IMPORTO_2C, "
                               "IMPORTO_3C, CONTO, SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {riga++, heading[0], heading[1], heading[2], heading[3], descr, c1, c2, c3, conto, sotto});
    };

    double grand = 0;
    double accumulator = 0;
    QString current = textOfValue(rows.front().value(0));
    for (const QVariantList &row : rows) {
        const QString conto = textOfValue(row.value(0));
        const QString sotto = textOfValue(row.value(1));
        // The total belongs to the account just left, so it is written under current before
        // current moves on. A total that rounds to zero gets no line.
        if (conto != current) {
            accumulator = Arrotonda(accumulator, 2);
            if (accumulator != 0)
                write(QStringLiteral(""), 0, 0, accumulator, current, QStringLiteral(""));
            grand += accumulator;
            accumulator = 0;
            current = conto;
        }
        // A row without a sub-account is the account itself: it can give a heading but adds
        // nothing to the totals, since the amounts come from its sub-accounts. A null percentage
        // counts as 100 for the tenants, so sub-accounts at 100 and null sum to 200 for the
        // tenants and 0 for the landlords, who then get no heading.
        if (sotto.isEmpty()) {
            // A heading only for an account some of whose sub-accounts fall to the party at all.
            const QVariant s = db.scalar(
                tenants ? QStringLiteral("SELECT SUM(IFNULL(ACN_PCONDUT, 100)) FROM ANCONS WHERE ACN_CODGES = ? "
                                         "AND ACN_CONTO = ? AND IFNULL(ACN_SOTTO, '') <> ''")
                        : QStringLiteral("SELECT SUM(100 - IFNULL(ACN_PCONDUT, 100)) FROM ANCONS WHERE ACN_CODGES = ? "
                                         "AND ACN_CONTO = ? AND IFNULL(ACN_SOTTO, '') <> ''"),
                {choice.yearCode, conto});
            if (!s.isNull() && s.isValid() && s.toDouble() != 0)
                write(textOfValue(row.value(2)).trimmed(), 0, 0, 0, conto, QStringLiteral(""));
            continue;
        }
        const QVariant pcondut = row.value(6);
        const double percent = Shares::partyPercent(pcondut, tenants);
        // A debit balance of 200 at 30 percent gives a share of 60.
        const double share = Shares::debitLessCredit(row.value(4).toDouble(), textOfValue(row.value(3))) * percent / 100.0;
        // The unrounded share is accumulated and rounded once per account: three shares of 33.333
        // show as 33.33 each, but the account total is 100.00.
        accumulator += share;
        const double shown = Arrotonda(share, 2);
        const QString label = Shares::competenceLabel(textOfValue(row.value(2)), pcondut, tenants);
        // A sub-account marked S is printed in detail: its label, its movements by date and code,
        // then its share on a line of its own.
        if (textOfValue(row.value(5)) == QLatin1String("S")) {
            if (shown != 0)
                write(label, 0, 0, 0, conto, sotto);
            auto q = db.query(QStringLiteral("SELECT AMO_IMPORTO, AMO_DAAV, AMO_NOTE FROM ANMOVIME WHERE AMO_CODGES = ? "
                                             "AND AMO_CONTO = ? AND AMO_SOTTO = ? ORDER BY AMO_DTMOV, AMO_CODMOV"),
                              {choice.yearCode, conto, sotto});
            while (q.next()) {
                const double value = Shares::debitLessCredit(q.value(0).toDouble(), textOfValue(q.value(1)));
                const double movementShare = value * percent / 100.0;
                if (movementShare == 0)
                    continue;
                const double rounded = Arrotonda(movementShare, 2);
                const QStringList lines = Shares::noteLines(textOfValue(q.value(2)));
                if (lines.isEmpty()) {
                    write(QStringLiteral(""), rounded, 0, 0, conto, sotto);
                    continue;
                }
                // A note may take several lines; the amount goes on the last one only, so that it
                // is printed once.
                for (qsizetype i = 0; i < lines.size(); ++i)
                    write(QStringLiteral(" ") + lines[i], i + 1 == lines.size() ? rounded : 0.0, 0, 0, conto, sotto);
            }
            if (shown != 0)
                write(QStringLiteral(""), 0, shown, 0, conto, sotto);
        } else if (shown != 0) {
            write(label, 0, shown, 0, conto, sotto);
        }
    }
    // No later row closes the last account, so its total is added and written here.
    if (accumulator != 0) {
        grand += accumulator;
        write(QStringLiteral(""), 0, 0, Arrotonda(accumulator, 2), QVariant(), QVariant());
    }
    // The null account marks this line for the stored query, which keeps a zero in the third
    // column only where CONTO is null.
    write(tenants ? QStringLiteral("Totale spese di competenza dei conduttori")
                  : QStringLiteral("Totale spese di competenza dei locatori"),
          0, 0, Arrotonda(grand, 2), QVariant(), QVariant());
    t.commit();

    // Amounts a line does not carry print as nothing; the grand total always shows.
    db.setNamedQuery(kQuery,
                     QStringLiteral("SELECT RIGA, INT1, INT2, INT3, INT4, DESCRIZ, NULLIF(IMPORTO_1C, 0) AS IMPORTO_1C, "
                                    "NULLIF(IMPORTO_2C, 0) AS IMPORTO_2C, CASE WHEN IMPORTO_3C = 0 AND CONTO IS NOT NULL "
                                    "THEN NULL ELSE IMPORTO_3C END AS IMPORTO_3C, CONTO, SOTTO FROM TMPSTCONS"));
    return std::nullopt;
}

}  // namespace CompetenceStatement
