#pragma once

#include <QDialog>

class FolderPicker;
class QCloseEvent;

// "Selezione archivio": the data folder the next start opens. The folder in force stays until then.
class frmSELARCH : public QDialog {
    Q_OBJECT

public:
    explicit frmSELARCH(QWidget *parent = nullptr);

    FolderPicker &picker() { return *picker_; }
    void esci();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Saves a chosen folder holding the database; false (window stays) when it holds none.
    bool accepted();

    FolderPicker *picker_;
    bool leaving_ = false;
};
