#include "invoicetotal.h"

#include <cmath>

namespace tax_forms {

double invoiceTotal(double totfat, std::optional<double> withholdingInvoiceAmount)
{
    // Only the zero the entry writes is replaced: a total stored on such a line is kept.
    return withholdingInvoiceAmount && std::llround(totfat * 100) == 0 ? *withholdingInvoiceAmount : totfat;
}

QString invoiceTotalSql(const QString &alias)
{
    // The invoice line is the row itself when it points at none, else the row it points at; it belongs
    // to an invoice with withholding when a "RIT " line points at it.
    return QStringLiteral(
               "(CASE WHEN ROUND(IFNULL(%1.AMO_TOTFAT, 0) * 100) = 0 THEN IFNULL("
               "(SELECT INV_LINE.AMO_IMPORTO FROM ANMOVIME AS INV_LINE WHERE INV_LINE.AMO_CODMOV = "
               "(CASE WHEN TRIM(IFNULL(%1.AMO_PUNT, '')) = '' THEN %1.AMO_CODMOV ELSE %1.AMO_PUNT END) "
               "AND EXISTS (SELECT 1 FROM ANMOVIME AS RIT_LINE WHERE RIT_LINE.AMO_PUNT = INV_LINE.AMO_CODMOV "
               "AND substr(RIT_LINE.AMO_CAUSALE, 1, 4) = 'RIT ')), %1.AMO_TOTFAT) "
               "ELSE %1.AMO_TOTFAT END)")
        .arg(alias);
}

}  // namespace tax_forms
