#pragma once

#include "movements/entry.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The bill of a utility supply: checked in a fixed order and posted as accounting movements, with
// the running totals of the final-accounts chart, in one of four shapes chosen by the account (the
// split account "%" or not) and the supplier (subject to withholding tax or not).
namespace Bills {

inline const QString kSplitAccount = QStringLiteral("%");

// The arithmetic of a bill's posting.
namespace Math {
// A split target's share: the amount over the quotas' sum times the quota, to the cent.
double share(double amount, qint64 totalQuota, qint64 quota);
// A rate stored as a whole number: rounded to cents first, then half to even.
int wholeRate(double rate);
}  // namespace Math

// Where a refusal puts the focus (Refusal::field).
enum Focus {
    NoFocus = -1,
    SupplyCodeField,
    YearField,
    InvoiceDateField,
    MovementDateField,
    ValueDateField,
    WithholdingDateField,
    PaymentDateField,
    BankField,
    SubAccountField,
    CausaleField,
    DebitField,
    InvoiceTotalField,
    AmountField,
    TaxableField,
};

// The bill window's values as it shows them: codes as stored, dates as mask texts ("__/__/____"
// for none), amounts and rates as typed or formatted (thousands dots, decimal comma).
struct Input : MovementEntry::Typed {
    QString supply;
    QString codsup, codcon, codges, codfor;
    bool withholdingSupplier = false;
    QString bank, withholdingBank, paymentBank;
    QString account, subAccount, flagRip;
};

struct Target {
    QString account, subAccount;
    qint64 quota = 0;
};

// What the checks found for the posting: the split targets of a bill on the split account.
struct Checked {
    std::vector<Target> targets;
    qint64 totalQuota = 0;
};

// The checks before "Confermi inserimento ?", in their order: the first that fails is returned.
// Warnings (a closed year, an account verified after the movement date) go to `warn` and the checks
// go on.
std::optional<Refusal> check(platform::Database &db, const Input &in,
                             const std::function<void(const Refusal &)> &warn, Checked &checked);

struct Posted {
    QStringList numbers;  // as stored (7 characters), in the order taken
    QString message;      // "Inserito movimento N" / "Inseriti movimenti a-b-c-d"
    bool withholding = false;
    QString cashRate, vatRate, withholdingRate;  // the rates, completed from the counter's defaults
};

// Takes every number at once, then writes every line, its chart rows and, for a bill posted as a
// single movement, the supply's last amounts, in one write transaction. Expects checked input.
Posted post(platform::Database &db, const Input &in, const Checked &checked);

}  // namespace Bills
