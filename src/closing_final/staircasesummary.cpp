/*
 * Produces a summary of a year by staircase, or by member condominium for a supercondominium, and
 * stores it as formatted lines in TMPSTRIASCA. Summary::build reads the staircases first, then
 * turns each account into lines through byTable or byUnits, which also add to the expenses kept
 * per staircase. The total, carried balance, payment and final balance lines are drawn from those
 * sums and come last. The fill function calls write only after build has succeeded, so a refusal
 * leaves the table as it was.
 */
#include "staircasesummary.h"

#include "causal.h"

#include "charts/chartflag.h"
#include "closing_budget/yearheading.h"
#include "shell/funzioni.h"

#include <vector>

using platform::Database;
using platform::Params;

namespace StaircaseSummary {

namespace {

// Equal to kDescrWidth plus kMeasureWidth (46 + 30), so that the currency starts at the same
// position in lines with a measure and in lines without. The three have to change together.
constexpr int kLabelWidth = 76;
constexpr int kDescrWidth = 46;
constexpr int kMeasureWidth = 30;
constexpr int kStaircaseWidth = 35;
constexpr int kMillWidth = 12;
constexpr int kAmountWidth = 15;

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// One staircase, or one member condominium, with its running sums. These are kept as unformatted
// numbers, since the final balance is calculated from them after the lines have been made.
struct Staircase {
    QString code;
    QString descr;
    double expenses = 0;
    double carried = 0;
    double paid = 0;
};

// One line of the summary. Lines of the same account or closing group share ord, import1 holds the
// millesimal figure where there is one, and import2 holds the amount.
struct Row {
    int ord = 0;
    QString descr1;
    QString descr2;
    QString import1;
    QString import2;
};

// "0" or "0.000" for a table of 3 decimals, without thousands separator, right-aligned in 12.
QString millText(double value, int decimals)
{
    QString text = QString::number(Arrotonda(value, decimals), 'f', decimals);
    // QString::number writes a dot whatever the locale and adds no thousands separator, so this
    // replaces just the decimal sign: 12.5 at 3 decimals becomes 12,500.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return AllineaDestra(text, kMillWidth);
}

// Collects the lines in memory with build and stores them with write, which has to come second
// because it saves whatever build has gathered.
class Summary {
public:
    Summary(Database &db, const Choice &choice) : db_(db), choice_(choice)
    {
        currency_ = choice.euro ? QStringLiteral("Euro") : QStringLiteral("Lire");
    }

    std::optional<Refusal> build()
    {
        readStaircases();
        if (stairs_.empty())
            return Refusal{choice_.supercondominium ? QStringLiteral("Nessun condominio definito!")
                                                    : QStringLiteral("Nessuna scala definita!")};
        // Rows with an empty sub-account stand for the whole account, so sub-account rows are left
        // out to avoid counting amounts twice. Accounts with a zero balance give no lines.
        const auto accounts = db_.rows(
            QStringLiteral("SELECT ACN_CONTO, ACN_DESCR, ACN_DAAV, ACN_SALDO, ACN_CODTBM FROM ANCONS "
                           "WHERE ACN_CODGES = ? AND ACN_CONTO NOT IN ('ZY', 'ZZ', '$') AND ACN_SOTTO = '' AND ")
                + ChartFlag::takesPartSql()
                + QStringLiteral(" AND ACN_SALDO <> 0 AND (ACN_IMPORTOA <> 0 OR ACN_IMPORTOD <> 0) ORDER BY ACN_CONTO, ACN_SOTTO"),
            {choice_.yearCode});
        if (accounts.empty())
            return Refusal{QStringLiteral("Consuntivo inesistente!")};

        int ord = 1;
        for (const QVariantList &account : accounts) {
            const QString table = textOf(account.value(4));
            // Expenses are counted as positive, so a balance held on side A is turned round: 100
            // on that side enters as -100 and lowers the staircases' expenses.
            const double balance = account.value(3).toDouble() * (textOf(account.value(2)) == QLatin1String("A") ? -1 : 1);
            // An account with a table is split in proportion to the millesimal values. One without
            // a table takes the amounts recorded for the single units.
            if (!table.isEmpty()) {
                if (auto refusal = byTable(ord, textOf(account.value(1)), table, balance))
                    return refusal;
            } else {
                byUnits(ord, textOf(account.value(1)), textOf(account.value(0)));
            }
            // The number advances even when the account produced no line, so the sequence may have
            // gaps.
            ++ord;
        }

        double expenses = 0;
        const QString total = label(QStringLiteral("TOTALE SPESE"));
        for (const Staircase &s : stairs_) {
            expenses += s.expenses;
            add(ord, total, s.descr, {}, amountText(s.expenses, choice_.euro));
        }
        // Unlike the totals of single accounts, this one is written even when there is just one
        // staircase.
        add(ord, total, {}, {}, amountText(expenses, choice_.euro));

        carryOverPaymentsAndBalances(ord, expenses);
        return std::nullopt;
    }

