#pragma once

#include "splitcommon.h"

#include <optional>

// The statement of one let unit's share of a year's final accounts for its one landlord or its one tenant:
// each sub-account divided by the tenant's percentage (the landlord bears the rest of 100), the unit's part
// taken by its table value or from its personal expenses, then the party's payments and balance. Fills
// TMPSQS (this connection's work table) for stSudSpeseLocatore or stSudSpeseConduttore; writes no permanent table.
namespace TenancySplit {

inline const QString kTitle = QStringLiteral("Stampa suddivisione spese locatore/conduttore");
QString templateName(bool tenant);

std::optional<Refusal> run(platform::Database &db, const SplitCommon::Choice &choice, bool tenant,
                           const SplitCommon::Warn &warn);

}  // namespace TenancySplit
