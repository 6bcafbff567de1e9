#pragma once

#include <QString>

#include <optional>

// Numbers as the user types them in the fields, in the Italian form the fields show them.
// The key filters already turn a typed "." into ","; what reaches these parsers may still have
// been pasted, so every other form is refused rather than read in part: a caller shows its own
// message for a refusal.

// The largest amount a field takes: its cents stay exact in a double.
constexpr double kMaxAmount = 9999999999.99;

// A decimal number: an optional "-" (when `negative`), digits with "," as the decimal separator,
// and "." only as a thousands separator in groups of three before the comma ("1.234,50",
// "1.234"). With more than one comma, the commas before the last stand for thousands dots: a box
// accepts the "1.000,00" it shows when it is typed again through a key filter that made the dot a
// comma ("1,000,00"); "1,2,3" stays refused. Blanks around the number are ignored; full-width or other non-ASCII digits, exponents,
// a second comma and trailing text are refused, and so is a value past kMaxAmount either way.
std::optional<double> parseDecimal(const QString &text, bool negative = true);

// A whole number for counts: ASCII digits only, with an optional "-" when `negative`; blanks
// around it ignored. Refused when empty, malformed or longer than 18 digits.
std::optional<qint64> parseWholeNumber(const QString &text, bool negative = false);
