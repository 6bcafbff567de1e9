#pragma once

#include "platform/database.h"

#include <QString>

// The running totals of the final-accounts chart (ANCONS): every movement charged to an account is
// added to the totals of its sub-account row and of its account row (sub-account ''), on its side.
// Every writer of movements posts through here, and every change or removal takes back through here.
namespace Posting {

enum class Side { Debit, Credit };

// The one reading of a side: 'D' is debit, any other value (an empty one included) is credit.
Side sideOf(const QString &code);
QString codeOf(Side side);  // "D" or "A"

// The balance of a chart row whose own side is `rowSide`.
double balance(double debit, double credit, Side rowSide);

// A total as it is stored: the sum kept to 15 significant digits, so residues of the binary
// additions do not pile up over many postings. Not rounded to cents.
double stored(double total);

// Adds / removes the amount on the row (year, account, sub-account) and then on the account row,
// each read and rewritten inside one write transaction: the caller's, or one of its own when the
// caller has none. A chart row that does not exist throws platform::DbError; without a caller's
// transaction both rows are left as they were, inside one the caller rolls its work back.
void post(platform::Database &db, const QString &year, const QString &account, const QString &subAccount,
          double amount, Side side);
void takeBack(platform::Database &db, const QString &year, const QString &account, const QString &subAccount,
              double amount, Side side);

}  // namespace Posting
