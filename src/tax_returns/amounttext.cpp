#include "amounttext.h"

#include "shell/funzioni.h"
#include "shell/money.h"

namespace tax_returns {

namespace {

// Truncating the double itself would turn a sum such as 99,999999999 (three thirds of 100) into 99:
// the amount is taken in cents first, then the cents are dropped.
qint64 wholeEuro(double amount) { return money::cents(amount) / 100; }

}  // namespace

QString truncatedEuroText(double amount) { return FormatoNumero(static_cast<double>(wholeEuro(amount)), 0); }

QString centsText(double amount) { return FormatoNumero(amount, 2); }

QString amountText(double amount, bool truncated)
{
    return truncated ? truncatedEuroText(amount) : centsText(amount);
}

bool printsAsZero(double amount, bool truncated)
{
    return truncated ? wholeEuro(amount) == 0 : money::isZero(amount);
}

}  // namespace tax_returns
