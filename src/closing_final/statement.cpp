/*
 * Builds the printed statement as rows of TMPSTCONS. fill rebuilds the year's totals, reads the
 * printable chart rows and, in one transaction, clears the table, writes the account blocks
 * through writeAccounts and adds the closing lines. A single Lines object goes through both steps,
 * so its row counter runs on without a gap. writeAccounts and amountOf read the chart rows by
 * column position, so the SELECT in printableRows and those indexes must change together. Unused
 * amounts are stored as 0; the query from setQuery blanks them, telling the kinds of line apart by
 * CONTO, SOTTO and DESCRIZ.
 */
#include "statement.h"

#include "causal.h"
#include "rebuild.h"

#include "charts/chartflag.h"
#include "closing_budget/yearheading.h"
#include "movements/posting.h"
#include "shell/funzioni.h"
#include "shell/money.h"

using platform::Database;

namespace FinalStatement {

namespace {

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// A balance or amount with debit positive and credit negative, to the cent.
double signedAmount(const QVariant &amount, const QVariant &side)
{
    // Only a side read as Credit turns the sign: 120.50 in credit gives -120.50, and any other
    // side leaves the amount as it is.
    const double sign = Posting::sideOf(textOf(side)) == Posting::Side::Credit ? -1 : 1;
    return Arrotonda(amount.toDouble() * sign, 2);
}

// VB's Trim: blanks only, so a note ending with a line break keeps its last (empty) line.
QString trimBlanks(const QString &text)
{
    // On a text of blanks only, the first loop runs up to the end, the second does nothing and the
    // result is empty.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// One row per line of the note, the amount on the last one.
void movementRows(Lines &lines, const QString &conto, const QString &sotto, const QVariant &note, double amount)
{
    const QString text = trimBlanks(textOf(note));
    // A movement without a note still gets its row, or its amount would be missing from the print.
    if (text.isEmpty()) {
        lines.write(QStringLiteral(""), amount, 0, 0, conto, sotto);
        return;
    }
    // The split is at the carriage return and the line feed is then removed, so "a\r\nb" gives "a"
    // and "b". A line feed alone starts no new row.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        piece.remove(QLatin1Char('\n'));
        // The leading blank keeps DESCRIZ from being empty even for an empty piece. With an empty
        // one and no amount, setQuery would take the row for a sub-account's total and show a
        // zero.
        lines.write(QLatin1Char(' ') + piece, i + 1 == pieces.size() ? amount : 0, 0, 0, conto, sotto);
    }
}

// The movements a detailed sub-account lists, in date order.
std::vector<QVariantList> detailMovements(Database &db, const QString &year, const Basis &basis, const QString &conto,
                                          const QString &sotto)
{
    QString sql = QStringLiteral("SELECT M.AMO_NOTE, M.AMO_IMPORTO, M.AMO_DAAV FROM ANMOVIME M "
                                 "WHERE M.AMO_CODGES = ? AND M.AMO_CONTO = ? AND M.AMO_SOTTO = ?");
    platform::Params params{year, conto, sotto};
    if (basis.paid) {
        // Works on a copy of the period, because the detail's own choice about supplier invoices
        // replaces the one the period came with.
        PaidInPeriod::Period period = *basis.paid;
        period.supplierInvoices = basis.supplierInvoiceLines;
        sql += QStringLiteral(" AND ") + PaidInPeriod::movementCondition();
        // The parameters are matched by position, so these must follow the three of the base
        // statement, as their condition does.
        params << PaidInPeriod::movementParams(period);
    } else if (!basis.supplierInvoiceLines) {
        // IFNULL keeps the movements that have no type: in SQL, NULL <> '003' is not true and
        // would drop them.
        sql += QStringLiteral(" AND IFNULL(M.AMO_TIPMOV, '') <> '003'");
    }
    // The movement code settles the order of movements on the same date, so repeated prints list
    // them alike.
    return db.rows(sql + QStringLiteral(" ORDER BY M.AMO_DTMOV, M.AMO_CODMOV"), params);
}

// What a chart row shows: its rebuilt balance, or what was paid on it in the period (none when nothing).
std::optional<double> amountOf(Database &db, const QString &year, const Basis &basis, const QVariantList &row)
{
    // Without a period there is a value for each row, even a zero; only the period branch can
    // return none, which makes writeAccounts skip the row.
    if (!basis.paid)
        return signedAmount(row.value(4), row.value(3));
    const QString sotto = textOf(row.value(1));
    return PaidInPeriod::net(db, year, *basis.paid, textOf(row.value(0)),
                             sotto.isEmpty() ? std::nullopt : std::optional<QString>(sotto));
}

}  // namespace

Lines::Lines(Database &db, const QStringList &headingAndTitle, const QVariant &taxCode)
    : db_(db), heading_(headingAndTitle), taxCode_(taxCode)
{
}

void Lines::write(const QString &descr, double c1, double c2, double c3, const QVariant &conto, const QVariant &sotto)
{
    // A heading list with fewer than four entries is no error: QStringList::value gives an empty
    // string for a missing one.
    db_.exec(QStringLiteral("INSERT INTO TMPSTCONS (RIGA, INT1, INT2, INT3, INT4, CODFISC, DESCRIZ, IMPORTO_1C, "
                            "IMPORTO_2C, IMPORTO_3C, CONTO, SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {riga_++, heading_.value(0), heading_.value(1), heading_.value(2), heading_.value(3), taxCode_, descr, c1,
              c2, c3, conto, sotto});
}

std::vector<QVariantList> printableRows(Database &db, const QString &year)
{
    // The order matters to writeAccounts: rows of one account stand together, and the empty
    // sub-account sorts first, so the account's own row opens its block. A balance of 0.004 rounds
    // to 0.00 and is left out. 'ZZ' is excluded here because fill reads it by itself as the
    // payments.
    return db.rows(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DESCR, ACN_DAAV, ACN_SALDO, ACN_DETTAGLIO, "
                                  "ACN_PCONDUT FROM ANCONS WHERE ACN_CODGES = ? AND ")
                       + ChartFlag::takesPartSql()
                       + QStringLiteral(" AND ACN_CONTO NOT IN ('ZY', 'ZZ', '$') "
                                  "AND (ROUND(IFNULL(ACN_IMPORTOA, 0), 2) <> 0 "
                                  "OR ROUND(IFNULL(ACN_IMPORTOD, 0), 2) <> 0) "
                                  "AND ROUND(IFNULL(ACN_SALDO, 0), 2) <> 0 "
                                  "ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                   {year});
}

// Goes through the rows once, closing a block when the account code changes and once more at the
// end. An empty list writes nothing and returns 0.
double writeAccounts(Database &db, const QString &year, const std::vector<QVariantList> &rows, const Basis &basis,
                     bool euro, Lines &lines)
{
    // Every amount goes in as the print shows it, and every total adds what was written above it, so a
    // lire total is the sum of its lire rows, not the lire of the euro total.
    double expenses = 0;
    // An account's block opens with its first row that shows something and closes with its total.
    QString account;
    bool open = false;
    std::optional<double> ownAmount;  // its own row is shown: its amount is the account's total
    // Collects the sub-accounts as printed. At 1936.27 lire per euro, two of 0.10 euro print as
    // 194 lire each, so without an own row the total is 388, not the 387 that 0.20 euro would
    // give.
    money::PrintedSum shown(euro);
    const auto close = [&](bool last) {
        if (!open)
            return;
        // An own row's amount is made of the sub-accounts shown and what the others leave of it.
        const double total = ownAmount ? shown.totalOf(*ownAmount) : shown.total();
        expenses += total;
        // The last account's total goes out as a closing line, with null account codes; the
        // earlier ones carry their account and an empty sub-account. setQuery shows a zero total
        // in both forms.
        if (last)
            lines.closing(QStringLiteral(""), total);
        else
            lines.write(QStringLiteral(""), 0, 0, total, account, QStringLiteral(""));
        open = false;
    };
    for (const QVariantList &row : rows) {
        const QString conto = textOf(row.value(0));
        const QString sotto = textOf(row.value(1));
        const QString descr = textOf(row.value(2));
        if (conto != account) {
            // Must come before the new code is stored, since the total row is written with the
            // code still held in account.
            close(false);
            account = conto;
        }
        const std::optional<double> amount = amountOf(db, year, basis, row);
        if (!amount)
            continue;
        // Opening only here, after the skip above, means that an account with nothing to show gets
        // neither heading nor total.
        if (!open) {
            open = true;
            ownAmount.reset();
            shown = money::PrintedSum(euro);
        }
        if (sotto.isEmpty()) {
            // The own row prints as a heading without amount; its figure waits for the total line,
            // where it takes precedence over the plain sum of the sub-accounts.
            ownAmount = *amount;
            lines.write(descr, 0, 0, 0, conto, sotto);
            continue;
        }
        const double subAccount = shown.add(*amount);
        if (textOf(row.value(5)) != QLatin1String("S")) {
            lines.write(descr, 0, subAccount, 0, conto, sotto);
            continue;
        }
        // A detailed sub-account prints its name first, its movements in the first amount column,
        // then its amount on a line without description. That amount comes from amountOf and is
        // not added up from the movements listed.
        lines.write(descr, 0, 0, 0, conto, sotto);
        for (const QVariantList &m : detailMovements(db, year, basis, conto, sotto))
            movementRows(lines, conto, sotto, m.value(0), money::printed(signedAmount(m.value(1), m.value(2)), euro));
        lines.write(QStringLiteral(""), 0, subAccount, 0, conto, sotto);
    }
    close(true);
    return Arrotonda(expenses, 2);
}

Link linkOf(Database &db, const QString &year)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT IFNULL(AGE_RCODGES, ''), AGE_RDESCR, AGE_XREC FROM ANGEST WHERE AGE_CODGES = ?"), {year});
    if (rows.empty())
        return {};
    // The code is trimmed, so one made of blanks counts as no link, and the description is then
    // left empty.
    Link link{textOf(rows.front().value(0)).trimmed(), QString(), rows.front().value(2).toBool()};
    if (!link.code.isEmpty())
        link.descr = textOf(rows.front().value(1));
    return link;
}

void setQuery(Database &db, const QString &name)
{
    // A null CONTO marks a closing line, and an empty SOTTO with an empty DESCRIZ an account
    // total: both show a zero in the third column. A filled SOTTO with an empty DESCRIZ and no
    // first amount is a sub-account's total, shown in the second. Any new kind of line written to
    // TMPSTCONS has to fit these tests.
    db.setNamedQuery(name,
                     QStringLiteral("SELECT RIGA, INT1, INT2, INT3, INT4, CODFISC, DESCRIZ, CONTO, SOTTO, "
                                    "NULLIF(IMPORTO_1C, 0) AS IMPORTO_1C, "
                                    "CASE WHEN IMPORTO_2C <> 0 OR (IFNULL(SOTTO, '') <> '' AND IFNULL(DESCRIZ, '') = '' "
                                    "AND IMPORTO_1C = 0) THEN IMPORTO_2C END AS IMPORTO_2C, "
                                    "CASE WHEN IMPORTO_3C <> 0 OR CONTO IS NULL "
                                    "OR (IFNULL(SOTTO, '') = '' AND IFNULL(DESCRIZ, '') = '') THEN IMPORTO_3C END "
                                    "AS IMPORTO_3C FROM TMPSTCONS"));
}

QString titleLine(Database &db, const QString &yearCode, const QString &yearDescr)
{
    return YearHeading::titleLine(db, QStringLiteral("RENDICONTO"), yearCode, yearDescr);
}

std::optional<Refusal> fill(Database &db, const Choice &choice, bool euro)
{
    // These rows serve only for the test; they are read again after the rebuild, which can change
    // the balances.
    if (printableRows(db, choice.yearCode).empty())
        return Refusal{kNoStatement};
    RicalcolaTotaliConsuntivo(db, choice.yearCode);

    QStringList heading = YearHeading::ownerLines(db, choice.supercondominium, choice.ownerCode);
    heading << titleLine(db, choice.yearCode, choice.yearDescr);

    // Movements that net to nothing leave, once rebuilt, no row to print.
    const auto rows = printableRows(db, choice.yearCode);
    if (rows.empty())
        return Refusal{kNoStatement};
    const Link link = linkOf(db, choice.yearCode);
    const bool linked = !link.code.isEmpty();

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPSTCONS"));
    Lines lines(db, heading);
    // The default basis shows the rebuilt balances and lists every movement in the details, type
    // "003" included.
    const double expenses = writeAccounts(db, choice.yearCode, rows, {}, euro, lines);
    lines.closing(QStringLiteral("Totale spese "), expenses);

    const QString causal =
        linked ? AdjustmentCausal::codeOfYear(db, choice.supercondominium, choice.ownerCode, link.code) : QString();
    double carried = 0;
    if (linked) {
        // TOTAL gives 0.0 instead of NULL when no row matches. The sum is brought to the print's
        // currency at once, because it is added below to expenses already in that currency.
        carried = money::printed(db.scalar(QStringLiteral("SELECT TOTAL(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                                                          "AND ARI_CODGES = ?"),
                                           {causal, link.code}, 0)
                                     .toDouble(),
                                 euro);
        lines.closing(QStringLiteral("Riporto saldi ") + link.descr, carried);
    }

    double payments = Arrotonda(db.scalar(QStringLiteral("SELECT ACN_SALDO FROM ANCONS WHERE ACN_CODGES = ? "
                                                         "AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = ''"),
                                          {choice.yearCode}, 0)
                                    .toDouble(),
                                2);
    // As long as the linked year's balances are not marked as received, payments made there
    // against its adjustment causal count here as well. Both parts are added in euro and converted
    // once, after the sum.
    if (linked && !link.received)
        payments += db.scalar(QStringLiteral("SELECT TOTAL(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODGES = ? "
                                             "AND APA_CODCAU = ?"),
                              {link.code, causal}, 0)
                        .toDouble();
    payments = money::printed(Arrotonda(payments, 2), euro);
    lines.closing(QStringLiteral("Totale acconti"), payments);

    // All three figures are already as printed, so the balance agrees with the lines above it.
    // Expenses 1000, carried 50 and payments 1100 give -50, labelled "credito" and written with
    // its sign; zero is labelled "debito".
    const double balance = Arrotonda(expenses + carried - payments, 2);
    lines.closing(QStringLiteral("Saldo a ") + (balance >= 0 ? QStringLiteral("debito") : QStringLiteral("credito"))
                      + QLatin1Char(' ') + choice.yearDescr,
                  balance);
    t.commit();
    setQuery(db, kQuery);
    return std::nullopt;
}

QString templateName(bool euro) { return euro ? QStringLiteral("stConsuntivoE") : QStringLiteral("stConsuntivoL"); }

}  // namespace FinalStatement