    void write()
    {
        // Old lines are cleared and new ones inserted in one transaction, so that a failure
        // halfway does not leave a partial summary.
        platform::Transaction t(db_, platform::Transaction::Mode::Immediate);
        db_.exec(QStringLiteral("DELETE FROM TMPSTRIASCA"));
        // Since ord repeats within a group, a separate running number records the exact order in
        // which the lines were built.
        qint64 ord1 = 1;
        for (const Row &r : rows_)
            db_.exec(QStringLiteral("INSERT INTO TMPSTRIASCA (INT1, INT2, INT3, INT4, ORD, DESCR1, DESCR2, IMPORTO_1C, "
                                    "IMPORTO_2C, ORD1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {heading_[0], heading_[1], heading_[2], choice_.yearDescr, r.ord, r.descr1, r.descr2, r.import1,
                      r.import2, ord1++});
        t.commit();
    }

private:
    void readStaircases()
    {
        const QStringList heads = YearHeading::ownerLines(db_, choice_.supercondominium, choice_.ownerCode);
        for (int i = 0; i < 3; ++i)
            heading_[i] = heads[i];
        // The first column becomes the code that placeField later compares with: a condominium
        // code for a supercondominium, a staircase code otherwise. The two choices must stay in
        // step.
        const auto rows = choice_.supercondominium
                              ? db_.rows(QStringLiteral("SELECT ACO_CODCON, ACO_DESCRB FROM ANCONDO WHERE ACO_CODSUP = ? "
                                                        "ORDER BY ACO_CODCON"),
                                         {choice_.ownerCode})
                              : db_.rows(QStringLiteral("SELECT ASC_CODSCA, ASC_DESCR FROM ANSCALE WHERE ASC_CODCON = ? "
                                                        "ORDER BY ASC_CODSCA"),
                                         {choice_.ownerCode});
        for (const QVariantList &row : rows)
            stairs_.push_back({textOf(row.value(0)), textOf(row.value(1)).left(kStaircaseWidth)});
    }

    // The unit's field that places it, or its values, in a staircase (a member condominium).
    QString placeField(const QString &prefix) const
    {
        return prefix + (choice_.supercondominium ? QStringLiteral("CODCON") : QStringLiteral("CODSCA"));
    }

    QString label(const QString &text) const { return AllineaSinistra(text, kLabelWidth) + currency_; }

    void add(int ord, const QString &descr1, const QString &descr2, const QString &import1, const QString &import2)
    {
        // Callers pass {} for an empty field, which makes a null QString. It is replaced by an
        // empty text, because a null string would be bound as NULL.
        rows_.push_back({ord, descr1, descr2.isNull() ? QStringLiteral("") : descr2,
                         import1.isNull() ? QStringLiteral("") : import1, import2});
    }

