#include "keyfilters.h"

#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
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

int SoloUT(int key)
{
    return key == 'U' || key == 'T' || key == kBlank ? key : refuse();
}

int SoloPI(int key)
{
    return key == 'P' || key == 'I' || key == kBlank ? key : refuse();
}

KeyFilter::KeyFilter(KeyFilterFunction filter, QObject *parent) : QObject(parent), filter_(std::move(filter)) {}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (resending_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;

    int code = 0;
    if (key->key() == Qt::Key_Backspace)
        code = kBackspace;
    // Delete types no character, though some platforms give it the text DEL.
    else if (key->key() != Qt::Key_Delete && key->text().size() == 1 && key->text().at(0).unicode() >= kBlank
             && key->text().at(0).unicode() != 0x7f)
        code = key->text().at(0).unicode();
    else
        return false;

    const int kept = filter_(code);
    if (kept == code)
        return false;
    if (kept != 0) {
        // Type the replacement instead of the key (a dot becomes a comma, "s" becomes "S").
        const QString text = kept == kBackspace ? QString() : QString(QChar(kept));
        const int qtKey = kept == kBackspace ? int(Qt::Key_Backspace)
                                             : (QChar(kept).isLetter() ? QChar(kept).toUpper().unicode() : kept);
        QKeyEvent replacement(QEvent::KeyPress, qtKey, key->modifiers(), text, key->isAutoRepeat());
        resending_ = true;
        QCoreApplication::sendEvent(watched, &replacement);
        resending_ = false;
    }
    return true;
}

KeyFilter *installKeyFilter(QWidget *widget, KeyFilterFunction filter)
{
    auto *keyFilter = new KeyFilter(std::move(filter), widget);
    widget->installEventFilter(keyFilter);
    return keyFilter;
}
