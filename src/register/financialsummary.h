#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The financial summary of a condominium or supercondominium at a date, over all its years: per year
// (group 'A', debit less credit) and per cash, bank or other account (group 'B', credit less debit),
// into TMPRIEFIN, without the rows whose amount lies in a band around zero.
namespace FinancialSummary {

// The window's choice, the texts as its fields show them.
struct Typed {
    bool super = false;  // "Supercondominio" is the selected option
    QString codcon;
    QString codsup;
    QString date;  // dd/mm/yyyy
    QString low;   // "1.234,50"; the window writes "0,00" into an empty box first
    QString high;
};
// Field numbers of a refusal.
enum Field { CondominiumField = 0, DateField = 1, LowField = 2, HighField = 3 };

// A band amount: an Italian decimal number ("-1.500,50"), rounded to cents; nothing for any other text.
std::optional<double> bandAmount(const QString &text);

// Empties TMPRIEFIN, then checks the choice in order and, when it passes, fills the summary.
std::optional<Refusal> fill(platform::Database &db, const Typed &typed);

}  // namespace FinancialSummary
