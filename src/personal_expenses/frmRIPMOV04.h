#pragma once

#include "allocationflow.h"
#include "worktables.h"

#include "platform/database.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// How the movement's amount is charged to the chosen units: by a millesimal table, in equal parts, or
// by quotas or amounts typed per unit against running totals.
class frmRIPMOV04 : public QDialog {
    Q_OBJECT

public:
    frmRIPMOV04(platform::Database &db, AllocationContext &context, QWidget *parent = nullptr);

    QTableWidget *grid() const { return grid_; }
    QComboBox *tables() const { return tables_; }
    QLineEdit *count() const { return count_; }
    QLabel *LabelQI(int i) const { return totals_[i]; }
    MovementHeader *header() const { return header_; }
    QPushButton *button(const char *name) const;
    QString ModoRip;

    void tabella();
    void partiUguali();
    void quote();
    void importi();
    void conferma();
    void inverti();
    void anteprima();
    void esci();
    // The running totals, by entry mode.
    void ContaImp();
    void ContaImpQN();
    void ContaImpQD();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ListOrder order() const;
    void showRows();
    void resetEntry();
    bool listEmpty();
    double declaredCount() const;
    void startQuotas(bool counted);
    void startTyping(const QString &caption);
    void handOverToGrid();
    // Stores the value typed into ROW, when it reads as one; returns the text of what is stored.
    QString valueTyped(int row, const QString &typed);
    void runningTotals();
    // Shows the totals and the typed values' sum, which it returns; nothing when the list is empty.
    std::optional<double> showTypedSum();
    void leaveCount();
    // Writes the rows; on success the entry is over.
    void writeRows(const ShareRows &rows);

    platform::Database &db_;
    AllocationContext &context_;
    MovementHeader *header_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QComboBox *tables_ = nullptr;
    QLineEdit *count_ = nullptr;
    QLabel *totals_[6] = {};
    QLabel *staircase_ = nullptr;
    QLabel *condominium_ = nullptr;
    bool showSelected_ = true;
};
