#pragma once

#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The statement of a year's expenses that fall to the landlords or to the tenants of a condominium or
// supercondominium: every sub-account's balance at the tenants' percentage (the landlords bear the rest),
// with the movements of detailed sub-accounts, a total per account and a grand total. The year's chart
// totals are rebuilt from its movements first. Lines go to TMPSTCONS, read through the stored query
// QSTCONSLC by stConsuLocatore and stConsuConduttore.
namespace CompetenceStatement {

inline const QString kQuery = QStringLiteral("QSTCONSLC");

QString templateName(bool tenants);
QString title(bool tenants);

std::optional<Refusal> fill(platform::Database &db, const YearPrintChoice &choice, bool tenants);

}  // namespace CompetenceStatement
