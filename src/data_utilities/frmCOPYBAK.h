#pragma once

#include <QDialog>

class FolderPicker;
class QCloseEvent;

// "Copia archivio": dated, checked copies of the database files into the backup folder.
class frmCOPYBAK : public QDialog {
    Q_OBJECT

public:
    explicit frmCOPYBAK(QWidget *parent = nullptr);

    FolderPicker &picker() { return *picker_; }
    void copia();
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FolderPicker *picker_;
};
