#pragma once

#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The save of the movement entry: what the window holds, checked in a fixed order, numbered and
// written as one movement or as the four linked movements of a supplier invoice, each posted into the
// running totals.
namespace MovementEntry {

enum class Kind { Plain = 1, Supplier = 2, Invoice = 3 };

// A movement on the withholdings account whose causale is not a withholding's.
inline const QString kNotWithholding = QStringLiteral("Non è una ritenuta: scegliere un'altra Banca/Cassa!");

// The window's values as it shows them: codes as stored, dates as mask texts ("__/__/____" for
// none), amounts and rates as typed or formatted (thousands dots, decimal comma).
// The typed boxes of the entry form (MovementForm::typed), which the utility bills' entry reads too.
struct Typed {
    QString causale, note;
    bool debit = false, credit = false;  // "Dare" / "Avere" selected
    QString invoiceDate, movementDate, valueDate, withholdingDate, paymentDate;
    QString invoiceTotal, amount;  // one movement: "Totale fattura", "Importo movimento"
    // A supplier invoice.
    QString taxable, cashRate, cashFund, vatRate, vat, exempt, withholdingRate, withholding, interest,
        withholdingCharges, net, paymentCharges;
};

struct Input : Typed {
    Kind kind = Kind::Plain;
    QString codcon, codsup, codges, codfor;
    QString bank, withholdingBank, paymentBank;  // AMO_TIPMOV of the movement, of the withholding, of the payment
    QString account, subAccount, flagRip;
    bool euro = true;
};

// Where a refusal puts the focus (Refusal::field): the box whose value it refuses (MovementForm::box), the
// date boxes by their index.
enum Focus {
    NoFocus = -1,
    InvoiceDateField = 0,
    MovementDateField = 1,
    ValueDateField = 2,
    WithholdingDateField = 3,
    PaymentDateField = 4,
    CausaleField,
    InvoiceTotalField,
    AmountField,
    TaxableField,
    CashRateField,
    CashFundField,
    VatRateField,
    VatField,
    ExemptField,
    WithholdingRateField,
    WithholdingField,
    InterestField,
    WithholdingChargesField,
    NetField,
    PaymentChargesField
};

// The checks before the question "Confermi inserimento ?", in their order: the first that fails is
// returned. A date box of the kind that holds digits but no date comes first, with "Data non
// corretta !": the window refuses it when it is left, and again here, before the write. Warnings (a closed year, an account checked after the movement date) go to `warn` with
// the information icon, and the checks go on.
std::optional<Refusal> check(platform::Database &db, const Input &in, const std::function<void(const Refusal &)> &warn);

// The checks after the confirmation: the withholdings account and the reading of every amount.
std::optional<Refusal> checkConfirmed(const Input &in);

struct Saved {
    QStringList numbers;  // as taken, without blanks: one, or withholding, payment, invoice, counter
    QString causale;      // of the last movement written
    QString cashRate, vatRate, withholdingRate;  // the rate texts, completed from the counter's defaults
    QString message;      // "Inserito movimento N" / "Inseriti movimenti a-b-c-d"
};

// Takes the numbers in their own short transaction, then writes and posts every movement in one
// write transaction: a failure leaves a gap in the numbers and nothing else. Expects checked input.
Saved save(platform::Database &db, const Input &in);

// The amount of a single movement and its invoice total: a blank amount, one that is zero once
// rounded as it is stored ("0,001"), and a negative one are refused (the side gives the direction).
std::optional<Refusal> checkAmounts(const QString &amount, const QString &invoiceTotal, bool euro);

// Whether a typed amount is nothing as stored: blank, or zero once converted and rounded to cents.
bool zeroAsStored(const QString &text, bool euro);

// An amount as stored: the typed value, divided by 1936.27 when typed in lire, rounded to cents.
// Nothing when the text does not read as a number.
std::optional<double> storedAmount(const QString &text, bool euro);

}  // namespace MovementEntry
