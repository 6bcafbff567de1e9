#pragma once

#include "platform/database.h"
#include "platform/rounding.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Routines every subsystem calls.

// --- SQL text -------------------------------------------------------------------------------
// Kept for the places that still build text (record-set search criteria, report selections);
// values go to SQL as bound parameters.
QString Apici(const QString &text);
QString VirgolaInPunto(const QString &text);
QString TogliPunti(const QString &text);
int ContaVirgole(const QString &text);
// dd/mm/yyyy -> mm/dd/yyyy by character positions, separators kept; checks nothing.
QString DataSQL(const QString &text);

// --- Dates ----------------------------------------------------------------------------------
// dd/mm/yyyy; a null, invalid or zero date (30/12/1899) gives the empty mask "__/__/____".
// Takes a QDate, a QDateTime or ISO text as the database returns it.
QString DataTesto(const QVariant &date);
// A two-digit year typed in a date mask: 00-29 -> 20xx, any other -> 19xx.
QString CompletaAnno(const QString &mask);
// Day 1-31, month 1-12, year 1000-3000; no calendar check (31/02 passes): callers add one.
bool DataValida(const QString &text);
// A date as typed in a date field or a grid cell: "dd/mm/yyyy" or "dd/mm/yy" (the mask's "_" left
// out, a one-digit day or month taken), or the digits alone, "ddmmyy" or "ddmmyyyy"; a two-digit year
// is completed as CompletaAnno does. Null when that is no calendar date with a year from 1000 to 3000.
QDate parseTypedDate(const QString &text);

// The rule of every date box (its conduct on screen is the forms layer's DateField): an empty mask is
// no date; a two-digit year is completed; anything else must be a calendar date with a year from 1000
// to 3000, or it is refused with kBadDate.
// The empty text of a masked date field dd/mm/yyyy.
inline const QString kEmptyDate = QStringLiteral("__/__/____");
// The one refusal of a date, in a box, a grid cell or the check of a save.
inline const QString kBadDate = QStringLiteral("Data non corretta !");
// A date field's text with no digit typed in it ("__/__/____", "  /  /    "): no date.
bool noDateTyped(const QString &text);
// The date typed in a date field's text, its two-digit year completed; null when none was typed or it
// is no date (half typed, impossible, out of range). Texts without the mask's shape are read as a grid
// cell's are (parseTypedDate).
QDate typedDate(const QString &text);
// Digits typed that make no date: what the checks before a write refuse with kBadDate.
bool badDateTyped(const QString &text);
// The text another box takes when a date is copied into it: the date when the text is a whole date,
// else nothing (a date still being typed, half typed or impossible is never copied).
QString dateToCopy(const QString &text);
QString Sedici(const QString &text);             // the 16th of the same month
QString SediciMeseDopo(const QString &text);     // dd/mm/yyyy -> 16th of the next month
QString SediciMeseDopoSQL(const QString &text);  // mm/dd/yyyy -> 16th of the next month
QString SediciGennaio(const QString &text);      // mm/dd/yyyy -> 16 Jan, or 16 Feb of last year in January

// --- Text and numbers -----------------------------------------------------------------------
// The text without trailing blanks, filled with the first character of `fill`, cut to `width`.
// A negative width counts as 0.
QString AllineaSinistra(const QString &text, int width, const QString &fill = QStringLiteral(" "));
// The text without leading blanks, filled on the left, keeping its last `width` characters.
// A negative width counts as 0.
QString AllineaDestra(const QString &text, int width, const QString &fill = QStringLiteral(" "));
QString NomeFileValido(const QString &text);
QString PulisciTesto(const QString &text);
// The number a value spells: texts (and dates, through their dd/mm/yyyy text) by their leading
// characters with "." as decimal point, Booleans 1/0, empty and Null 0.
double nVal(const QVariant &value);
// Null, empty, a number 0, a blank text, an invalid date, a null object -> true.
bool IsVuoto(const QVariant &value);

// The number that the leading characters of a text spell: blanks skipped, optional sign,
// "." as decimal point, optional exponent; 0 when none.
double Val(const QString &text);

// --- Amounts ------------------------------------------------------------------------------------
// The one rounding of amounts, platform::roundHalfEven: half to even on the decimal value the double
// stands for (its 15 significant digits), so that 2.675 is a tie like the 2,675 that was typed.
inline double Arrotonda(double value, int decimals = 2) { return platform::roundHalfEven(value, decimals); }

using platform::kLireEuro;
inline double EuroInLire(double euro) { return platform::euroInLire(euro); }  // whole lire, as shown
double LireInEuro(double lire);   // typed lire back to euro cents

// Italian number formats: FormatoImporto = "#,##0.00" ("1.234,50"), FormatoIntero =
// "###,###,###,##0" ("1.234"). The value is rounded with Arrotonda first.
QString FormatoNumero(double value, int decimals);
QString FormatoImporto(double value);
QString FormatoIntero(double value);

// A code as the tables hold it: the number or the trimmed text left-padded with "0" to `width`;
// a longer code is kept whole.
QString PadCodice(const QVariant &code, int width);

// --- Database -----------------------------------------------------------------------------------
// The named field of the first row, or `defaultValue` when there is no row or it is Null.
// Failures of the query reach the caller.
QVariant ValoreCampo(platform::Database &db, const QString &sql, const QString &fieldName,
                     const platform::Params &params = {}, const QVariant &defaultValue = {});

// --- Hooks kept for the windows that call them ---------------------------------------------------
void InizioElaborazione();
void RegistraErrore();
