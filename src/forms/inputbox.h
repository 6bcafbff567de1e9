#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A modal box that asks for one line of text. Returns the text typed, or an empty text when the
// user cancels (callers cannot tell the two apart, and need not).
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText = {});

// Installed by tests: InputBox records its prompt and title and answers from the queue (an empty
// queue answers as a cancel). One script at a time; the destructor restores real boxes.
class InputBoxScript {
public:
    struct Asked {
        QString prompt;
        QString title;
    };
    InputBoxScript();
    ~InputBoxScript();
    InputBoxScript(const InputBoxScript &) = delete;
    InputBoxScript &operator=(const InputBoxScript &) = delete;

    InputBoxScript &answer(const QString &text);
    const std::vector<Asked> &asked() const { return asked_; }

private:
    friend QString InputBox(const QString &, const QString &, const QString &);
    std::vector<QString> queue_;
    std::vector<Asked> asked_;
};
