#pragma once

#include "forms/selectors.h"
#include "payments/dues.h"
#include "shell/refusal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// The postal slips made from the amounts due: the rows of TMPCC that the slip templates print, the
// continuous forms drawn on the printer and the slip file for the postal service.
namespace Slips {

// The postal account the generic slips are paid into, as held when it is chosen.
struct Account {
    QString codban;    // slip layout code: only the postal service's "PTI" prints
    QString conto;
    QString descont1;  // the name the account is held in
    QString descont2;
};

inline const QString kPostalCode = QStringLiteral("PTI");

// The account with that code; empty values where it has none.
Account account(platform::Database &db, const QString &tipmov);

// The total of an owner in figures ("1.234,50") and in capital words ("MILLEDUECENTOTRENTAQUATTRO/50"),
// or a refusal naming the owner when it cannot be written in words.
std::optional<Refusal> totalInWords(const Dues::DovutoProprietario &owner, QString &figures, QString &words);

// Empties TMPCC and writes one slip row per owner; with an account, its number and heading on every
// row. Nothing is written when an owner's total cannot be put in words, nor when the user stops it
// (platform::WorkStopped).
std::optional<Refusal> fillSlips(platform::Database &db, const std::vector<Dues::DovutoProprietario> &owners,
                                 const Account *account = nullptr);

// Empties TMPCC and the work tables of the gathering.
void empty(platform::Database &db);

// A row of a continuous form: the description in 30 characters, the amount right-aligned in 20.
QString detailLine(const Dues::RigaDovuto &row);
// One continuous form per owner, a page each, drawn at fixed places in whole millimetres of 57,4
// twips, counted on the print's progress (PrintCount). Nothing is drawn when an owner's total cannot be
// put in words.
std::optional<Refusal> printContinuous(platform::Printer &printer, const std::vector<Dues::DovutoProprietario> &owners);

// The name proposed for the slip file at that moment: 2024-03-15-09-05-bollettinipt.txt.
QString proposedFileName(const QDateTime &at);
// The 19 fields of an owner's line of the slip file, or a refusal naming him.
std::optional<Refusal> exportFields(const Dues::DovutoProprietario &owner, const Account &account, QStringList &fields);
// Writes the slip file at PATH, one line per owner, replacing a file of that name. On a refusal or a
// failed write nothing is left at PATH but what was there before.
std::optional<Refusal> writeExport(const QString &path, const std::vector<Dues::DovutoProprietario> &owners,
                                   const Account &account);

}  // namespace Slips
