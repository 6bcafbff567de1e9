/*
 * Installs one event filter on the application, which hooks the textEdited signal of a line edit
 * when its first polish or focus event passes. After that, an edit that leaves half a surrogate
 * pair is rewritten without it. A dynamic property marks the application and each hooked edit, so
 * neither is set up twice.
 */
#include "fieldtext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

const char *const kWatched = "wholeCharacters";

void dropLoneSurrogates(QLineEdit *edit, const QString &text)
{
    const QString whole = withoutLoneSurrogates(text);
    if (whole.size() == text.size())
        return;
    // Read before setText, which moves the cursor to the end. Measuring the cleaned text before
    // the cursor discounts halves dropped there.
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
