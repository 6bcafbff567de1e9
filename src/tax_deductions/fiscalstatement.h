#pragma once

#include "deductionrun.h"

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// The fiscal statement of a deduction management year: the expenses paid in the tax year (or one of the
// 2012 periods) account by account, the balance carried from the linked year, the payments on account
// received between two typed dates and the difference, written line by line into TMPSTCONS for the
// templates stConsuntivo36E and stConsuntivo36L, after the year's running totals are rebuilt.
namespace FiscalStatement {

inline const QString kQuery = QStringLiteral("QSTCONS36");
inline const QString kReportTitle = QStringLiteral("Stampa rendiconto");

// The condominium and supercondominium lists of the deduction windows, with the deduction management
// years (AGE_TIPINT neither empty nor Null) of the chosen owner, newest start first.
OwnerLists deductionYearLists();

// What the window holds when "A&nteprima" is pressed.
struct Choice {
    QString taxYear;  // "Spese anno" as typed
    DeductionRun::Period2012 period = DeductionRun::Period2012::FirstHalf;  // counts for "2012" only
    bool yearChosen = false;
    bool supercondominium = false;
    QString ownerCode;  // the supercondominium's when one is chosen, else the condominium's
    QString yearCode;
    QString yearDescr;  // as the year list shows it
    QString paymentsFrom;  // the two date boxes as shown, "__/__/____" when empty
    QString paymentsTo;
};

// The statement period and the texts that name it.
struct Period {
    QDate from, to;
    QString titleSuffix;  // " DAL 01/01/2026 AL 31/12/2026"
    QString expensesLabel;  // "Totale spese dal 01/01/2026 al 31/12/2026"
};
Period periodOf(const QString &taxYear, DeductionRun::Period2012 period);

// The checks in the window's order, then the rebuild of the year's totals and, in the same transaction,
// the statement written into TMPSTCONS; the stored query the templates read is set afterwards.
// "Consuntivo inesistente!" when the rebuilt totals leave no row to print (the rebuild stays). The amounts
// are written in the print's currency, euro to the cent or whole lire, each total the sum of those above it.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice, bool euro = true);

// "stConsuntivo36E" or "stConsuntivo36L".
QString templateName(bool euro);

}  // namespace FiscalStatement
