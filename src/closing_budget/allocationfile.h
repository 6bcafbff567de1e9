#pragma once

#include "allocation.h"

#include "shell/listingfile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The print file of an allocation: every unit (or owner) with its millesimal values and shares, and
// the pieces the other print files of the budget closing share with it (name, heading, merge per owner).
namespace AllocationFile {

// The texts the window's lists show, which name the files and head them.
struct ListTexts {
    QString supercondominium;
    QString condominium;
    QString staircase;
    QString year;
};

// The parts of a print file's name: the supercondominium's or condominium's text, the condominium's or
// staircase's text within it (or nothing), the year's text.
QStringList nameParts(const Allocation::Choice &choice, const ListTexts &texts);
// " RIP PREVENTIVO.TXT" and its variants by "senza millesimi" and "accorpato per proprietario".
QString suffix(const Allocation::Choice &choice);

// Lines 1 to 6: the three heading texts of the condominium or supercondominium, each in 50 characters
// (the first two followed by their tails), the postal code and the city, two empty lines.
void addHeading(listingfile::Listing &listing, const Allocation::Choice &choice, const QVariantMap &heading,
                const QString &firstTail, const QString &secondTail);

// One owner of a merge: the units of one person code and allocation name summed.
struct Owner {
    QString codper;
    QString name;                // 24 characters
    std::vector<double> values;  // per column, rounded to the table's decimals
    std::vector<double> shares;  // per column, rounded to cents
};

// The most columns a merge per owner takes.
constexpr int kMaxMergedColumns = 100;

// Fills TMPACONS with one row per unit (values as shown, shares when `withShares`) and reads it back
// summed per owner, in name order. The caller checks the number of columns.
std::vector<Owner> mergeByOwner(platform::Database &db, const Allocation::WorkingSet &set, bool withShares);

// The listing of the allocation; merged per owner through TMPACONS when the choice asks it.
std::optional<Refusal> build(platform::Database &db, const Allocation::Choice &choice, const QString &yearText,
                             const Allocation::WorkingSet &set, std::optional<listingfile::Listing> &out);

// Builds and writes the file into PREVENTIVI.
std::optional<Refusal> write(platform::Database &db, const Allocation::Choice &choice, const ListTexts &texts,
                             const Allocation::WorkingSet &set);

}  // namespace AllocationFile
