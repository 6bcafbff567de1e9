#pragma once

#include "deductionrun.h"

#include "closing_final/finallisting.h"

#include "shell/listingfile.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The two print files of a deduction allocation run in CONSUNTIVI, euro and lire: the final-accounts
// listing of the run, headed by the tax year and named after it.
namespace DeductionFiles {

using ListTexts = FinalListing::ListTexts;

// "RIPARTO FISCALE ANNO " and the tax year on the heading's first line; names that begin with the tax
// year and end in " RIP CONSUNTIVO 36%".
FinalListing::Kind kind(const QString &taxYear);

QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear, bool lire);

// The two files of a run written under temporary names beside their own: nothing is in place until
// publish(). What is not published is removed.
class Pending {
public:
    Pending() = default;
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
    ~Pending();

    // Builds and writes both files; a refusal says what could not be written, and nothing is left behind.
    std::optional<Refusal> write(const DeductionRun::Working &work, const FinalScope::Choice &choice,
                                 const ListTexts &texts);
    // Renames the files into place, the euro file first.
    std::optional<Refusal> publish();
    QStringList paths() const { return finals_; }

private:
    void discard();
    QStringList temporaries_;
    QStringList finals_;
};

}  // namespace DeductionFiles
