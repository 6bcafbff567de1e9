#pragma once

#include "deductionrun.h"

#include "shell/listingfile.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

// The two print files of a deduction allocation run in CONSUNTIVI, euro and lire: one line per unit (or per
// owner), one column per account and summary column.
namespace DeductionFiles {

// The texts the window's lists show, which name the files and head them.
struct ListTexts {
    QString supercondominium;
    QString condominium;
    QString staircase;
    QString year;
};

// " RIP CONSUNTIVO 36%" with " ACCORPATO", " SENZA MILLESIMI", " LIRE" as asked, then ".TXT".
QString suffix(bool withoutValues, bool merged, bool lire);

// The parts of a file's name: the tax year, the supercondominium's or condominium's text, the condominium's or
// staircase's text within it (or nothing), the year's text.
QStringList nameParts(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear);
QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear, bool lire);

// The condominium's or supercondominium's row, by upper-case field name: it heads the files.
QVariantMap headingRow(platform::Database &db, const FinalScope::Choice &choice);

// One owner of a merged file: his units' values and shares as the units' texts show them, summed.
struct Owner {
    QString codper;
    QString name;
    std::vector<double> values;  // per column, rounded to the column's decimals
    std::vector<double> shares;  // per column, rounded to cents
};
// The units grouped by person code and print name, in the order of the names.
std::vector<Owner> mergeByOwner(const DeductionRun::Working &work);

// The euro or lire file of a run.
listingfile::Listing build(const DeductionRun::Working &work, const FinalScope::Choice &choice,
                           const QVariantMap &heading, const QString &yearText, bool lire);

// The two files of a run written under temporary names beside their own: nothing is in place until
// publish(). What is not published is removed.
class Pending {
public:
    Pending() = default;
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
    ~Pending();

    // Builds and writes both files; a refusal says what could not be written, and nothing is left behind.
    std::optional<Refusal> write(platform::Database &db, const DeductionRun::Working &work,
                                 const FinalScope::Choice &choice, const ListTexts &texts);
    // Renames the files into place, the euro file first.
    std::optional<Refusal> publish();
    QStringList paths() const { return finals_; }

private:
    void discard();
    QStringList temporaries_;
    QStringList finals_;
};

// The names check of "&Nominativi": the owner links of the condominium's units whose surname, a blank and
// name differ, as whole texts, from their allocation name, kept as the stored query of the check's template.
// False when there is none.
bool prepareNamesCheck(platform::Database &db, const QString &codcon);

}  // namespace DeductionFiles
