#pragma once

#include <QString>

// Typed text inside a LIKE pattern, taken literally: "%", "_" and the escape character itself lose
// their wildcard meaning. Use the patterns with kLikeEscape after the placeholder:
// "field LIKE ?" + kLikeEscape.
inline constexpr const char *kLikeEscape = " ESCAPE '\\'";

QString likeEscape(const QString &text);
QString likePrefixPattern(const QString &text);    // the text at the start
QString likeContainsPattern(const QString &text);  // the text anywhere