    std::optional<Refusal> byTable(int ord, const QString &descr, const QString &table, double balance)
    {
        const auto info = db_.rows(
            QStringLiteral("SELECT ATB_MIS, ATB_DECIM, ATB_DESCR, ATB_TOT FROM ANTBMILL WHERE ATB_CODTBM = ?"), {table});
        const QVariantList row = info.empty() ? QVariantList{} : info.front();
        const QString tableDescr = textOf(row.value(2));
        const int decimals = row.value(1).isNull() ? 0 : row.value(1).toInt();
        const QString descr1 =
            AllineaSinistra(descr, kDescrWidth) + AllineaSinistra(textOf(row.value(0)), kMeasureWidth) + currency_;

        // The sum covers the whole table, without narrowing it to the chosen owner, because it is
        // checked against the table's stored total.
        const QVariant sum = db_.scalar(QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = ?"), {table});
        const QString missing = QStringLiteral("Valori per la tabella millesimale ") + tableDescr + QStringLiteral(" inesistenti!");
        if (sum.isNull())
            return Refusal{missing};
        // An unknown table also ends here if it has values, as its empty row gives a null stored
        // total. The comparison uses 6 decimals whatever the table's own number.
        if (row.value(3).isNull() || Arrotonda(sum.toDouble(), 6) != Arrotonda(row.value(3).toDouble(), 6))
            return Refusal{QStringLiteral("I valori calcolati e quelli impostati per la tabella ") + tableDescr
                           + QStringLiteral(" differiscono!")};
        // The divisor is the sum rounded to the table's decimals, the same figure that the total
        // line prints: 1000.0004 at 3 decimals divides as 1000.
        const double total = Arrotonda(sum.toDouble(), decimals);

        int written = 0;
        for (Staircase &s : stairs_) {
            const double part = db_.scalar(QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = ? AND ")
                                               + placeField(QStringLiteral("AMI_")) + QStringLiteral(" = ?"),
                                           {table, s.code}, 0.0)
                                    .toDouble();
            // A staircase with no values in the table gets no line and no share.
            if (part == 0)
                continue;
            // Values that add up to nothing at the table's decimals leave nothing to divide by.
            if (total == 0)
                return Refusal{missing};
            // With a balance of 1200, a total of 1000 and a part of 250, the share is 1200 / 1000
            // * 250 = 300. It is added to the expenses unrounded, and rounding is left to the
            // printed text.
            const double share = balance / total * part;
            add(ord, descr1, s.descr, millText(part, decimals), amountText(share, choice_.euro));
            ++written;
            s.expenses += share;
        }
        // With a single staircase a total would repeat the line above it. The amount shown is the
        // account's balance itself, not the sum of the shares.
        if (written >= 2)
            add(ord, descr1, {}, millText(total, decimals), amountText(balance, choice_.euro));
        return std::nullopt;
    }

    // The amounts of one staircase's units, unit by unit in the order of the units, each unit's rows
    // in their order.
    double unitSum(const QString &amount, const QString &table, const QString &unitField, const QString &conditions,
                   Params params, const Staircase &s)
    {
        // The staircase's placeholder is the last in the query, so its code is appended after the
        // values for the caller's conditions, which must come in the order of their own
        // placeholders. The list is a copy, and the caller's stays unchanged.
        params << s.code;
        double sum = 0;
        // The inner join finds the staircase through the unit, so a row whose unit is not in
        // ANINTER does not count.
        for (const QVariantList &row :
             db_.rows(QStringLiteral("SELECT ") + amount + QStringLiteral(" FROM ") + table
                          + QStringLiteral(" T INNER JOIN ANINTER ON ANINTER.AIN_CODINT = T.") + unitField
                          + QStringLiteral(" WHERE ") + conditions + QStringLiteral(" AND ANINTER.")
                          + placeField(QStringLiteral("AIN_")) + QStringLiteral(" = ? ORDER BY ANINTER.rowid, T.rowid"),
                      params))
            sum += row.value(0).toDouble();
        return sum;
    }

    // Counterpart of byTable for accounts without a table. The amounts are summed from the units'
    // own rows in ANSPERS, so there is no divisor to check and nothing to refuse.
    void byUnits(int ord, const QString &descr, const QString &account)
    {
        const QString descr1 = label(descr);
        double accountSum = 0;
        int written = 0;
        for (Staircase &s : stairs_) {
            // Rows on side A are subtracted: 80 on the other side and 30 on A give 50. A staircase
            // whose rows cancel out to zero gets no line.
            const double amount =
                unitSum(QStringLiteral("CASE WHEN T.ASS_DAAV = 'A' THEN -T.ASS_IMPORTO ELSE T.ASS_IMPORTO END"),
                        QStringLiteral("ANSPERS"), QStringLiteral("ASS_CODINT"),
                        QStringLiteral("T.ASS_CODGES = ? AND T.ASS_CONTO = ?"), {choice_.yearCode, account}, s);
            if (amount == 0)
                continue;
            add(ord, descr1, s.descr, {}, amountText(amount, choice_.euro));
            ++written;
            s.expenses += amount;
            accountSum += amount;
        }
        // This total is the sum of the staircase lines, whereas byTable prints the account's
        // balance.
        if (written >= 2)
            add(ord, descr1, {}, {}, amountText(accountSum, choice_.euro));
    }

    // Adds the closing groups in a fixed order: carried balances, payments, final balances. The
    // last loop reads the carried and paid sums that the earlier loops store in the staircases, so
    // it cannot be moved ahead of them. The ord received is that of the expense total and is
    // raised before each group.
    void carryOverPaymentsAndBalances(int ord, double expenses)
    {
        const auto year = db_.rows(QStringLiteral("SELECT AGE_RCODGES, AGE_RDESCR FROM ANGEST WHERE AGE_CODGES = ?"),
                                   {choice_.yearCode});
        const QString linked = year.empty() ? QStringLiteral("") : textOf(year.front().value(0));
        const QString linkedDescr = linked.isEmpty() ? QStringLiteral("") : textOf(year.front().value(1));
        const bool hasLinked = !linked.isEmpty();
        const QString causal = hasLinked
                                   ? AdjustmentCausal::codeOfYear(db_, choice_.supercondominium, choice_.ownerCode, linked)
                                   : QStringLiteral("");

        double carriedTotal = 0;
        // Without a linked year the whole group is left out, and the payments follow straight
        // after the expense total.
        if (hasLinked) {
            ++ord;
            const QString descr1 = label(QStringLiteral("RIPORTO SALDI ") + linkedDescr);
            for (Staircase &s : stairs_) {
                s.carried = unitSum(QStringLiteral("T.ARI_IMPORTO"), QStringLiteral("ANRICH"), QStringLiteral("ARI_CODINT"),
                                    QStringLiteral("T.ARI_CODGES = ? AND T.ARI_CODCAU = ?"), {linked, causal}, s);
                if (s.carried != 0)
                    add(ord, descr1, s.descr, {}, amountText(s.carried, choice_.euro));
            }
            // The total is read from ANRICH directly instead of adding up the staircases, so it
            // also counts requests that the join in unitSum leaves out.
            carriedTotal = db_.scalar(QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                                                     "AND ARI_CODGES = ?"),
                                      {causal, linked}, 0.0)
                               .toDouble();
            add(ord, descr1, {}, {}, amountText(carriedTotal, choice_.euro));
        }

        ++ord;
        const QString paidLabel = label(QStringLiteral("ACCONTI "));
        for (Staircase &s : stairs_) {
            s.paid = unitSum(QStringLiteral("T.APA_IMPORTO"), QStringLiteral("ANPAGAM"), QStringLiteral("APA_CODINT"),
                             QStringLiteral("T.APA_CODGES = ?"), {choice_.yearCode}, s);
            // Payments made in the linked year under the adjustment causal settle the balance
            // carried from it, so they are added to those of the year itself.
            if (!causal.isEmpty())
                s.paid += unitSum(QStringLiteral("T.APA_IMPORTO"), QStringLiteral("ANPAGAM"), QStringLiteral("APA_CODINT"),
                                  QStringLiteral("T.APA_CODGES = ? AND T.APA_CODCAU = ?"), {linked, causal}, s);
            if (s.paid != 0)
                add(ord, paidLabel, s.descr, {}, amountText(s.paid, choice_.euro));
        }
        // Both kinds of payment are totalled in one query, again without going through the units.
        const double paidTotal =
            db_.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODGES = ? "
                                      "OR (APA_CODGES = ? AND APA_CODCAU = ?)"),
                       {choice_.yearCode, linked, causal}, 0.0)
                .toDouble();
        add(ord, paidLabel, {}, {}, amountText(paidTotal, choice_.euro));

