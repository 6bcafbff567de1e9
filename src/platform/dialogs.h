#pragma once

#include <QString>

#include <vector>

class QPrinter;
class QWidget;

namespace platform {

// File and folder choosers. Each returns the chosen path, or an empty string when the user cancels.
// `folder` is where the chooser starts; `proposedName` is the file name already filled in; `filter`
// is a Qt name filter ("Testo (*.txt)"), empty for all files.
// A file the program reads: only an existing file is taken.
QString chooseOpenFile(const QString &title, const QString &folder, const QString &proposedName = {},
                       const QString &filter = {});
// A file the program writes: a new name is taken, an existing file only once the user confirms that
// it is to be replaced. `defaultSuffix` ("pdf"), when given, is added to a name typed without one
// before that question is asked.
QString chooseSaveFile(const QString &title, const QString &folder, const QString &proposedName = {},
                       const QString &filter = {}, const QString &defaultSuffix = {});
QString chooseFolder(const QString &title, const QString &folder);
// Qt's file choosers show each column's heading and the names, sizes, types and dates of a folder of the
// program's files whole at their opening size, inside the screen.

// The print dialog for PRINTER over PARENT: true when the user prints. Its boxes show their texts from
// their start; a file it lets the user choose is chosen as above.
bool choosePrintOptions(QPrinter &printer, QWidget *parent);

// What a chooser was asked; tests read these back in order.
struct DialogRequest {
    enum class Kind { OpenFile, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString title;
    QString folder;
    QString proposedName;
    QString filter;
};

// Installed by tests: choosers are recorded instead of shown and answered from the queue (an empty
// answer, or an empty queue, is a cancel). One script at a time; the destructor restores real choosers.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    DialogScript &answer(const QString &path);
    DialogScript &cancel() { return answer({}); }
    const std::vector<DialogRequest> &requests() const { return requests_; }
    void clear();

private:
    friend QString scriptedChoice(const DialogRequest &request, bool *scripted);
    std::vector<QString> queue_;
    std::vector<DialogRequest> requests_;
};

}  // namespace platform
