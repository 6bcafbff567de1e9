/*
 * Decides which typed characters a text field takes, replaces or drops. An event filter turns a
 * key press into a character code, hands it to a rule function, and by the result lets the event
 * go on, swallows it or sends another in its place. The character rules see the code alone, not
 * the text already in the box; the length rule works on their result. A 0 from a rule means
 * dropped, while a 0 from the key decoding means a key to leave alone.
 */
#include "keyfilters.h"

#include "keyboard.h"

#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

constexpr int kBackspace = 8;
constexpr int kBlank = 32;
constexpr int kComma = 44;
constexpr int kMinus = 45;
constexpr int kDot = 46;

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

int refuse()
{
    platform::beep();
    return 0;
}

}  // namespace

int SoloNumeri(int key)
{
    return isDigit(key) || key == kBackspace || key == kMinus ? key : refuse();
}

int SoloCifre(int key)
{
    return isDigit(key) || key == kBackspace ? key : refuse();
}

int SoloDecimali(int key)
{
    // Only the code is known here, so a second comma in the same text is accepted too.
    if (key == kDot)
        return kComma;
    return isDigit(key) || key == kBackspace || key == kComma ? key : refuse();
}

int SoloDecimaliSegno(int key)
{
    if (key == kDot)
        return kComma;
    return isDigit(key) || key == kBackspace || key == kComma || key == kMinus ? key : refuse();
}

int NoNumeri(int key)
{
    return isDigit(key) ? refuse() : key;
}

int NoSpazi(int key)
{
    return key == kBlank ? 0 : key;
}

int SoloS(int key)
{
    return key == 'S' ? key : refuse();
}

// Backspace passes in the one-letter boxes too: a box that takes so few characters is always shortened by it.
int SoloUT(int key)
{
    return key == 'U' || key == 'T' || key == kBlank || key == kBackspace ? key : refuse();
}

int SoloPI(int key)
{
    return key == 'P' || key == 'I' || key == kBlank || key == kBackspace ? key : refuse();
}

int withinLength(int key, qsizetype kept, int limit)
{
    // A 0 returns before the length test, so a key already refused does not beep twice. With limit
    // 5, a text of 5 with 2 selected keeps 3, and the character passes.
    if (key == 0 || key == kBackspace || kept < limit)
        return key;
    return refuse();
}

int withinLength(int key, const QLineEdit *edit, int limit)
{
    return withinLength(key, keptLength(edit), limit);
}

qsizetype keptLength(const QLineEdit *edit)
{
    return edit->text().size() - edit->selectedText().size();
}

int typedCode(const QKeyEvent *key)
{
    // Tested before Backspace, so Ctrl+Backspace also yields 0 and bypasses the filter.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return 0;
    if (key->key() == Qt::Key_Backspace)
        return kBackspace;
    // Delete types no character, though some platforms give it the text DEL.
    if (key->key() != Qt::Key_Delete && key->text().size() == 1 && key->text().at(0).unicode() >= kBlank
        && key->text().at(0).unicode() != 0x7f)
        return key->text().at(0).unicode();
    return 0;
}

bool fullByMaxLength(const QLineEdit *edit)
{
    // A box with an input mask is never reported full here, so its characters still reach the
    // filter.
    return edit->inputMask().isEmpty() && keptLength(edit) >= edit->maxLength();
}

KeyFilter::KeyFilter(KeyFilterFunction filter, QObject *parent) : QObject(parent), filter_(std::move(filter)) {}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // sendEvent delivers the replacement synchronously through this same filter; the flag lets it
    // pass without being filtered again.
    if (resending_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = typedCode(key);
    if (code == 0)
        return false;
    // A character a box full by its own length drops anyway is told once, by the box conduct.
    const QLineEdit *box = watched->isWidgetType() ? textOfBox(static_cast<QWidget *>(watched)) : nullptr;
    if (code != kBackspace && box && fullByMaxLength(box))
        return false;

    const int kept = filter_(code);
    if (kept == code)
        return false;
    if (kept != 0) {
        // Type the replacement instead of the key (a dot becomes a comma, "s" becomes "S").
        const QString text = kept == kBackspace ? QString() : QString(QChar(kept));
        // Qt's key codes for Latin letters are those of the capitals: a kept "s" (115) is sent as
        // key 83 with the text "s".
        const int qtKey = kept == kBackspace ? int(Qt::Key_Backspace)
                                             : (QChar(kept).isLetter() ? QChar(kept).toUpper().unicode() : kept);
        QKeyEvent replacement(QEvent::KeyPress, qtKey, key->modifiers(), text, key->isAutoRepeat());
        resending_ = true;
        QCoreApplication::sendEvent(watched, &replacement);
        resending_ = false;
    }
    // The original press stops here, whether dropped or already replaced.
    return true;
}

KeyFilter *installKeyFilter(QWidget *widget, KeyFilterFunction filter)
{
    auto *keyFilter = new KeyFilter(std::move(filter), widget);
    widget->installEventFilter(keyFilter);
    return keyFilter;
}
