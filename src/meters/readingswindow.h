#pragma once

#include "readings.h"

#include "platform/database.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QTableView;
class WaterBar;

// A window of a meter's readings for one year: the water selection bar, the readings grid and the
// three totals under it. Each choice in the bar reloads the grid, dropping the edits not saved.
class ReadingsWindow : public QDialog {
    Q_OBJECT

public:
    WaterBar &bar() { return *bar_; }
    ReadingsModel &model() { return *model_; }
    QTableView *grid() const { return grid_; }
    // Refreshes the totals (ContaTot).
    void countTotals();
    void esci();

protected:
    ReadingsWindow(platform::Database &db, ReadingsModel::Kind kind, const QString &name, const QString &title,
                   const QString &widthPrefix, const std::vector<int> &defaultWidths, const char *const totalCaptions[3], QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    // Writes the grid back; false after "Selezionare i dati!" or a failure.
    bool saveReadings();
    // The buttons' row, to which the window adds its own.
    QHBoxLayout *buttons() const { return buttons_; }

    platform::Database &db_;
    WaterBar *bar_;
    ReadingsModel *model_;

private:
    void reload();

    QTableView *grid_;
    QLabel *totals_[3];
    QHBoxLayout *buttons_;
    QString widthPrefix_;
};
