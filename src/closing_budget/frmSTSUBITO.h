#pragma once

#include "platform/database.h"

#include <QWidget>

#include <vector>

class OwnerSelection;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// Stampa "Subito": up to four chosen instalment causes, what each unit (or owner) is asked, printed at once.
class frmSTSUBITO : public QWidget {
    Q_OBJECT

public:
    explicit frmSTSUBITO(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    // The grid's current row; -1 when there is none (an empty list, or moved past the last row).
    int currentRow() const;
    void setCurrentRow(int row);

    void seleziona(int number);  // Cmd_1sel .. Cmd_4sel
    void anteprima();
    void annulla();
    void esci();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ownerChosen();
    void reread();
    void enableMarks(bool on);

    platform::Database &db_;
    OwnerSelection *selection_;
    QTableView *grid_;
    QStandardItemModel *model_;
    std::vector<qint64> ids_;
    QCheckBox *merged_;
    QRadioButton *euro_;
    QPushButton *marks_[4];
    bool placed_ = false;
};
