#pragma once

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordset.h"
#include "shell/refusal.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QTableView;

namespace platform { class RecordsetModel; }

// One grid column: the field it shows, its heading and its width in twips until the user sets one.
struct GridColumn {
    QString field;
    QString caption;
    int defaultWidth = 3200;
    bool amount = false;  // "###,###,###,##0.00", right-aligned
};

// What distinguishes one list window from another.
struct ListWindowParams {
    QString name;             // object name: "frmPROGRID"
    QString caption;
    QString recordSource;     // the list's statement, program text only
    platform::Params recordSourceParams;
    QString typeAheadField;   // empty: no type-ahead
    QString codeField;
    QString widthKeyPrefix;   // "ProgridCol": keys "ProgridCol 0Height", ...
    bool bareWidthKeys = false;  // keys without the blank: "TpbgridCol0Height", ...
    std::vector<GridColumn> columns;  // none: every field of the record source, at defaultColumnWidth
    int defaultColumnWidth = 3200;
    QString emptySelectionMessage;
    QString insertTip;
    QString modifyTip;
    QString deleteTip;
    QString exitTip;
    int deleteHelpContext = platform::kNoHelp;  // a help button on the deletion question
    QString editableField;    // the one field typed into in the grid (cellEdited); empty: read-only grid
    int editableMaxLength = 40;
    int searchColumn = -1;    // the grid's keys act only while this column (as shown) is current; -1: any
    bool doubleClickModifies = true;
    bool rereadOnActivation = true;  // coming back to the window reads the rows again
};

// The list half of a list/record pair: a grid over the rows of one table with "&Inserimento",
// "&Modifica", "E&limina" and "&Esci", type-ahead on the grid, stored column widths. The record
// window edits a copy of one row and writes it back by its code; afterwards the list reads its rows
// again and shows the row written as current, wherever the sort order put it. Lists that need them
// show amount columns and take typing into one field of the grid (ListWindowParams); the chart lists
// (ChartListWindow) add an owner and year band on top.
class ListWindow : public QWidget {
    Q_OBJECT

public:
    ListWindow(platform::Database &db, ListWindowParams params, QWidget *parent = nullptr);
    ~ListWindow() override;

    platform::Recordset &MyRS() { return *rs_; }
    bool M_Ins = false;  // true while the record window was opened to insert
    QString S_posiz;     // the type-ahead text
    QString searchText() const { return S_posiz; }

    QTableView *grid() const { return grid_; }
    const ListWindowParams &params() const { return params_; }
    bool hasCurrentRow() const;
    QString currentCode() const;  // empty when there is no current row
    bool listEmpty() const { return rs_->recordCount() == 0; }
    // The current row's values by upper-case field name; empty without a current row.
    QVariantMap currentValues() const;

    virtual void inserimento();
    virtual void modifica();
    virtual void elimina();
    virtual void esci();

    // Reads the rows again (the first becomes current) and gives the grid the focus, as when the
    // window becomes the active one.
    void activate();
    // Reads the rows again and makes the row with this code current (the first row when it is gone).
    void showRow(const QString &code);
    // Reads the rows again; the row at this position (or the first) becomes current.
    void reread(int position = 0);
    // The grid's key handling by Windows key code (gridKeyCode); true when the key was used.
    bool handleKey(int keyCode);

    // The settings key of a grid column's width.
    QString widthKey(int column) const;

signals:
    // The grid's current row moved (-1: none), also while the list itself repositions it; it keeps
    // coming after the list is opened anew on another statement.
    void currentRowChanged(int row);

protected:
    // Opens the record window modally (M_Ins says in which mode); returns the code of the last row
    // it wrote, or an empty text when it wrote none.
    virtual QString runRecordWindow() = 0;
    // Deletes the row with this code after the user confirmed; returns the message that forbids it,
    // or an empty text when the row is gone.
    virtual std::optional<Refusal> deleteRow(const QString &code) = 0;
    // After "E&limina" removed a row and the list shows the row that took its place.
    virtual void rowDeleted() {}
    // TEXT was typed into the editable field of the row that had these values; the list reads its
    // rows again afterwards.
    virtual void cellEdited(const QVariantMap &, const QString &) {}

    // Runs the record window of the common shape (database, insert mode, code of the row to change,
    // what else it needs, parent) for M_Ins; returns the code of the last row it wrote.
    template <class Record, class... Extra>
    QString runRecord(Extra &&...extra)
    {
        Record record(db_, M_Ins, M_Ins ? QString() : currentCode(), std::forward<Extra>(extra)..., this);
        record.exec();
        return record.lastSavedCode();
    }
    // Asks QUESTION with Yes and No (and the help page when one is given): true on Yes.
    static bool confirmed(const QString &question, int helpContext = platform::kNoHelp);

    platform::Database &db() { return db_; }
    // Subclasses add their own buttons after the common ones, and selectors above the grid.
    QHBoxLayout *buttonBar() const { return buttonBar_; }
    QHBoxLayout *selectorBar() const { return selectorBar_; }
    // A button of the strip: appended, or put at `index` of buttonBar() when one is given.
    QPushButton *addButton(const QString &objectName, const QString &caption, const QString &tip, int index = -1);
    // Where "&Esci" stands in buttonBar(): a button given this index goes just before it.
    int exitButtonIndex() const;
    // A list of the selector bar with its caption: label "lbl(N)", list "Combokey(N)".
    QComboBox *addSelectorList(int index, const QString &caption);
    // A selector of its own shape, put right above the grid.
    void setSelectorBar(QWidget *bar);
    // A strip of its own put right below the grid.
    void addBelowGrid(QWidget *strip);
    // The grid's current row follows the record set's, without reading the rows again; the cursor
    // stands in COLUMN, or stays in its own.
    void showCurrent(int column = -1);
    // Opens the list anew on another statement (a selector changed); the columns keep their widths.
    void setRecordSource(const QString &sql, const platform::Params &params = {});
    // The grid shows the record set as it is now, its current row highlighted, the cursor in its column.
    void reload();

    // Showing and maximising the window moves the focus through its widgets as if by Tab: focus
    // handlers wait until that is over.
    bool opened() const { return opened_; }

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid();
    void focusGridUnlessAnotherWindowCameUp();
    int columnCount() const { return static_cast<int>(fieldOfColumn_.size()); }
    int defaultWidth(int column) const;
    void loadColumnWidths();
    void saveColumnWidths();
    void onGridCurrentChanged(int row);
    void onCellEdited(int row, const QString &text);
    void findTypeAhead(const QString &text);
    bool runGuarded(const std::function<void()> &action);

    platform::Database &db_;
    ListWindowParams params_;
    std::unique_ptr<platform::Recordset> rs_;
    platform::RecordsetModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QHBoxLayout *buttonBar_ = nullptr;
    QHBoxLayout *selectorBar_ = nullptr;
    QPushButton *exit_ = nullptr;
    std::vector<int> fieldOfColumn_;  // record-set field shown by each grid column
    bool syncing_ = false;
    bool shownOnce_ = false;
    bool opened_ = false;
};

// The Windows key code of a key press as the grid's key handler reads it: letters as upper-case
// letters, main-keyboard digits, blank, Backspace 8, Enter 13, Esc 27, Page Up 33, Page Down 34,
// Up 38, Right 39, Down 40, Insert 45, Delete 46; -1 for any other key, which the grid handles.
int gridKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
