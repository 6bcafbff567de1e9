#include "budgetprint.h"

#include "yearheading.h"

#include "shell/funzioni.h"

#include <algorithm>

using platform::Database;

namespace BudgetPrint {

namespace {

constexpr int kMaxUnderline = 40;

// Empty, never Null: the lines carry texts.
QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

class Lines {
public:
    Lines(Database &db, const QStringList &heading) : db_(db), heading_(heading) {}

    void write(const QString &descr, double amount)
    {
        db_.exec(QStringLiteral("INSERT INTO TMPSTPREV (RIGA, INT1, INT2, INT3, INT4, DESCRIZ, IMPORTO_1C) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {riga_++, heading_[0], heading_[1], heading_[2], heading_[3], descr.isNull() ? QStringLiteral("") : descr,
                  amount});
    }

private:
    Database &db_;
    QStringList heading_;
    qint64 riga_ = 1;
};

}  // namespace

QString titleLine(Database &db, const QString &yearCode, const QString &yearDescr)
{
    return YearHeading::titleLine(db, QStringLiteral("PREVENTIVO"), yearCode, yearDescr);
}

std::optional<Refusal> fill(Database &db, const Choice &choice, bool euro)
{
    QStringList heading = YearHeading::ownerLines(db, choice.supercondominium, choice.ownerCode);
    heading << titleLine(db, choice.yearCode, choice.yearDescr);

    const auto rows = db.rows(QStringLiteral("SELECT APV_CONTO, IFNULL(APV_SOTTO, ''), APV_DESCR, APV_DAAV, APV_IMPORTO "
                                             "FROM ANPREV WHERE APV_CODGES = ? AND APV_IMPORTO <> 0 "
                                             "AND APV_CONTO NOT IN ('ZY', 'ZZ', '$') "
                                             "ORDER BY APV_CONTO, IFNULL(APV_SOTTO, '')"),
                              {choice.yearCode});
    if (rows.empty())
        return Refusal{kNoBudget};

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPSTPREV"));
    Lines lines(db, heading);
    // In lire every line is written in whole lire, and each total is the sum of the lire printed above it:
    // an account's of its sub-accounts (its own amount when it has none), the budget's of the accounts.
    double grandTotal = 0;
    double accountAmount = 0;
    double accountLire = 0;
    bool accountHasSubs = false;
    const auto accountTotal = [&] {
        // An account with no row of its own closes on 0, in lire as in euro.
        const double total = euro || !accountHasSubs || accountAmount == 0 ? accountAmount : accountLire;
        grandTotal += total;
        return total;
    };
    QString account = textOf(rows.front().value(0));
    for (const QVariantList &row : rows) {
        const QString conto = textOf(row.value(0));
        const QString descr = textOf(row.value(2));
        const double sign = textOf(row.value(3)) == QLatin1String("A") ? -1 : 1;
        const double amount = Arrotonda(row.value(4).toDouble() * sign, 2);
        const double shown = euro ? amount : EuroInLire(amount);
        if (conto != account) {
            lines.write(QStringLiteral(""), accountTotal());
            account = conto;
            accountAmount = accountLire = 0;
            accountHasSubs = false;
        }
        if (textOf(row.value(1)).isEmpty()) {
            accountAmount = shown;
            lines.write(descr, 0);
            lines.write(QString(std::min<qsizetype>(descr.size(), kMaxUnderline), QLatin1Char('=')), 0);
        } else {
            accountLire += shown;
            accountHasSubs = true;
            lines.write(descr, shown);
        }
    }
    lines.write(QStringLiteral(""), accountTotal());
    lines.write(QStringLiteral(""), 0);
    lines.write(QStringLiteral("Totale preventivo "), Arrotonda(grandTotal, euro ? 2 : 0));
    t.commit();

    // Headings and underlines carry 0, and so does the blank line before the grand total: the print leaves
    // their amount empty.
    db.setNamedQuery(kQuery,
                     QStringLiteral("SELECT RIGA, INT1, INT2, INT3, INT4, DESCRIZ, "
                                    "CASE WHEN IMPORTO_1C = 0 AND (IFNULL(DESCRIZ, '') <> '' "
                                    "OR RIGA = (SELECT MAX(RIGA) FROM TMPSTPREV) - 1) THEN NULL "
                                    "ELSE IMPORTO_1C END AS IMPORTO FROM TMPSTPREV"));
    return std::nullopt;
}

QString templateName(bool euro) { return euro ? QStringLiteral("stPreventivoE") : QStringLiteral("stPreventivoL"); }

}  // namespace BudgetPrint
