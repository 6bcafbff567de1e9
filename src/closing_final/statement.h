#pragma once

#include "paidperiod.h"

#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The final-accounts statement of a year: its running totals rebuilt from the movements, then every
// printable account and sub-account, the detailed movements, the expenses, the carried balances, the
// payments and the resulting balance written line by line into TMPSTCONS for the templates
// stConsuntivoE and stConsuntivoL.
//
// The account blocks are written here for the fiscal statement of the deduction run too, which shows
// what was paid in a period where this statement shows the balances; each keeps its own closing lines.
namespace FinalStatement {

inline const QString kNoStatement = QStringLiteral("Consuntivo inesistente!");
inline const QString kQuery = QStringLiteral("QSTCONS");

using Choice = YearPrintChoice;

// One printed line after another in TMPSTCONS, numbered from 1, each with the three heading lines, the
// title and, when the statement has one, the tax code.
class Lines {
public:
    Lines(platform::Database &db, const QStringList &headingAndTitle, const QVariant &taxCode = {});

    void write(const QString &descr, double c1, double c2, double c3, const QVariant &conto, const QVariant &sotto);
    // The closing lines carry no account.
    void closing(const QString &descr, double amount) { write(descr, 0, 0, amount, QVariant(), QVariant()); }

private:
    platform::Database &db_;
    QStringList heading_;
    QVariant taxCode_;
    qint64 riga_ = 1;
};

// What the account blocks show.
struct Basis {
    // None: each row's rebuilt balance and every movement of a detailed sub-account. A period: what was
    // paid in it, and only the movements of the period in the detail.
    std::optional<PaidInPeriod::Period> paid;
    bool supplierInvoiceLines = true;  // the detail lists movements of type "003"
};

// The chart rows a statement prints, on the totals as they are stored; zero is judged in cents. The last
// column, the tenant's share, serves the landlord/tenant split.
std::vector<QVariantList> printableRows(platform::Database &db, const QString &year);

// Writes the block of each account of `rows` (printableRows): its heading, its sub-accounts (a detailed
// one with its movements, one line per line of their notes) and its total, an account whose own row has
// nothing to show standing for what its shown sub-accounts make. The amounts are written as the print
// shows them (`euro`: to the cent, or else in whole lire), and each total is the sum of those written
// above it. Returns the total of expenses, the sum of the accounts' totals as written.
double writeAccounts(platform::Database &db, const QString &year, const std::vector<QVariantList> &rows,
                     const Basis &basis, bool euro, Lines &lines);

// The year whose balances a year carries, as the year holds it.
struct Link {
    QString code;   // "" for none
    QString descr;  // its description as stored with the year
    bool received = false;  // AGE_XREC: the balances were handed over to this year
};
Link linkOf(platform::Database &db, const QString &year);

// Sets the stored query the templates read. The amount columns print empty where a line has nothing to
// show; account totals, a sub-account's total under its movements and the closing lines show even a zero.
void setQuery(platform::Database &db, const QString &name);

// "RENDICONTO 2026 DAL 01/01/2026 AL 31/12/2026"; a missing date reads "__/__/____".
QString titleLine(platform::Database &db, const QString &yearCode, const QString &yearDescr);

// Refuses, touching nothing, when the stored totals have no printable row; otherwise rebuilds the year's
// totals, empties TMPSTCONS and writes the statement in one transaction, and sets the stored query the
// templates read. Refuses too, after the rebuild but before touching TMPSTCONS, when the rebuilt totals
// leave nothing to print. The amounts are written in the print's currency, euro to the cent or whole lire,
// and each total is the sum of the amounts written above it.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice, bool euro = true);

// "stConsuntivoE" or "stConsuntivoL".
QString templateName(bool euro);

}  // namespace FinalStatement
