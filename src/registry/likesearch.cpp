/*
 * Puts a backslash before typed wildcards and adds the working ones outside, so "50%" as a prefix
 * becomes "50\%%", to be used with kLikeEscape.
 */
#include "likesearch.h"

QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likePrefixPattern(const QString &text) { return likeEscape(text) + QLatin1Char('%'); }

QString likeContainsPattern(const QString &text)
{
    return QLatin1Char('%') + likeEscape(text) + QLatin1Char('%');
}
