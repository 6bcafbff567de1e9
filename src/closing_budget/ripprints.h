#pragma once

#include "allocation.h"

#include "shell/refusal.h"
#include "shell/stampafiletesto.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// What the allocation window prints after a run: the allocation and instalment files of the current
// choices that lie in PREVENTIVI, and the check of the owners' allocation names.
namespace RipPrints {

inline const QString kChooseYear = QStringLiteral("Selezionare gestione!");
inline const QString kWrongSelection = QStringLiteral("Selezione errata");
inline const QString kMissingFile = widelisting::kMissingFile;
inline const QString kChooseCondominium = QStringLiteral("Selezionare condominio!");
inline const QString kNamesCorrect = QStringLiteral("Nominativi corretti!");
inline const QString kNamesTitle = QStringLiteral("Stampa di controllo nominativi");
inline const QString kNamesQuery = QStringLiteral("QDNR");
inline const QString kNamesTemplate = QStringLiteral("stDnr");

// The texts the window's lists show ("" for a list without a selected entry).
struct ListTexts {
    QString supercondominium;
    QString condominium;
    QString staircase;
    QString year;
};

// The parts of a print file's name: the supercondominium's or condominium's text, the condominium's
// (within a supercondominium) or staircase's text or nothing, the year's text.
QStringList nameParts(const Allocation::Choice &choice, const ListTexts &texts);

// The path of the file to print, or why there is none. The file of the choices is looked for first,
// then its older name made of a prefix, a code and the year's code.
struct Found {
    QString path;
    std::optional<Refusal> refusal;
};
Found allocationFile(const Allocation::Choice &choice, const ListTexts &texts);
Found instalmentFile(const Allocation::Choice &choice, const ListTexts &texts);

// The instalment file, line by line as it is, on a landscape page in Courier New 8; a page is started
// whenever the next line would not fit. A refusal when the file cannot be read or the printer does not
// take the landscape page.
std::optional<Refusal> printLines(const QString &path, platform::Printer &printer);

// How a person's surname, a blank and name are held against the allocation name: trimmed and in their
// first 20 characters (the allocations), or as whole texts, where a trailing blank or a cut name differs
// (the deduction run). Letter case makes no difference either way.
enum class NameTest { FirstTwenty, WholeTexts };

// Sets QDNR to the owner links of the condominium's units whose person's surname and name differ from
// the allocation name; false, QDNR left as it was, when there is none.
bool prepareNamesCheck(platform::Database &db, const QString &codcon, NameTest test = NameTest::FirstTwenty);

}  // namespace RipPrints
