#pragma once

#include "platform/database.h"

#include <QString>

#include <optional>

// The codes of new rows: the highest code in use, read as a number, plus one. Codes are
// zero-padded text, and "9999" sorts after "10000" as text: only the numeric value orders them.
// A code counts when it is made of digits (blanks around them ignored); other codes are skipped.
// `table` and `codeField` are the program's own names; `filter` is an SQL condition of the rows
// to consider, with `params` bound to its "?" marks.

// The highest code in use as a number; none when no row holds a numeric code.
std::optional<qint64> highestCode(platform::Database &db, const QString &table, const QString &codeField,
                                  const QString &filter = {}, const platform::Params &params = {});

// The number after the highest code, and never below `first`.
qint64 nextCodeNumber(platform::Database &db, const QString &table, const QString &codeField, qint64 first = 1,
                      const QString &filter = {}, const platform::Params &params = {});

// The next code zero-padded to `width` ("00001" for the first person, "001" for the first
// condominium); past the width it takes one more digit. Codes freed by deletions are not reused
// unless they were the highest.
QString nextCode(platform::Database &db, const QString &table, const QString &codeField, int width,
                 const QString &filter = {}, const platform::Params &params = {});

// The next code while it fits `width` digits, the widest the stored format holds (a wider one would be
// cut to an existing code). Past the last one nothing is inserted: throws platform::DbError with `full`,
// which the window shows as it shows every failure, inside the caller's transaction.
QString nextCodeWithin(platform::Database &db, const QString &table, const QString &codeField, int width,
                       const QString &full, const QString &filter = {}, const platform::Params &params = {});
// The refusal of nextCodeWithin for `count` more codes after `next`.
void checkCodesFit(qint64 next, qint64 count, int width, const QString &full);

