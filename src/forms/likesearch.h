#pragma once

#include <QString>

// Searches on typed text. The field's text and the typed text are compared case folded over the
// whole of Unicode ("nicolò" finds "NICOLÒ"), accents kept ("è" does not find "e"), and the typed
// "%", "_" and escape character are taken literally. Use likeCondition(field) with a pattern below
// as its one parameter.
QString likeCondition(const QString &expression);

QString likeEscape(const QString &text);
QString likePrefixPattern(const QString &text);    // the text at the start
QString likeContainsPattern(const QString &text);  // the text anywhere
