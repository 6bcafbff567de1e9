#pragma once

#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// One charge of a device to its owner: the instalment cause and the amount in cents.
struct DeviceChargeLine {
    QString cause;
    qint64 cents = 0;
    bool operator==(const DeviceChargeLine &) const = default;
};

// What handing out (insertion) or saving again (modification) a device of a kind charges: a number
// plate, remote control, badge or key once when handed out, a bus card its top-up at every save and
// the card itself when handed out, a permit nothing.
std::vector<DeviceChargeLine> deviceCharges(QChar kind, bool insertion, qint64 topUpCents);

// Charges of the device register, written as requests of the Olmeto year. Joins the caller's
// transaction.
class DeviceCharge {
public:
    explicit DeviceCharge(platform::Database &db);

    // A cause missing from the causes or without a due date would give a request the payment window
    // cannot offer or cannot order: refused, naming the cause.
    std::optional<Refusal> checkCauses(const std::vector<DeviceChargeLine> &lines) const;

    // The request of the year, unit, owner and cause grows by the amount and takes the cause's
    // current due date; without one, it is inserted.
    void charge(const QString &unit, const QString &owner, const DeviceChargeLine &line);

    // The unit of the owner's only earlier top-up request of the year; empty with none or several.
    QString topUpUnit(const QString &owner) const;
    // The unit the owner's device of KIND was charged under in the year (a bus card's hand-out or
    // top-ups); empty with none or several.
    QString chargedUnit(const QString &owner, QChar kind) const;

private:
    QString onlyUnit(const QString &owner, const QStringList &causes) const;

    platform::Database &db_;
};

// The device row as the record window hands it to the save.
struct DeviceInput {
    QString code;
    QChar kind = QLatin1Char('T');
    QString owner;
    QString supplier;
    QDate start;
    QDate end;
    QString unit;         // the unit chosen in the window, empty when none
    QString topUp;        // the top-up text as typed
    QString originalCode; // in modification, the code the row had
};

// Fields the save's checks put the focus on.
enum class DeviceField { Code, Owner, Unit, Supplier, Start, End, TopUp };

// The top-up text read with Italian separators; nothing when it is not an amount of 0 or more.
std::optional<qint64> parseTopUp(const QString &text);

// The save's checks, in order; the refusal's field is a DeviceField.
std::optional<Refusal> checkDevice(platform::Database &db, const DeviceInput &in, bool insertion);

// Writes the charges and the device row in one immediate transaction, checking the new code again
// inside it so that two workstations cannot both insert it. The caller has asked for confirmation.
std::optional<Refusal> storeDevice(platform::Database &db, const DeviceInput &in, bool insertion);
