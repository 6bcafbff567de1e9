#pragma once

#include "finallisting.h"
#include "finalscope.h"

#include "shell/listingfile.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <functional>
#include <optional>

// The listing of the millesimal values alone: one column per account of the year's final accounts that a
// millesimal table allocates, one line per unit (or per owner), no amounts.
namespace SharesOnly {

// Every check comes before the file: a refusal leaves an older listing of the same name as it was. An
// information (a table's stored total differs from its values' sum) goes to `inform` and the listing goes on.
std::optional<Refusal> build(platform::Database &db, const FinalScope::Choice &choice, const QString &yearText,
                             const std::function<void(const QString &)> &inform, std::optional<listingfile::Listing> &out);

std::optional<Refusal> write(platform::Database &db, const FinalScope::Choice &choice, const FinalListing::ListTexts &texts,
                             const std::function<void(const QString &)> &inform);

}  // namespace SharesOnly
