#pragma once

#include "platform/database.h"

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

// What stops a derivation before anything is written: the message and whether it carries the error icon.
struct DerivationRefusal {
    QString message;
    bool errorIcon = false;
};

// The data work of the derived millesimal tables.
class DerivedTables {
public:
    // The proportion as typed (decimal comma, optional minus sign); none when it is not a number.
    static std::optional<double> parseProportion(const QString &text);

    // The operation's own checks, in their order; none when it can run. Every check that can stop an
    // operation runs here, before the result table is touched.
    static std::optional<DerivationRefusal> check(platform::Database &db, const Derivation &d);
    // Whether the result table's values must be confirmed before they are replaced.
    static bool needsReplaceQuestion(platform::Database &db, const Derivation &d);
    // Replaces the value rows of the result table with the computed rows, in one transaction: every
    // row, or with a staircase chosen the rows of that staircase and of the units written. Returns the
    // number of rows written.
    static int run(platform::Database &db, const Derivation &d);
};
