#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the movement windows run their handlers: an unexpected failure of a step is shown and closes
// the window; a failure inside a list's click tells to choose the owner and the year, and the
// window stays open.
class WindowSteps {
public:
    explicit WindowSteps(QWidget *window) : window_(window) {}

    void step(const QString &source, const std::function<void()> &action);
    void listStep(const std::function<void()> &action);

    bool closing() const { return closing_; }
    // Closes the window once control is back in the event loop; later steps do nothing.
    void close();

private:
    QWidget *window_;
    bool closing_ = false;
};
