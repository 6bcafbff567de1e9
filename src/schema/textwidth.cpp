/*
 * Cleans the text of unpaired surrogates first and measures what remains, so dropped halves use up
 * no width; a cut inside a grapheme then moves back to its start.
 */
#include "textwidth.h"

#include <QTextBoundaryFinder>

QString withoutLoneSurrogates(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (!c.isSurrogate()) {
            out.append(c);
        }
    }
    return out;
}

QString cutToWidth(const QString &text, int width)
{
    const QString whole = withoutLoneSurrogates(text);
    if (whole.size() <= width)
        return whole;
    if (width <= 0)
        return {};
    // With width 1, an "e" followed by a combining accent gives boundary 0, so the result is
    // empty.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
    finder.setPosition(width);
    if (finder.isAtBoundary())
        return whole.left(width);
    const qsizetype boundary = finder.toPreviousBoundary();
    return whole.left(boundary < 0 ? 0 : boundary);
}
