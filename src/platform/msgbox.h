#pragma once

#include <QString>
#include <QStringList>

class QWidget;

#include <functional>
#include <vector>

namespace platform {

// The application's title: default message-box title and root of the per-user settings.
QString applicationTitle();

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

constexpr int kNoHelp = -1;       // no help button
constexpr int kHelpIndex = 0;     // a help button that opens the help index

// What a message box showed; tests read these back in order.
struct ShownMessage {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int helpContext = kNoHelp;
    QString title;
    int defaultButton = 1;
    bool notice = false;  // shown by Notice: nothing waited for it
};

// Shows a modal message box and returns the answer. defaultButton counts from 1 in the order of
// `buttons` (Yes=1, No=2 for YesNo). The help button opens the help window at the context and
// leaves the box open. Windows never call QMessageBox directly.
Answer MsgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              int helpContext = kNoHelp, const QString &title = {}, int defaultButton = 1);
// How many message boxes have waited for an answer so far, scripted ones included (notices not): a change tells
// that one took over while the program worked.
int messageBoxesShown();

// A message the user is told while typing goes on: an OK box shown beside the window without taking the
// keyboard, so that the keys typed after it reach the field they were meant for; the call does not wait.
// Tests see it as an OK box shown.
void Notice(const QString &text, Icon icon = Icon::Information);

// The error box that the windows' top handlers show: source + " " + description, critical icon.
void showError(const QString &source, const QString &description);

void beep();

// Installed by tests: answers come from the queue (Ok/the default when it is empty) and every box is
// recorded instead of shown. One script at a time; the destructor restores real boxes.
class MsgBoxScript {
public:
    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript &) = delete;
    MsgBoxScript &operator=(const MsgBoxScript &) = delete;

    MsgBoxScript &answer(Answer a);
    // From now on every box (notices too) is also built and placed as the program shows it, without
    // waiting for an answer, and handed to INSPECT with the window it is centred over (none: the screen)
    // before it is hidden again.
    using Inspector = std::function<void(QWidget *box, const QWidget *centredOver)>;
    MsgBoxScript &inspectBoxes(Inspector inspect);
    // With nothing queued, a box that offers a choice is answered as by a user who wants nothing changed
    // (No, else Annulla, else Interrompi) instead of by its default button.
    MsgBoxScript &declineChoices(bool decline = true);
    const std::vector<ShownMessage> &shown() const { return shown_; }
    QStringList texts() const;
    int beeps() const { return beeps_; }
    void clear();

private:
    friend Answer MsgBox(const QString &, Buttons, Icon, int, const QString &, int);
    friend void beep();
    friend void Notice(const QString &, Icon);
    std::vector<Answer> queue_;
    Inspector inspect_;
    std::vector<ShownMessage> shown_;
    int beeps_ = 0;
    bool decline_ = false;
};

}  // namespace platform