        ++ord;
        const QString balanceLabel = label(QStringLiteral("SALDI ") + choice_.yearDescr);
        for (const Staircase &s : stairs_) {
            // Carried 50, expenses 300 and payments 320 leave 50 + 300 - 320 = 30 to pay. A
            // negative result means that more was paid than was due, and an exact zero gives no
            // line.
            const double balance = (hasLinked ? s.carried : 0) + s.expenses - s.paid;
            if (balance != 0)
                add(ord, balanceLabel, s.descr, {}, amountText(balance, choice_.euro));
        }
        // The same formula applied to the overall totals, not a sum of the lines above. It is
        // written even when it comes to zero.
        add(ord, balanceLabel, {}, {}, amountText(expenses + (hasLinked ? carriedTotal : 0) - paidTotal, choice_.euro));
    }

    Database &db_;
    // Held by reference, so the choice has to outlive the Summary, as it does in fill.
    const Choice &choice_;
    QString currency_;
    QString heading_[3];
    std::vector<Staircase> stairs_;
    std::vector<Row> rows_;
};

}  // namespace

// Amounts stay in euro through all the sums and are turned into lire only here, one figure at a
// time. Converted lines may therefore not add up exactly to their converted total.
QString amountText(double euro, bool inEuro)
{
    return AllineaDestra(inEuro ? FormatoImporto(euro) : FormatoIntero(EuroInLire(euro)), kAmountWidth);
}

std::optional<Refusal> fill(Database &db, const Choice &choice)
{
    Summary summary(db, choice);
    if (auto refusal = summary.build())
        return refusal;
    summary.write();
    return std::nullopt;
}

QString templateName(bool euro) { return euro ? QStringLiteral("stRiascaE") : QStringLiteral("stRiascaL"); }

}  // namespace StaircaseSummary
