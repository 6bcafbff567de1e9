#pragma once

#include "posting.h"

#include "platform/database.h"

#include <QString>
#include <QVariantMap>

// The movement record (ANMOVIME): one amount moved on one bank, cash or other money account and
// charged to an account and sub-account of a year's final-accounts chart, on one side.
namespace Movements {

// Program's own bank/cash codes.
inline const QString kInvoiceClearing = QStringLiteral("001");  // invoice and counter movements
inline const QString kWithholdings = QStringLiteral("002");     // withholdings still to pay
inline const QString kPaymentsDue = QStringLiteral("003");      // payments still due to suppliers
inline const QString kCash = QStringLiteral("004");
inline const QString kF24 = QStringLiteral("005");
// The transit account of a supplier invoice.
inline const QString kTransitAccount = QStringLiteral("$");
inline const QString kTransitSubAccount = QStringLiteral("00");

// A movement number as stored in AMO_CODMOV and AMO_PUNT: the digits right-aligned in 7 characters.
QString storedNumber(const QString &number);

// Inserts one movement with the fields given (upper-case names); the others keep their defaults.
void insert(platform::Database &db, const QVariantMap &fields);

// Inserts the movement and posts it on its own year, account, sub-account, amount and side, as
// one unit of work (inside the caller's transaction when there is one).
void record(platform::Database &db, const QVariantMap &fields);

}  // namespace Movements
