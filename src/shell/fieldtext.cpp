#include "fieldtext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace {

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

const char *const kWatched = "wholeCharacters";

void dropLoneSurrogates(QLineEdit *edit, const QString &text)
{
    const QString whole = withoutLoneSurrogates(text);
    if (whole.size() == text.size())
        return;
    const int cursor = static_cast<int>(withoutLoneSurrogates(text.left(edit->cursorPosition())).size());
    edit->setText(whole);
    edit->setCursorPosition(cursor);
}

// Watches each line edit from its first polish (or focus, for one polished before the watch began).
class WholeCharacters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish && event->type() != QEvent::FocusIn)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && !edit->property(kWatched).toBool()) {
            edit->setProperty(kWatched, true);
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) { dropLoneSurrogates(edit, text); });
        }
        return false;
    }
};

}  // namespace

void keepWholeCharactersInFields()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->property(kWatched).toBool())
        return;
    app->setProperty(kWatched, true);
    app->installEventFilter(new WholeCharacters(app));
}

QString cutToWidth(const QString &text, int width)
{
    const QString whole = withoutLoneSurrogates(text);
    if (whole.size() <= width)
        return whole;
    if (width <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
    finder.setPosition(width);
    if (finder.isAtBoundary())
        return whole.left(width);
    const qsizetype boundary = finder.toPreviousBoundary();
    return whole.left(boundary < 0 ? 0 : boundary);
}
