#include "names.h"

#include "database.h"

namespace platform {

namespace {

// The folded text without its accents: each letter decomposed and its combining marks left out.
QString withoutAccents(const QString &folded)
{
    const QString decomposed = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out;
}

}  // namespace

int compareNames(const QString &a, const QString &b)
{
    const QString foldedA = foldCase(a);
    const QString foldedB = foldCase(b);
    if (const int byLetters = QString::compare(withoutAccents(foldedA), withoutAccents(foldedB)))
        return byLetters;
    if (const int byAccents = QString::compare(foldedA, foldedB))
        return byAccents;
    return QString::compare(a, b);
}

}  // namespace platform
