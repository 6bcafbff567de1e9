#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>
#include <vector>

// What the water windows write into the reading rows (ANLETT) of a year and meter. A unit's row is
// found by year, staircase, order code and meter; a missing one is created with the value alone.
// Each action is one transaction, its checks made before the first write.
namespace WaterAssign {

struct Unit {
    QString codint;
    QString codsca;
    QString codintord;
    QString descr;  // staircase, or condominium
    QString descb;
    QString surname;
    QString name;
    double quota = 0;
    QString codcon;
};

// The rows of TMPASSMIN: marked (APR_SELEZ 'S') or the others.
std::vector<Unit> listed(platform::Database &db, bool marked);

// A single unit takes the whole quantity, rounded to a whole number (halves to even).
double oneUnitShare(double quantity);
void assignMinimum(platform::Database &db, const QString &codges, const QString &codtbm, const Unit &unit,
                   double value);

// Every unit of TMPASSMIN: the reduced allowance 96 when marked, else 0.
inline constexpr double kReducedAllowance = 96;
void assignReduced(platform::Database &db, const QString &codges, const QString &codtbm);

// The final readings and allowances of year FROM become the initial readings and allowances of year
// TO: a target row keeps its final reading, its consumption following; a missing one is created.
// Refuses, in order, "Selezionare contatore!" (field 2), "Selezionare gestione partenza!" (3),
// "Selezionare gestione arrivo!" (4), "Selezionare gestioni differenti!" (3) and, without source rows,
// "Le letture della gestione di partenza non sono ancora inserite!" (3).
std::optional<Refusal> carryOver(platform::Database &db, const QString &codtbm, const QString &from,
                                 const QString &to);

// The shares of a split, in the units' order; shares are rounded to cents (halves to even).
std::vector<double> equalShares(double quantity, int units);
// By the units' values in a table (absent: 0); nullopt when the values add up to 0.
std::optional<std::vector<double>> tableShares(double quantity, const std::vector<double> &values);
// By the typed quotas; nullopt when they add up to 0.
std::optional<std::vector<double>> quotaShares(double quantity, const std::vector<double> &quotas);

// The units' values in a millesimal table (0 where absent).
std::vector<double> tableValues(platform::Database &db, const QString &codtbm, const std::vector<Unit> &units);

enum class Before { Nothing, ClearReadings, ResetMinimums };
// Writes each unit's share as its minimum. ClearReadings first empties the listed units' initial, final
// and consumption readings; ResetMinimums sets every minimum of the year and meter to 0. With
// skipZero, a share of 0 writes nothing.
void writeShares(platform::Database &db, const QString &codges, const QString &codtbm, const std::vector<Unit> &units,
                 const std::vector<double> &shares, Before before, bool skipZero);

bool hasReadings(platform::Database &db, const QString &codges, const QString &codtbm);

// The split's work table TMPASSMIN1: made from the marked units of TMPASSMIN, refilled with the other
// half (UNMARKED) on an inversion, and the typed quotas kept in it.
void makeSplitUnits(platform::Database &db);
void refillSplitUnits(platform::Database &db, bool unmarked);
void zeroSplitQuotas(platform::Database &db);
void setSplitQuota(platform::Database &db, const QString &codint, const QVariant &codintord, double quota);

}  // namespace WaterAssign
