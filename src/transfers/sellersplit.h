#pragma once

#include "splitcommon.h"

#include <optional>

// The split of one unit's share of a year's final accounts among the owners who bought or sold it during
// the year: an account allocated by table by the days each held the unit inside the account's competence
// period, personal expenses and payments by person, the carried balance to the one holding the unit on the
// year's first day. Fills TMPSPERS, TMPVCONS and TMPSUD (this connection's work tables), which
// stSuddivisioni prints; writes no permanent table.
namespace SellerSplit {

inline const QString kTemplate = QStringLiteral("stSuddivisioni");
inline const QString kTitle = QStringLiteral("Stampa suddivisione quote di spesa per subentri");

std::optional<Refusal> run(platform::Database &db, const SplitCommon::Choice &choice, const SplitCommon::Warn &warn);

}  // namespace SellerSplit
