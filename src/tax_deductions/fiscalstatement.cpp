#include "fiscalstatement.h"

#include "closing_budget/yearheading.h"
#include "closing_final/causal.h"
#include "closing_final/rebuild.h"
#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/money.h"
#include "years/years.h"

using platform::Database;

namespace FiscalStatement {

namespace {

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// Blanks only, as the notes are trimmed: a note ending with a line break keeps its last, empty, line.
QString trimNoteBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

bool fourDigitYear(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return QDate(text.toInt(), 1, 1).isValid();
}

// The printable rows of the chart, on the totals as they are stored now; zero is judged in cents.
std::vector<QVariantList> selectedRows(Database &db, const QString &year)
{
    return db.rows(QStringLiteral("SELECT ACN_CONTO, IFNULL(ACN_SOTTO, ''), ACN_DESCR, ACN_DETTAGLIO FROM ANCONS "
                                  "WHERE ACN_CODGES = ? AND ACN_FLAG <> 'N' AND ACN_CONTO NOT IN ('ZY', 'ZZ', '$') "
                                  "AND ROUND(IFNULL(ACN_SALDO, 0), 2) <> 0 "
                                  "AND (ROUND(IFNULL(ACN_IMPORTOA, 0), 2) <> 0 OR ROUND(IFNULL(ACN_IMPORTOD, 0), 2) <> 0) "
                                  "ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                   {year});
}

// The expenses paid in the period on an account (every sub-account that has a chart row) or on one
// sub-account of it, credits negative; nothing when no movement counts. With the tax year 2012 every
// movement type counts, otherwise supplier invoices ('003') are left out.
std::optional<double> paidSum(Database &db, const QString &year, const Period &period, bool allTypes,
                              const QString &account, const std::optional<QString> &subAccount)
{
    QString sql = QStringLiteral(
        "SELECT COUNT(*), TOTAL(CASE WHEN M.AMO_DAAV = 'A' THEN -M.AMO_IMPORTO ELSE M.AMO_IMPORTO END) "
        "FROM ANMOVIME M WHERE M.AMO_CODGES = ? AND M.AMO_CONTO = ? AND M.AMO_DTMOV BETWEEN ? AND ? "
        "AND (? OR IFNULL(M.AMO_TIPMOV, '') <> '003') "
        "AND EXISTS (SELECT 1 FROM ANCONS C WHERE C.ACN_CODGES = M.AMO_CODGES AND C.ACN_CONTO = M.AMO_CONTO "
        "AND IFNULL(C.ACN_SOTTO, '') = IFNULL(M.AMO_SOTTO, ''))");
    platform::Params params{year, account, period.from, period.to, allTypes ? 1 : 0};
    if (subAccount) {
        sql += QStringLiteral(" AND M.AMO_SOTTO = ?");
        params.push_back(*subAccount);
    }
    const auto rows = db.rows(sql, params);
    if (rows.empty() || rows.front().value(0).toLongLong() == 0)
        return std::nullopt;
    return Arrotonda(rows.front().value(1).toDouble(), 2);
}

class Lines {
public:
    Lines(Database &db, const QStringList &heading, const QString &taxCode)
        : db_(db), heading_(heading), taxCode_(taxCode)
    {
    }

    void write(const QString &descr, double c1, double c2, double c3, const QString &conto, const QString &sotto)
    {
        db_.exec(QStringLiteral("INSERT INTO TMPSTCONS (RIGA, INT1, INT2, INT3, INT4, CODFISC, DESCRIZ, IMPORTO_1C, "
                                "IMPORTO_2C, IMPORTO_3C, CONTO, SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {riga_++, heading_[0], heading_[1], heading_[2], heading_[3], taxCode_, descr, c1, c2, c3, conto,
                  sotto});
    }
    // The last account total and the closing rows leave the account and sub-account out (Null).
    void closing(const QString &descr, double amount)
    {
        db_.exec(QStringLiteral("INSERT INTO TMPSTCONS (RIGA, INT1, INT2, INT3, INT4, CODFISC, DESCRIZ, IMPORTO_1C, "
                                "IMPORTO_2C, IMPORTO_3C) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                 {riga_++, heading_[0], heading_[1], heading_[2], heading_[3], taxCode_, descr, amount});
    }

private:
    Database &db_;
    QStringList heading_;
    QString taxCode_;
    qint64 riga_ = 1;
};

// One line per movement of a detailed sub-account; a note gives one line per piece between carriage
// returns, the amount on the last one.
void movementLines(Database &db, Lines &lines, const QString &year, const Period &period, const QString &conto,
                   const QString &sotto, bool euro)
{
    const auto movements = db.rows(
        QStringLiteral("SELECT AMO_IMPORTO, AMO_DAAV, AMO_NOTE FROM ANMOVIME WHERE AMO_CODGES = ? AND AMO_CONTO = ? "
                       "AND AMO_SOTTO = ? AND IFNULL(AMO_TIPMOV, '') <> '003' AND AMO_DTMOV BETWEEN ? AND ? "
                       "ORDER BY AMO_DTMOV, AMO_CODMOV"),
        {year, conto, sotto, period.from, period.to});
    for (const QVariantList &m : movements) {
        const double sign = textOf(m.value(1)).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 ? -1 : 1;
        const double amount = money::printed(Arrotonda(sign * m.value(0).toDouble(), 2), euro);
        const QString note = trimNoteBlanks(textOf(m.value(2)));
        if (note.isEmpty()) {
            lines.write(QStringLiteral(""), amount, 0, 0, conto, sotto);
            continue;
        }
        const QStringList pieces = note.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            piece.remove(QLatin1Char('\n'));
            lines.write(QLatin1Char(' ') + piece, i + 1 == pieces.size() ? amount : 0, 0, 0, conto, sotto);
        }
    }
}

struct YearLink {
    QString code;   // AGE_RCODGES, "" for none
    QString descr;  // AGE_RDESCR
    bool xrec = false;
};

YearLink linkOf(Database &db, const QString &year)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT IFNULL(AGE_RCODGES, ''), AGE_RDESCR, AGE_XREC FROM ANGEST WHERE AGE_CODGES = ?"), {year});
    if (rows.empty())
        return {};
    YearLink link{textOf(rows.front().value(0)), QString(), rows.front().value(2).toBool()};
    if (!link.code.isEmpty())
        link.descr = textOf(rows.front().value(1));
    return link;
}

std::optional<Refusal> checked(const Choice &c)
{
    // The year dates every sum: only a four-digit year names one.
    if (!fourDigitYear(c.taxYear))
        return Refusal{QStringLiteral("Selezionare anno!")};
    if (!c.yearChosen || c.yearCode.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione!")};
    if (noDateTyped(c.paymentsFrom))
        return Refusal{QStringLiteral("Inserire data iniziale!")};
    if (noDateTyped(c.paymentsTo))
        return Refusal{QStringLiteral("Inserire data finale!")};
    if (!typedDate(c.paymentsFrom).isValid() || !typedDate(c.paymentsTo).isValid())
        return Refusal{QStringLiteral("Data non corretta !")};
    return std::nullopt;
}

}  // namespace

OwnerLists deductionYearLists()
{
    OwnerLists lists = Years::ownerLists();
    lists.years = [](Database &db, bool condo, const QString &owner) {
        const QString sql = condo ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                                   "AND AGE_TIPINT <> '' ORDER BY AGE_DTINI DESC")
                                  : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ? "
                                                   "AND TRIM(IFNULL(AGE_CODCON, '')) = '' AND AGE_TIPINT <> '' "
                                                   "ORDER BY AGE_DTINI DESC");
        Choices out;
        for (const QVariantList &r : db.rows(sql, {owner}))
            out.push_back({textOf(r.value(0)), textOf(r.value(1))});
        return out;
    };
    return lists;
}

Period periodOf(const QString &taxYear, DeductionRun::Period2012 period)
{
    const auto [from, to] = DeductionRun::paidRange(taxYear, period);
    const QString dal = from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString al = to.toString(QStringLiteral("dd/MM/yyyy"));
    return {from, to, QStringLiteral(" DAL ") + dal + QStringLiteral(" AL ") + al,
            QStringLiteral("Totale spese dal ") + dal + QStringLiteral(" al ") + al};
}

std::optional<Refusal> fill(Database &db, const Choice &c, bool euro)
{
    if (auto refusal = checked(c))
        return refusal;
    const Period period = periodOf(c.taxYear, c.period);
    const bool allTypes = c.taxYear == QLatin1String("2012");
    const QDate paymentsFrom = typedDate(c.paymentsFrom);
    const QDate paymentsTo = typedDate(c.paymentsTo);

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Rebuilt first: the statement is judged and printed on totals that agree with the movements.
    RicalcolaTotaliConsuntivo(db, c.yearCode);
    const auto rows = selectedRows(db, c.yearCode);
    if (rows.empty()) {
        t.commit();
        return Refusal{QStringLiteral("Consuntivo inesistente!")};
    }

    QStringList heading = YearHeading::ownerLines(db, c.supercondominium, c.ownerCode);
    heading << QStringLiteral("RENDICONTO FISCALE ") + c.yearDescr + period.titleSuffix;
    const QString taxCode = textOf(
        c.supercondominium
            ? db.scalar(QStringLiteral("SELECT ASU_CODFISC FROM ANSUPER WHERE ASU_CODSUP = ?"), {c.ownerCode})
            : db.scalar(QStringLiteral("SELECT ACO_CODFISC FROM ANCONDO WHERE ACO_CODCON = ?"), {c.ownerCode}));

    db.exec(QStringLiteral("DELETE FROM TMPSTCONS"));
    Lines lines(db, heading, taxCode);

    // Amounts are written in the print's currency, each total the sum of the amounts written above it.
    const auto shown = [euro](double amount) { return money::printed(amount, euro); };
    double expenses = 0;
    QString account = textOf(rows.front().value(0));
    bool blockOpen = false;
    bool ownRowPrinted = false;
    double ownSum = 0;  // of an account whose own row is printed, in euro
    money::PrintedSum block(euro);
    // An account whose own row is not printed: its printed sub-accounts make its block and its total, so
    // that the total of expenses is the sum of the totals shown. One whose own row is printed totals its
    // own sum: its printed sub-accounts and what the others leave.
    const auto blockTotal = [&] {
        const double total = ownRowPrinted ? block.totalOf(ownSum) : block.total();
        expenses += total;
        return total;
    };
    for (const QVariantList &row : rows) {
        const QString conto = textOf(row.value(0));
        const QString sotto = textOf(row.value(1));
        const QString descr = textOf(row.value(2));
        if (conto != account) {
            if (blockOpen)
                lines.write(QStringLiteral(""), 0, 0, blockTotal(), account, QStringLiteral(""));
            blockOpen = false;
            account = conto;
        }
        if (sotto.isEmpty()) {
            const auto sum = paidSum(db, c.yearCode, period, allTypes, conto, std::nullopt);
            if (!sum)
                continue;
            ownSum = *sum;
            block = money::PrintedSum(euro);
            lines.write(descr, 0, 0, 0, conto, sotto);
            blockOpen = true;
            ownRowPrinted = true;
            continue;
        }
        const auto sum = paidSum(db, c.yearCode, period, allTypes, conto, sotto);
        if (!sum)
            continue;
        if (!blockOpen) {
            blockOpen = true;
            block = money::PrintedSum(euro);
            ownRowPrinted = false;
        }
        const double shownSum = block.add(*sum);
        if (textOf(row.value(3)) == QLatin1String("S")) {
            lines.write(descr, 0, 0, 0, conto, sotto);
            movementLines(db, lines, c.yearCode, period, conto, sotto, euro);
            lines.write(QStringLiteral(""), 0, shownSum, 0, conto, sotto);
        } else {
            lines.write(descr, 0, shownSum, 0, conto, sotto);
        }
    }
    if (blockOpen)
        lines.closing(QStringLiteral(""), blockTotal());
    expenses = Arrotonda(expenses, 2);
    lines.closing(period.expensesLabel, expenses);

    const YearLink link = linkOf(db, c.yearCode);
    const bool linked = !link.code.isEmpty();
    const QString causal =
        linked ? AdjustmentCausal::codeOfYear(db, c.supercondominium, c.ownerCode, link.code) : QString();
    double carried = 0;
    if (linked) {
        if (!causal.isEmpty())
            carried = db.scalar(QStringLiteral("SELECT TOTAL(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                                               "AND ARI_CODGES = ? AND ARI_DTSCAD BETWEEN ? AND ?"),
                                {causal, link.code, period.from, period.to}, 0)
                          .toDouble();
        carried = shown(carried);
        lines.closing(QStringLiteral("Riporto saldi ") + link.descr, carried);
    }

    // Payments on account are what came in less what was given back.
    const bool paymentsAccount =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = 'ZZ' "
                                 "AND IFNULL(ACN_SOTTO, '') = ''"),
                  {c.yearCode}, 0)
            .toLongLong()
        > 0;
    double payments = 0;
    if (paymentsAccount)
        payments = db.scalar(QStringLiteral("SELECT TOTAL(CASE WHEN AMO_DAAV = 'A' THEN AMO_IMPORTO "
                                            "WHEN AMO_DAAV = 'D' THEN -AMO_IMPORTO ELSE 0 END) FROM ANMOVIME "
                                            "WHERE AMO_CODGES = ? AND AMO_CONTO = 'ZZ' AND AMO_DTMOV BETWEEN ? AND ? "
                                            "AND IFNULL(AMO_TIPMOV, '') <> '003'"),
                             {c.yearCode, paymentsFrom, paymentsTo}, 0)
                       .toDouble();
    payments = Arrotonda(payments, 2);
    if (linked && !link.xrec && !causal.isEmpty())
        payments += db.scalar(QStringLiteral("SELECT TOTAL(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODGES = ? "
                                             "AND APA_CODCAU = ? AND APA_DTPAGA BETWEEN ? AND ?"),
                              {link.code, causal, paymentsFrom, paymentsTo}, 0)
                        .toDouble();
    payments = shown(payments);
    lines.closing(QStringLiteral("Tot. acconti dal ") + c.paymentsFrom + QStringLiteral(" al ") + c.paymentsTo,
                  payments);

