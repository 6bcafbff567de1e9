#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

// Movement numbers (TBMOV) and slip counters (TBCONTATORI).
//
// Each counter routine runs in a short write transaction of its own, so two workstations never get
// the same number and a posting that fails after taking one leaves a gap, never a reused number.
// Take numbers before opening the posting's transaction: inside it the counter's change would be
// rolled back with the posting. A counter held by another workstation gives "Record in uso
// attendere!" and one more attempt (the database layer's busy prompt); a second failure throws
// platform::DbError to the caller.

// Takes the next movement number and returns it as plain digits (callers store it as
// AllineaDestra(n, 7)). An empty causale, an amount of 0, a cash percentage "" or "0" and empty
// VAT and withholding percentages are filled from the stored defaults, which the arguments receive;
// the row keeps what the arguments then hold, with TBM_FLAG 0.
QString NuovoNumeroMovimento(platform::Database &db, QString &causale, double &importo, QString &perCassa,
                             QString &perIva, QString &perRit);
// The same for callers that use only the number and leave the stored defaults alone.
QString NuovoNumeroMovimento(platform::Database &db);
// `count` consecutive numbers taken at once, with no other workstation's number in between.
QStringList NuoviNumeriMovimento(platform::Database &db, int count, QString &causale, double &importo,
                                 QString &perCassa, QString &perIva, QString &perRit);

// Fills each empty argument from the stored default percentages.
void LeggiPercentualiMov(platform::Database &db, QString &perCassa, QString &perIva, QString &perRit);

// Rewrites the stored defaults and the last number; the counter never moves back.
void ScriviUltimoMovimento(platform::Database &db, const QString &numero, const QString &causale, double importo,
                           const QString &perCassa, const QString &perIva, const QString &perRit);
void SbloccaMovimenti(platform::Database &db);

// Slip counters "NOV", "PAS", "BRE" (exact case): the number the next slip will bear. Any other
// code reads 0 and writes nothing. A missing row or an empty counter reads 0; writing creates the
// row when it is missing and never moves a counter back.
int LeggiContatore(platform::Database &db, const QString &codice);
void ScriviContatore(platform::Database &db, const QString &codice, int valore);
// Reserves `count` slip numbers at once and returns the first; 0 for an unknown code.
int PrendiContatore(platform::Database &db, const QString &codice, int count);
