#pragma once

#include "allocationflow.h"
#include "worktables.h"

#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

// The choice of the units that bear the movement: its candidates, one row per unit and owner, are
// marked "S" by a double click or by typing "S"; one marked row bears the whole amount at once, two or
// more go on to the allocation window.
class frmRIPMOV03 : public QDialog {
    Q_OBJECT

public:
    frmRIPMOV03(platform::Database &db, AllocationContext &context, QWidget *parent = nullptr);

    QTableWidget *grid() const { return grid_; }
    QComboBox *Combokey(int i) const { return combos_[i]; }
    QLabel *lbl(int i) const;
    MovementHeader *header() const { return header_; }

    void chooseStaircaseOrCondominium(int list, int index);
    void markCurrent();             // the double click
    void inverti();
    void annulla();
    void conferma();
    void ContaSelUI();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ListOrder order() const;
    void showRows(bool keepRow = false);
    void typed(int key);

    platform::Database &db_;
    AllocationContext &context_;
    MovementHeader *header_ = nullptr;
    QComboBox *combos_[2] = {};
    QRadioButton *byPlace_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QLabel *markedCount_ = nullptr;
    QLabel *unmarkedCount_ = nullptr;
};
