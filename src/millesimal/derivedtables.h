#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// A table filled from others: the operation, the tables and the staircase that limits it.
struct Derivation {
    enum class Op { Copiatura, PartiUguali, Proporzionale, Somma, Sottrazione, Moltiplicazione, Divisione };
    Op op = Op::Copiatura;
    QString first;      // k_codtbm1
    QString second;     // k_codtbm2
    QString result;     // k_codtbm3
    QString staircase;  // empty: the whole condominium or supercondominium
    double proportion = 0;
};

// The data work of the derived millesimal tables.
namespace DerivedTables {

// The proportion as typed (decimal comma, optional minus sign); none when it is not a number.
std::optional<double> parseProportion(const QString &text);

// The operation's own checks, in their order; none when it can run. Every check that can stop an
// operation runs here, before the result table is touched.
// What stops a derivation before anything is written; some refusals carry no icon.
std::optional<Refusal> check(platform::Database &db, const Derivation &d);
// Whether the result table's values must be confirmed before they are replaced.
bool needsReplaceQuestion(platform::Database &db, const Derivation &d);
// Replaces the value rows of the result table with the computed rows, in one transaction: every
// row, or with a staircase chosen the rows of that staircase and of the units written. Returns the
// number of rows written.
int run(platform::Database &db, const Derivation &d);

}  // namespace DerivedTables
