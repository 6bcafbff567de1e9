#pragma once

#include "withholdings.h"

#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The three actions of the F24 window on the withholdings due: the list, the payment and the forms.
// Each first checks the payers' principal accounts and fills TMPF24 with rows of its own. What they
// refuse is the account check, or "Nessun record selezionato." when the selection is empty (TMPF24
// left as it was) or no payer is above the minimum (TMPF24 left empty).
namespace tax_forms::f24 {

inline const QString kTitle = QStringLiteral("Stampa modello F24");
inline const QString kListQuery = QStringLiteral("QSTF24");
// The forms' templates read TMPCF24 through it, with each line's amount due and the form's totals.
inline const QString kFormsQuery = QStringLiteral("QSTCF24");

// The payment date as the list and the forms print it: ddmmyyyy, or eight "_" without a date.
QString paymentDateText(const QDate &date);

// The list: one TMPF24 row per withholding line due, of the payers above the minimum.
std::optional<Refusal> fillList(platform::Database &db, const WithholdingFilter &filter, double minimum);
// QSTF24 over TMPF24 with the payment date, for stf24Elenco.
void setListQuery(platform::Database &db, PayerKind kind, const QDate &paymentDate);

// The payment, first half: TMPF24 holds the lines to pay (movement, principal account, withholding,
// payer, year, amount).
std::optional<Refusal> fillPayment(platform::Database &db, const WithholdingFilter &filter, double minimum);

struct PaymentDone {
    int lines = 0;
    int groups = 0;
};
// The payment, second half, after the confirmation: the lines of TMPF24 move to '005' dated on the
// payment date and each group (payer, year, principal account) gets its payment on the principal
// account and its counterpart on '005', both for the sum of its lines, posted as every movement is.
// The movement numbers are taken first; the rest is one transaction, undone whole when a line is no
// longer due (another workstation paid it meanwhile).
struct PaymentOutcome {
    std::optional<PaymentDone> done;
    std::optional<Refusal> refusal;
};
PaymentOutcome pay(platform::Database &db, PayerKind kind, const QDate &paymentDate);

struct FormOptions {
    bool singleLines = false;      // "Senza raggruppamenti"
    bool noBankCoordinates = false;  // "Senza coordinate bancarie"
};
// The forms: TMPF24 gets the F24 lines (year and month of the invoice's payment), TMPCF24 one row per
// form of up to six lines per payer, ordered by tax code, year and month.
std::optional<Refusal> fillForms(platform::Database &db, const WithholdingFilter &filter, double minimum,
                                 const FormOptions &options, const QDate &paymentDate);
// The template of the forms: three copies or one, with the totals or without.
QString formTemplate(bool threeCopies, bool withoutTotals);
// QSTCF24 over TMPCF24, for the forms' templates.
void setFormsQuery(platform::Database &db);

}  // namespace tax_forms::f24
