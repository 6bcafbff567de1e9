#pragma once

#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace tax_forms {

// Whose withholdings: the condominiums' or the supercondominiums'.
enum class PayerKind { Condominium, Supercondominium };

// What the F24 actions select: the payer kind, one payer's code (empty: every payer of the kind) and
// the last day of the period.
struct WithholdingFilter {
    PayerKind kind = PayerKind::Condominium;
    QString code;
    QDate until;
};

// One withholding due, with what the list and the forms print of its payer and supplier.
struct DueWithholding {
    QString codmov;  // the withholding line
    QString payer;   // condominium or supercondominium code
    QString payerName;
    QString codges;
    QString codfor;
    QString causale;
    QDate date;
    QDate paidOn;  // the payment line's date (the earliest, should an invoice have more than one)
    double rite = 0;
    double interessi = 0;
    double importo = 0;
    double imponib = 0;
    double netto = 0;
    QString taxCode;  // TBC_CODNUM of the supplier's cause
    QString supplierSurname;
    QString supplierName;
    // The payer's principal account and its identification.
    QString account;
    QString agenzia;
    QString bank;
    QString conto;
    QString abi;
    QString cab;
    QString codfisc;
    QString descr1;
    QString descr2;
    QString citta;
    QString prov;
};

// The period's first day: 16 January of the end's year, or in January 16 February of the year before.
QDate periodStart(const QDate &until);

// The proposed end of the period (and payment date): the 16th of today's month.
QDate proposedDate();

// The minimum typed with Italian separators ("1.234,50"); empty is 0. Nothing for a text that is no
// amount (a lone comma, two commas).
std::optional<double> parseMinimum(const QString &typed);

// The withholding lines still on '002' whose invoice was paid from a bank or cash account, dated in the
// period, of payers that have one principal account.
class WithholdingSelection {
public:
    WithholdingSelection(platform::Database &db, WithholdingFilter filter);

    // A refusal naming the first payer with due lines and no principal account or more than one.
    std::optional<Refusal> checkAccounts() const;
    std::vector<DueWithholding> lines() const;
    // The lines of the payers whose withholdings (interest left out) add up to more than the minimum.
    static std::vector<DueWithholding> aboveMinimum(const std::vector<DueWithholding> &lines, double minimum);

private:
    platform::Database &db_;
    WithholdingFilter filter_;
};

}  // namespace tax_forms
