#pragma once

#include "selectors.h"

#include "platform/database.h"
#include "platform/recordset.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace platform { class RecordsetModel; }

// Runs a record window modally. Tests install a hook that drives the window instead of exec().
using ModalHook = std::function<void(QDialog &)>;
void setModalHook(ModalHook hook);
void runModal(QDialog &dialog);

// One grid column of a chart list: field, heading, width in twips when none is stored.
struct ChartColumn {
    QString field;
    QString caption;
    int defaultWidth = 3200;
    bool amount = false;  // "###,###,###,##0.00", right-aligned
};

struct ChartListParams {
    QString name;                 // "frmPRCOGRID"
    QString caption;
    QString widthKeyPrefix;       // "PrcogridCol": keys "PrcogridCol 0Height", ...
    QString rowsSql;              // the year's rows, one "?" for the year code
    QString searchField;          // the account code the search keys look for
    std::vector<ChartColumn> columns;
    QString editableField;        // the one field typed into in the grid; empty: read-only grid
    int editableMaxLength = 40;
    bool searchOnlyInFirstColumn = false;
    OwnerLists owners;            // where the owner and year lists come from
};

// The list window shared by the four chart lists (budget and final accounts, accounts and
// sub-accounts): owner and year choice, the year's rows in a grid, search by account code, the
// Enter/Insert/Delete shortcuts, the exit that keeps the current condominium and the stored column
// widths. A subclass adds its buttons and does what they do.
class ChartListWindow : public QWidget {
    Q_OBJECT

public:
    ChartListWindow(platform::Database &db, ChartListParams params, QWidget *parent = nullptr);
    ~ChartListWindow() override;

    // Public members the record windows read.
    QString txtKeyS, txtKeyC, txtKeyG;
    bool M_Ins = false;
    platform::Recordset &TmpRS() { return *rs_; }

    OwnerSelection &selection() { return *selection_; }
    QTableView *grid() const { return grid_; }
    QComboBox *combo(int index) const { return combos_[index]; }
    QString searchText() const { return search_; }
    bool listEmpty() const { return rs_->recordCount() == 0; }
    // The current row's values by field name; empty without a current row.
    QVariantMap currentValues() const;

    // Reads the rows again; the row at this position (or the first) becomes current.
    void reread(int position = 0);
    // The grid's key handling by Windows key code (tests drive it too); true when the key was used.
    bool handleKey(int keyCode);

    virtual void inserimento() = 0;
    virtual void modifica() = 0;
    virtual void elimina() = 0;
    void esci();

    QString widthKey(int column) const;

protected:
    platform::Database &db() { return db_; }
    QPushButton *addButton(const QString &objectName, const QString &caption, const QString &tip);
    QVBoxLayout *mainLayout() const { return layout_; }
    // After the rows of a chosen year have been read.
    virtual void yearRead() {}
    // A description typed in the grid (row values before the change).
    virtual void descriptionEdited(const QVariantMap &, const QString &) {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Showing and maximising the window moves the focus through its lists as if by Tab: focus
    // handlers wait until that is over.
    bool opened() const { return opened_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openRows(const QVariant &year);
    void ownerChosen();
    void yearChosen();
    void showCurrent();
    void search(const QString &text, bool keepOnMiss);

    platform::Database &db_;
    ChartListParams params_;
    QVBoxLayout *layout_ = nullptr;
    QComboBox *combos_[3] = {};
    OwnerSelection *selection_ = nullptr;
    QTableView *grid_ = nullptr;
    QHBoxLayout *buttons_ = nullptr;
    std::unique_ptr<platform::Recordset> rs_;
    platform::RecordsetModel *model_ = nullptr;
    QString search_;
    bool syncing_ = false;
    bool shownOnce_ = false;
    bool opened_ = false;
};
