#include "statement.h"

#include "causal.h"
#include "rebuild.h"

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
    const double sign = Posting::sideOf(textOf(side)) == Posting::Side::Credit ? -1 : 1;
    return Arrotonda(amount.toDouble() * sign, 2);
}

// VB's Trim: blanks only, so a note ending with a line break keeps its last (empty) line.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// Zero is judged in cents: a running total may keep a residue of its binary additions.
std::vector<QVariantList> printableRows(Database &db, const QString &year)
{
    return db.rows(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DESCR, ACN_DAAV, ACN_SALDO, ACN_DETTAGLIO "
                                  "FROM ANCONS WHERE ACN_CODGES = ? AND ACN_FLAG <> 'N' "
                                  "AND ACN_CONTO NOT IN ('ZY', 'ZZ', '$') "
                                  "AND (ROUND(IFNULL(ACN_IMPORTOA, 0), 2) <> 0 "
                                  "OR ROUND(IFNULL(ACN_IMPORTOD, 0), 2) <> 0) "
                                  "AND ROUND(IFNULL(ACN_SALDO, 0), 2) <> 0 "
                                  "ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                   {year});
}

class Lines {
public:
    Lines(Database &db, const QStringList &heading) : db_(db), heading_(heading) {}

    void write(const QString &descr, double c1, double c2, double c3, const QVariant &conto, const QVariant &sotto)
    {
        db_.exec(QStringLiteral("INSERT INTO TMPSTCONS (RIGA, INT1, INT2, INT3, INT4, DESCRIZ, IMPORTO_1C, IMPORTO_2C, "
                                "IMPORTO_3C, CONTO, SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {riga_++, heading_[0], heading_[1], heading_[2], heading_[3], descr, c1, c2, c3, conto, sotto});
    }
    // The closing rows carry no account.
    void closing(const QString &descr, double amount) { write(descr, 0, 0, amount, QVariant(), QVariant()); }

private:
    Database &db_;
    QStringList heading_;
    qint64 riga_ = 1;
};

// One row per line of the note, the amount on the last one.
void movementRows(Lines &lines, const QString &conto, const QString &sotto, const QVariant &note, double amount)
{
    const QString text = trimBlanks(textOf(note));
    if (text.isEmpty()) {
        lines.write(QStringLiteral(""), amount, 0, 0, conto, sotto);
        return;
    }
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        piece.remove(QLatin1Char('\n'));
        lines.write(QLatin1Char(' ') + piece, i + 1 == pieces.size() ? amount : 0, 0, 0, conto, sotto);
    }
}

struct Account {
    Account(const QString &c, bool euro) : code(c), printedSubAccounts(euro) {}
    QString code;
    bool ownRow = false;  // its own row is among the printable ones
    double balance = 0;   // of its own row, in euro
    money::PrintedSum printedSubAccounts;
};

}  // namespace

QString titleLine(Database &db, const QString &yearCode, const QString &yearDescr)
{
    return YearHeading::titleLine(db, QStringLiteral("RENDICONTO"), yearCode, yearDescr);
}

std::optional<Refusal> fill(Database &db, const Choice &choice, bool euro)
{
    if (printableRows(db, choice.yearCode).empty())
        return Refusal{kNoStatement};
    RicalcolaTotaliConsuntivo(db, choice.yearCode);

    QStringList heading = YearHeading::ownerLines(db, choice.supercondominium, choice.ownerCode);
    heading << titleLine(db, choice.yearCode, choice.yearDescr);

    // Movements that net to nothing leave, once rebuilt, no row to print.
    const auto rows = printableRows(db, choice.yearCode);
    if (rows.empty())
        return Refusal{kNoStatement};

    const auto yearRows = db.rows(
        QStringLiteral("SELECT IFNULL(AGE_RCODGES, ''), AGE_RDESCR, AGE_XREC FROM ANGEST WHERE AGE_CODGES = ?"),
        {choice.yearCode});
    const QString linkedYear = yearRows.empty() ? QString() : textOf(yearRows.front().value(0));
    const bool linked = !linkedYear.isEmpty();
    const QString linkedDescr = linked ? textOf(yearRows.front().value(1)) : QString();
    const bool received = !yearRows.empty() && yearRows.front().value(2).toBool();

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPSTCONS"));
    Lines lines(db, heading);

    // Every amount is written in the print's currency and every total adds the amounts written, so in
    // lire too a total is the sum of the rows it stands under.
    const auto shown = [euro](double amount) { return money::printed(amount, euro); };
    double expenses = 0;
    Account account(textOf(rows.front().value(0)), euro);
    // An account whose own row is not printed shows what its printed sub-accounts make; one whose own row
    // is printed shows its own balance, made of its printed sub-accounts and what the others leave.
    const auto accountTotal = [&](bool last) {
        const double total = account.ownRow ? account.printedSubAccounts.totalOf(account.balance)
                                            : account.printedSubAccounts.total();
        expenses += total;
        if (last)
            lines.closing(QStringLiteral(""), total);
        else
            lines.write(QStringLiteral(""), 0, 0, total, account.code, QStringLiteral(""));
    };
    for (const QVariantList &row : rows) {
        const QString conto = textOf(row.value(0));
        const QString sotto = textOf(row.value(1));
        const QString descr = textOf(row.value(2));
        const double balance = signedAmount(row.value(4), row.value(3));
        if (conto != account.code) {
            accountTotal(false);
            account = Account(conto, euro);
        }
        if (sotto.isEmpty()) {
            account.ownRow = true;
            account.balance = balance;
            lines.write(descr, 0, 0, 0, conto, sotto);
            continue;
        }
        const double shownBalance = account.printedSubAccounts.add(balance);
        if (textOf(row.value(5)) != QLatin1String("S")) {
            lines.write(descr, 0, shownBalance, 0, conto, sotto);
            continue;
        }
        lines.write(descr, 0, 0, 0, conto, sotto);
        for (const QVariantList &m :
             db.rows(QStringLiteral("SELECT AMO_NOTE, AMO_IMPORTO, AMO_DAAV FROM ANMOVIME "
                                    "WHERE AMO_CODGES = ? AND AMO_CONTO = ? AND AMO_SOTTO = ? ORDER BY AMO_DTMOV, AMO_CODMOV"),
                     {choice.yearCode, conto, sotto}))
            movementRows(lines, conto, sotto, m.value(0), shown(signedAmount(m.value(1), m.value(2))));
        lines.write(QStringLiteral(""), 0, shownBalance, 0, conto, sotto);
    }
    accountTotal(true);
    expenses = Arrotonda(expenses, 2);
    lines.closing(QStringLiteral("Totale spese "), expenses);

    const QString causal =
        linked ? AdjustmentCausal::codeOfYear(db, choice.supercondominium, choice.ownerCode, linkedYear) : QString();
    double carried = 0;
    if (linked) {
        carried = shown(db.scalar(QStringLiteral("SELECT TOTAL(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                                                 "AND ARI_CODGES = ?"),
                                  {causal, linkedYear}, 0)
                            .toDouble());
        lines.closing(QStringLiteral("Riporto saldi ") + linkedDescr, carried);
    }

    double payments = Arrotonda(db.scalar(QStringLiteral("SELECT ACN_SALDO FROM ANCONS WHERE ACN_CODGES = ? "
                                                         "AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = ''"),
                                          {choice.yearCode}, 0)
                                    .toDouble(),
                                2);
    if (linked && !received)
        payments += db.scalar(QStringLiteral("SELECT TOTAL(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODGES = ? "
                                             "AND APA_CODCAU = ?"),
                              {linkedYear, causal}, 0)
                        .toDouble();
    payments = shown(Arrotonda(payments, 2));
    lines.closing(QStringLiteral("Totale acconti"), payments);

    const double balance = Arrotonda(expenses + carried - payments, 2);
    lines.closing(QStringLiteral("Saldo a ") + (balance >= 0 ? QStringLiteral("debito") : QStringLiteral("credito"))
                      + QLatin1Char(' ') + choice.yearDescr,
                  balance);
    t.commit();

    // The amount columns print empty where a line has nothing to show; the totals of accounts and the
    // closing lines show even a zero.
    db.setNamedQuery(kQuery,
                     QStringLiteral("SELECT RIGA, INT1, INT2, INT3, INT4, DESCRIZ, CONTO, SOTTO, "
                                    "NULLIF(IMPORTO_1C, 0) AS IMPORTO_1C, NULLIF(IMPORTO_2C, 0) AS IMPORTO_2C, "
                                    "CASE WHEN IMPORTO_3C <> 0 OR CONTO IS NULL "
                                    "OR (IFNULL(SOTTO, '') = '' AND IFNULL(DESCRIZ, '') = '') THEN IMPORTO_3C END "
                                    "AS IMPORTO_3C FROM TMPSTCONS"));
    return std::nullopt;
}

QString templateName(bool euro) { return euro ? QStringLiteral("stConsuntivoE") : QStringLiteral("stConsuntivoL"); }

}  // namespace FinalStatement
