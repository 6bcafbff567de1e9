#pragma once

#include "markgrid.h"

#include "platform/database.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QTableView;
class QVBoxLayout;
class WaterBar;

// The unit selection of the assignment windows: the water bar, the marking grid on TMPASSMIN, the
// counters of marked (lbl(8)) and unmarked (lbl(9)) units, "&Annulla selezione", "&Inverti selezione"
// and "&Esci". Each condominium or supercondominium choice refills the work table and the grid.
class AssignWindow : public QDialog {
    Q_OBJECT

public:
    WaterBar &bar() { return *bar_; }
    UnitMarks &marks() { return *marks_; }
    QTableView *grid() const { return grid_; }
    void countMarked();  // ContaSelUI
    void esci();

protected:
    AssignWindow(platform::Database &db, const QString &name, const QString &title, const QString &widthPrefix,
                 const QString &staircaseCaption, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    QHBoxLayout *buttons() const { return buttons_; }
    QVBoxLayout *top() const { return top_; }

    platform::Database &db_;
    WaterBar *bar_;
    UnitMarks *marks_;

private:
    QTableView *grid_;
    QLabel *counters_[2];
    QHBoxLayout *buttons_;
    QVBoxLayout *top_;
    QString widthPrefix_;
};
