#pragma once

#include <QString>

#include <optional>

namespace tax_forms {

// The invoice total shown for a supplier movement. The movement entry posts an invoice with withholding
// as four lines that all carry AMO_TOTFAT 0; their invoice line (the one the "RIT " line points at
// through AMO_PUNT) holds the total as its own amount. So a line of such an invoice whose AMO_TOTFAT is
// 0 takes the invoice line's AMO_IMPORTO (WITHHOLDINGINVOICEAMOUNT); any other movement shows its
// AMO_TOTFAT.
double invoiceTotal(double totfat, std::optional<double> withholdingInvoiceAmount);

// The same rule as an SQL expression over the ANMOVIME row named ALIAS (a name the caller writes, never
// typed text), for a SELECT list or inside SUM(). It reads ANMOVIME again under the names INV_LINE and
// RIT_LINE.
QString invoiceTotalSql(const QString &alias = QStringLiteral("ANMOVIME"));

}  // namespace tax_forms
