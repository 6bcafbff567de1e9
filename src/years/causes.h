#pragma once

#include "years.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

// The instalment causes of a year and what must agree with them: the "ZZ" sub-account of each cause
// in the year's final-accounts chart, and the year's count of weighted instalments (AGE_RATE).
namespace Causes {

// The next instalment number of a year, leaving out the reserved "997" to "999"; "001" for none.
QString nextNumber(platform::Database &db, const QString &year);

// A new instalment of weight 1 for the year, with its "ZZ" sub-account, all or nothing. Returns the
// new cause's code.
QString insertInstalment(platform::Database &db, const YearOwner &owner, const QString &year,
                         const QString &yearDescr);

bool hasPayments(platform::Database &db, const QString &cause);
bool hasRequests(platform::Database &db, const QString &cause);
// Refused once payments are registered for the cause; nothing when it may be deleted.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &cause);

// Deletes a cause with its requests and its "ZZ" sub-account and recounts its year's instalments,
// all or nothing.
void deleteCause(platform::Database &db, const QString &cause);

// Sets AGE_RATE of the year to the number of its causes of weight other than 0; returns it.
int recountRate(platform::Database &db, const QString &year);
// Refused while a cause of the year with a weight other than 0 has no due date.
std::optional<Refusal> checkDueDates(platform::Database &db, const QString &year);

// Gives every request of the cause the due date.
void updateRequestsDueDate(platform::Database &db, const QString &cause, const QDate &date);

// The fields of one cause that its grid edits in place.
void setDescription(platform::Database &db, const QString &cause, const QString &descr);
void setDueDate(platform::Database &db, const QString &cause, const QDate &date);
void setQuota(platform::Database &db, const QString &cause, double quota);

// The check of a typed weight against the weight it replaces; nothing when it is accepted.
std::optional<Refusal> checkQuota(double oldQuota, const QString &newText);
// The weight of a typed text that checkQuota accepted.
double quotaValue(const QString &text);

}  // namespace Causes
