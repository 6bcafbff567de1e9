#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

// The folder a window works on: a read-only field showing it and a button opening the system's folder
// chooser. A folder that is missing at the start is replaced by the home folder after the message
// "Drive non disponibile !"; such a stand-in is never taken as chosen.
class FolderPicker : public QWidget {
    Q_OBJECT

public:
    FolderPicker(const QString &title, QWidget *parent = nullptr);

    void start(const QString &folder);
    void browse();
    QString folder() const { return folder_; }
    // The user picked a folder with the chooser (not only the start or its stand-in).
    bool chosen() const { return chosen_; }

private:
    void show(const QString &folder);

    QString title_;
    QString folder_;
    bool chosen_ = false;
    QLineEdit *text_;
};
