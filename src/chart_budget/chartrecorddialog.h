#pragma once

#include <QDialog>
#include <QString>

// What the chart's record windows share: "&Salva" closes on a good save, "&Continua" saves and stays
// ready for the next row (insertion only), and the window's position is kept however it closes.
class ChartRecordDialog : public QDialog {
    Q_OBJECT

public:
    void salva();
    void continua();
    void annulla();

protected:
    ChartRecordDialog(bool insert, const QString &positionKey, QWidget *parent);
    void done(int result) override;

    // Writes the row; false after showing why it could not.
    virtual bool save() = 0;
    // Prepares the fields for the next row after "&Continua" has saved.
    virtual void readyForNext() = 0;

    const bool insert_;

private:
    QString positionKey_;
};