    lines.closing(QStringLiteral("Differenza"), Arrotonda(expenses + (linked ? carried : 0) - payments, 2));
    t.commit();

    // The amount columns print empty where a line has nothing to show; account totals and the closing
    // lines show even a zero.
    db.setNamedQuery(kQuery,
                     QStringLiteral("SELECT RIGA, INT1, INT2, INT3, INT4, CODFISC, DESCRIZ, CONTO, SOTTO, "
                                    "NULLIF(IMPORTO_1C, 0) AS IMPORTO_1C, "
                                    "CASE WHEN IMPORTO_2C <> 0 OR (IFNULL(SOTTO, '') <> '' AND IFNULL(DESCRIZ, '') = '' "
                                    "AND IMPORTO_1C = 0) THEN IMPORTO_2C END AS IMPORTO_2C, "
                                    "CASE WHEN IMPORTO_3C <> 0 OR CONTO IS NULL "
                                    "OR (IFNULL(SOTTO, '') = '' AND IFNULL(DESCRIZ, '') = '') THEN IMPORTO_3C END "
                                    "AS IMPORTO_3C FROM TMPSTCONS"));
    return std::nullopt;
}

QString templateName(bool euro)
{
    return euro ? QStringLiteral("stConsuntivo36E") : QStringLiteral("stConsuntivo36L");
}

}  // namespace FiscalStatement
