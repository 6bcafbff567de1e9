#pragma once

#include <QString>

// A text cut to at most `width` UTF-16 units (the length that fields and columns count) on a
// character boundary: a cut that would fall inside a character (a surrogate pair, a letter with a
// combining accent, an emoji sequence) leaves that whole character out. Halves of surrogate
// pairs left over elsewhere (a field that cut a pasted emoji) are dropped too, so that no
// replacement character reaches the file. A negative width counts as 0.
QString cutToWidth(const QString &text, int width);

// Makes every line edit of the application drop the half of a surrogate pair that its maximum
// length cut off (Qt cuts a typed or pasted emoji in two at the limit): the field then holds whole
// characters only. Called once at start-up, after the application object exists.
void keepWholeCharactersInFields();
