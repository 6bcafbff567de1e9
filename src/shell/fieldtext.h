#pragma once

#include <QString>

// cutToWidth and withoutLoneSurrogates: the rows and the fields cut texts alike.
#include "schema/textwidth.h"

// Makes every line edit of the application drop the half of a surrogate pair that its maximum
// length cut off (Qt cuts a typed or pasted emoji in two at the limit): the field then holds whole
// characters only. Called once at start-up, after the application object exists.
void keepWholeCharactersInFields();
