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

// The balance of a chart row whose own side is `rowSide`, kept to the 15 significant digits of the
// larger total, so a small balance of two large totals carries no residue of the subtraction.
double balance(double debit, double credit, Side rowSide);

// A total as it is stored: the sum kept to 15 significant digits, so residues of the binary
// additions do not pile up over many postings. Not rounded to cents.
double stored(double total);

// The posting's sum: a running total with one more amount (negative when taken back), kept to the 15
// significant digits of the larger of the two and of the sum. An amount with more decimals than cents
// (the water charges keep six) keeps them. The totals rebuild adds with this same sum, so the totals it
// writes are the ones the postings left, at every precision.
double added(double total, double amount);

// Adds / removes the amount on the row (year, account, sub-account) and then on the account row,
// each read and rewritten inside one write transaction: the caller's, or one of its own when the
// caller has none. A chart row that does not exist throws platform::DbError; without a caller's
// transaction both rows are left as they were, inside one the caller rolls its work back. An empty
// sub-account throws platform::DbError too, touching nothing: its row is the account row, which would
// get the amount twice.
void post(platform::Database &db, const QString &year, const QString &account, const QString &subAccount,
          double amount, Side side);
void takeBack(platform::Database &db, const QString &year, const QString &account, const QString &subAccount,
              double amount, Side side);

}  // namespace Posting
