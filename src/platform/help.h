#pragma once

#include <QString>

class QWidget;

namespace platform {

// The program's help: one window with a page per context (help/<context>.html beside the program),
// falling back to the index page when a context has no page of its own.
class Help {
public:
    // Opens the help window at the context, or brings it forward showing that page.
    static void show(int context);

    // The folder holding the pages; setFolder changes it for tests (empty restores the default).
    static QString folder();
    static void setFolder(const QString &path);

    // The page on display (its full path; empty before the window was first opened), and the window.
    static QString currentPage();
    static QWidget *window();

    // The page file that `show` would open for the context.
    static QString pageFor(int context);
};

}  // namespace platform
