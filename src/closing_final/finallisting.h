#pragma once

#include "finalrun.h"
#include "finalscope.h"

#include "closing_budget/allocationfile.h"
#include "shell/listingfile.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The listing files of a final-accounts run in CONSUNTIVI: the allocation turned round, one line per unit
// (or per owner) and one column per row of the allocation table, in euro and in lire.
namespace FinalListing {

// The texts the window's lists show, which name the files and head them.
using ListTexts = AllocationFile::ListTexts;

// What sets one run's listings apart from another's: the words after the heading's first text, what leads
// the files' names and the words their endings begin with. The final accounts take these defaults; the
// deduction run heads its files with the tax year and ends their names in " RIP CONSUNTIVO 36%".
struct Kind {
    QString title = QStringLiteral("RIPARTO SPESE");
    QString leading;  // the first part of a name, "" for none
    QString ending = QStringLiteral(" RIP CONSUNTIVO");
};

// The ending with " ACCORPATO", " SENZA MILLESIMI", " LIRE" as asked, then ".TXT".
QString suffix(bool withoutValues, bool merged, bool lire, const Kind &kind = {});
// " RIP CONSUNTIVO SOLO MILLESIMI.TXT" or " RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT".
QString valuesOnlySuffix(bool merged);

// The parts of a file's name: the kind's leading part when it has one, the supercondominium's or
// condominium's text, the condominium's or staircase's text within it (or nothing), the year's text.
QStringList nameParts(const FinalScope::Choice &choice, const ListTexts &texts, const Kind &kind = {});
// The file of the current naming for the choice and ending.
QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &suffix, const Kind &kind = {});
// The file of the older naming made of codes ("RCON000" + year + "E.TXT" and its kin).
QString olderFilePath(const FinalScope::Choice &choice, bool lire);

// Lines 1 to 6 of every listing of the run.
void addHeading(listingfile::Listing &listing, const FinalScope::Choice &choice, const QVariantMap &heading,
                const QString &yearText, const Kind &kind = {});

// One owner of a merged listing: his units' values and shares summed.
struct Owner {
    QString codper;
    QString name;                // as the units carry it
    std::vector<double> values;  // per row, rounded to the row's decimals
    std::vector<double> shares;  // per row, euro rounded to cents
};

// The units grouped by person code and allocation name, in the order of the names. Every row of the table
// is summed from the values and shares as the units' texts show them.
std::vector<Owner> mergeByOwner(const std::vector<FinalScope::Unit> &units, const FinalAllocation::Table &table);

// The euro or lire listing of a run. Every cell is written from its number, so no share loses a digit.
listingfile::Listing build(const FinalRun::Run &run, const FinalScope::Choice &choice, const QString &yearText,
                           bool lire, const Kind &kind = {});

// Writes the euro file, then the lire file.
std::optional<Refusal> write(const FinalRun::Run &run, const FinalScope::Choice &choice, const ListTexts &texts,
                             const Kind &kind = {});

}  // namespace FinalListing
