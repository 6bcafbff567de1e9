#pragma once

#include "chartkey.h"

#include "forms/recordwindow.h"
#include "shell/refusal.h"

#include <QComboBox>
#include <QString>

#include <optional>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
namespace platform { class Database; }

// The record windows of both charts: their fields on one page, "&Continua" first in the strip and
// enabled only when creating, refused with a message while changing, and readying the next row even
// after a check stopped the save; the position is kept under `positionKey` however the window closes.
RecordWindowParams chartRecordParams(const QString &name, const QString &caption, const QString &positionKey,
                                     const QString &continueTip, const QString &saveTip, const QString &cancelTip);

// What both charts' record windows share: the form of their page, the side ("D" or "A") and its two
// buttons, the showing of a refusal. The fields are made in the order the Tab key visits them.
class ChartRecordWindow : public RecordWindow {
    Q_OBJECT

protected:
    ChartRecordWindow(platform::Database &db, RecordWindowParams params, bool insert, QWidget *parent);

    // One button of a two-way choice: its caption, object name and the value it sets.
    struct Choice {
        const char *caption;
        const char *name;
        const char *value;
    };
    // Two exclusive buttons side by side in a frame, added as the form's next row; a click sets
    // `value` to the button's value. `check` shows a value on its button.
    QGroupBox *addChoice(const QString &title, const Choice &first, const Choice &second, QString &value,
                         QRadioButton *(&buttons)[2]);
    static void check(QRadioButton *const (&buttons)[2], const QString &value, const char *firstValue);
    // The "Dare" and "Avere" buttons, as the form's next row; only a new row chooses its side.
    void addSides();
    // Sets the side and checks its button.
    void setSide(const QString &daav);
    // Shows the refusal, and gives the box it names back with its value selected; true when there was one.
    bool refused(const std::optional<Refusal> &refusal);
    // The window's box for a ChartBox; null for none.
    virtual QWidget *boxOf(ChartBox box) const;

    platform::Database &db_;
    ChartKey key_;
    QString daav_ = QStringLiteral("D");
    QFormLayout *form_;
    QGroupBox *sides_ = nullptr;
    QRadioButton *side_[2] = {};  // "Dare", "Avere"
};

// An account of either chart: its code (fixed once created), description and table reference.
class ChartAccountWindow : public ChartRecordWindow {
    Q_OBJECT

public:
    // The click of an entry of the table list.
    void chooseTable(int index);

protected:
    ChartAccountWindow(platform::Database &db, const ChartKey &key, bool insert, RecordWindowParams params,
                       QWidget *parent);

    // The owner's millesimal tables (anything with `descr` and `code`) by description, then a blank
    // entry; none chosen.
    template <typename Tables>
    void fillTables(const Tables &tables)
    {
        for (const auto &t : tables)
            tables_->addItem(t.descr, t.code.toInt());
        tables_->addItem(QString(), 0);
        tables_->setCurrentIndex(-1);
    }
    // Chooses the entry of table `codtbm`; returns it, -1 when the table is not listed.
    int showTable(const QString &codtbm);
    // After a table was chosen; `codtbm_` holds it (empty for none).
    virtual void tableChosen() {}

    void beginNewRow() override;
    QWidget *firstField() const override;
    QWidget *boxOf(ChartBox box) const override;

    QString loadedCode_;
    QString codtbm_;
    QLineEdit *code_;
    QLineEdit *descr_;
    QComboBox *tables_;
};

// A sub-account of either chart, under the account of the list's current row: the account's code
// (shown, fixed), the sub-account's code and its description. "&Continua" brings back the side
// proposed when the window opened.
class ChartSubAccountWindow : public ChartRecordWindow {
    Q_OBJECT

protected:
    ChartSubAccountWindow(platform::Database &db, bool insert, RecordWindowParams params, QWidget *parent);

    // The account's code and proposed side, from the list's current row.
    void proposeFor(const QString &conto, const QString &daav);

    void beginNewRow() override;
    QWidget *firstField() const override;
    QWidget *boxOf(ChartBox box) const override;

    QString conto_;
    QString proposedDaav_ = QStringLiteral("D");
    QLineEdit *contoField_;
    QLineEdit *sotto_;
    QLineEdit *descr_;
};
