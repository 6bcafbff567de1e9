#pragma once

#include "shell/refusal.h"

#include <QString>

class QWidget;

// The boxes of the windows over a deduction year that a refusal of their typed values names
// (Refusal::field): the four-digit year, the first and the last day of the payments on account.
enum class DeductionYearField { TaxYear, PaymentsFrom, PaymentsTo };

inline Refusal yearFieldRefusal(const QString &message, DeductionYearField field)
{
    return Refusal{message, platform::Icon::Critical, static_cast<int>(field)};
}

// Of a window's year box and its two dates, the one a refusal names; null for none.
inline QWidget *deductionYearBox(int field, QWidget *year, QWidget *from, QWidget *to)
{
    switch (static_cast<DeductionYearField>(field)) {
    case DeductionYearField::TaxYear: return year;
    case DeductionYearField::PaymentsFrom: return from;
    case DeductionYearField::PaymentsTo: return to;
    }
    return nullptr;
}
