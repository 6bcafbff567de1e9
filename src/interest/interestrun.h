#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The late-interest run: checks what the window gathered, computes every unit's interest on every
// instalment cause of the year into the print table TMPSTINMORA and charges the units that reach the
// minimum: as personal expenses posted with one movement that replaces the year's previous one
// (standard edition), or as a request of payment (request edition).
namespace InterestRun {

// The request edition's fixed request and the causes it leaves out.
namespace Olmeto {
inline const QString kYear = QStringLiteral("0116");
inline const QString kCause = QStringLiteral("003232");
inline const QDate kDue = QDate(2015, 4, 30);
inline const QStringList kLeftOut = {
    QStringLiteral("003202"), QStringLiteral("003203"), QStringLiteral("003204"), QStringLiteral("003205"),
    QStringLiteral("003206"), QStringLiteral("003207"), QStringLiteral("003208"), QStringLiteral("003209"),
    QStringLiteral("003211"), QStringLiteral("003212"), QStringLiteral("003213"), QStringLiteral("003214"),
    QStringLiteral("003215")};
}  // namespace Olmeto

// The fields a refusal sends the focus to.
enum Field { YearField = 0, ClosingField, GraceField, RateField, MinimumField, SubAccountField, BankField, CausaleField };

struct Input {
    bool requests = false;  // the request edition
    bool supercondominium = false;
    QString codcon;          // "" in supercondominium mode
    QString codsup;          // the supercondominium, or the condominium's own ("" when none)
    QString ownerName;       // as the condominium or supercondominium list shows it
    QString codges;          // "" when no year is chosen
    QString yearDescr;
    QString closingText;     // "__/__/____" when empty
    QString graceText;
    QString rateText;
    QString minimumText;
    // Standard edition only.
    bool subAccountChosen = false;
    QString account;
    QString subAccount;
    QString allocationFlag;  // "S" or "Z"
    QString bank;            // "" when none is chosen
    QString causale;
};

struct Outcome {
    std::optional<Refusal> refusal;
    QString movement;  // the standard edition's new movement, as AMO_CODMOV holds it
    QString warning;   // "Conto verificato al ..." when the closing date precedes the account's check
};

// "Z" when the sub-account row is not allocated to the units (ACN_FLAG "N", Null reading as "N"), else "S".
QString allocationFlag(platform::Database &db, const QString &year, const QString &account, const QString &subAccount);

// The whole run. Before any write, a refusal names the message and the field; the print table is
// emptied once the inputs pass. The standard edition's writes are one transaction.
Outcome run(platform::Database &db, const Input &input);

}  // namespace InterestRun
