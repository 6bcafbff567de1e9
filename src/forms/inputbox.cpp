/*
 * Asks for one line of text through Qt's input dialog, or, while a script is registered in
 * activeScript, takes the answer from its queue without opening a dialog.
 */
#include "inputbox.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxScript *activeScript = nullptr;
}

InputBoxScript::InputBoxScript() { activeScript = this; }

InputBoxScript::~InputBoxScript()
{
    if (activeScript == this)
        activeScript = nullptr;
}

InputBoxScript &InputBoxScript::answer(const QString &text)
{
    queue_.push_back(text);
    return *this;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (InputBoxScript *script = activeScript) {
        // Recorded before the queue is looked at, so a question that finds no answer still appears
        // in asked().
        script->asked_.push_back({prompt, title});
        if (script->queue_.empty())
            return {};
        const QString text = script->queue_.front();
        script->queue_.erase(script->queue_.begin());
        return text;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    return ok ? text : QString();
}
