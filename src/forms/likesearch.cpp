/*
 * Builds the SQL condition and the bound patterns for LIKE searches: the condition folds the
 * field, the patterns fold the typed text, and both rely on the backslash as escape character.
 */
#include "likesearch.h"

#include "platform/database.h"

namespace {

constexpr const char *kLikeEscape = " ESCAPE '\\'";

}  // namespace

QString likeCondition(const QString &expression)
{
    // fold() is the database layer's folding, the same that foldCase gives the patterns.
    return QStringLiteral("fold(%1) LIKE ?").arg(expression) + QLatin1String(kLikeEscape);
}

QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The backslash is escaped as well, or it would swallow the character after it: 5%_a gives
        // 5\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likePrefixPattern(const QString &text) { return likeEscape(platform::foldCase(text)) + QLatin1Char('%'); }

QString likeContainsPattern(const QString &text)
{
    return QLatin1Char('%') + likeEscape(platform::foldCase(text)) + QLatin1Char('%');
}
