#pragma once

#include <QString>

// A text cut to at most `width` UTF-16 units (the length that fields and columns count) on a
// character boundary: a cut that would fall inside a character (a surrogate pair, a letter with a
// combining accent, an emoji sequence) leaves that whole character out. Halves of surrogate
// pairs left over elsewhere (a field that cut a pasted emoji) are dropped too, so that no
// replacement character reaches the file. A negative width counts as 0.
QString cutToWidth(const QString &text, int width);

// The text without halves of surrogate pairs.
QString withoutLoneSurrogates(const QString &text);
