#pragma once

#include <QString>

// Amounts as the return prints write them into their work tables: Italian separators always, whatever
// the workstation's settings ("1.234" and "1.234,56").
namespace tax_returns {

// Whole euro, the cents dropped toward zero: 1234,99 gives "1.234", -12,70 gives "-12".
QString truncatedEuroText(double amount);
// Euro and cents, rounded half to the even cent: "1.234,99".
QString centsText(double amount);
// One of the two, as the tick box "Importi in euro troncati" picks.
QString amountText(double amount, bool truncated);
// Whether the amount prints as zero in that form (0,60 is zero in whole euro, not with cents).
bool printsAsZero(double amount, bool truncated);

}  // namespace tax_returns
