#pragma once

#include "bands.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The progressive water charges of one meter and year: each unit of TMPASSMIN with a reading row is
// priced through the bands, charged on the water sub-account as a personal expense, and the total
// posted as a debit and a credit movement; the print lines go to TMPSTACQPP.
namespace WaterCharges {

inline const QString kCausal = QStringLiteral("Importo totale a tariffa progressiva");

struct Input {
    QString codcon;  // one of codcon / codsup is empty
    QString codsup;
    QString codges;
    QString codtbm;
    QString conto;
    QString sotto;
    QString descr1;  // headings of the print
    QString descr2;
    QString descr3;
};

// The gross prices of the tariff row; nullopt when the table has no row.
std::optional<WaterBands::Prices> prices(platform::Database &db);

// "Le letture della gestione non sono ancora inserite!" when the year and meter have no reading row.
std::optional<Refusal> checkReadings(platform::Database &db, const Input &in);

// Whether the year already holds a debit of these charges on the sub-account.
bool alreadyCharged(platform::Database &db, const Input &in);

// Fills TMPSTACQPP and, with `post`, writes the personal expenses and the two movements: all in one
// transaction, the movement numbers taken before it. Returns the grand total.
double run(platform::Database &db, const Input &in, bool post);

}  // namespace WaterCharges
