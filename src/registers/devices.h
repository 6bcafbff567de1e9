#pragma once

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <optional>

// The register of the access devices handed to the owners of the Olmeto complex (ANTPB): number
// plates, permits, bus cards, remote controls, badges and keys. The save and the charge are in
// devicecharge.h.
namespace Devices {

enum Order { ByCode = 0, ByOwner = 1, BySupplier = 2 };

// The list's statement, every kind together, with the owner's and the supplier's names, in one of
// the three orders. A device whose owner is missing is not listed; one without a supplier is, its
// supplier name a single blank. Dates come as dd/mm/yyyy texts.
QString recordSource(Order order);
// The list field that the search looks in, for the order.
QString searchField(Order order);
// The hidden list field that names the device's own row.
inline const QString kRowField = QStringLiteral("TPB_ROW");

struct Device {
    QString code;
    QChar kind;
    QString owner;
    QString supplier;
    QDate start;
    QDate end;
};

std::optional<Device> find(platform::Database &db, const QString &code);
// Removes the device's row only: its owner, its supplier and the requests charged for it stay.
void remove(platform::Database &db, qint64 row);

// The principal owners, one line per unit they own as principal, by surname and name.
Choices owners(platform::Database &db);
// Every supplier, by surname and name.
Choices suppliers(platform::Database &db);
// The units of the Olmeto condominium on which the person has an ownership row of any kind, by code.
Choices unitsOf(platform::Database &db, const QString &owner);

// The letter a print hands to the report engine.
struct Letter {
    QString templateName;  // without the folder and the extension: "stLetOlmT"
    QString title;
};

// What a letter button does: the refusal to show, or the letter to preview (none for a kind without
// a letter).
struct LetterPlan {
    std::optional<Refusal> refusal;
    std::optional<Letter> letter;
};

// The stored query the letters read: the device with its owner and supplier, bound to its code.
inline const QString kLetterQuery = QStringLiteral("QTPB");

// "&Lettera": the letter of the device's kind. Sets QTPB on the device when it still exists.
LetterPlan deviceLetter(platform::Database &db, const QString &code);
// "&Ricarica": the top-up letter of a bus card. Sets QTPB on the device, whatever its kind, when it
// still exists.
LetterPlan topUpLetter(platform::Database &db, const QString &code);

}  // namespace Devices
