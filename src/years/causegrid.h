#pragma once

#include "platform/database.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// One instalment cause as the grids show it.
struct CauseRow {
    QString code;    // ACA_CODCAU
    QString year;    // ACA_CODGES
    QString sup;     // ACA_CODSUP
    QString con;     // ACA_CODCON
    QString descr;
    QDate due;
    double quota = 0;
    QString pers;
    QString number;  // ACA_CODCAU1
};

// The causes that a statement selects (it must select every ANCAUS field it names).
std::vector<CauseRow> loadCauses(platform::Database &db, const QString &where, const platform::Params &params,
                                 const QString &orderBy);

// The three editable columns "Descrizione", "Data scadenza" and "Quota" over a list of causes. A typed
// value goes to the accept function, which checks it, shows any message, applies it to the row and
// answers whether it was taken.
class CauseGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Descr = 0, Due = 1, Quota = 2 };
    using Accept = std::function<bool(int row, int column, const QString &text)>;

    CauseGridModel(std::vector<CauseRow> &rows, Accept accept, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The rows changed from outside (read again, one removed).
    void reset();

private:
    std::vector<CauseRow> &rows_;
    Accept accept_;
};

// The cell editor: at most 30, 10 and 9 characters; the weight takes digits, Backspace and minus.
class CauseGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// A weight as "General Number" shows it.
QString quotaText(double quota);

// How a read-only grid shows a stored value: a date as dd/mm/yyyy, a number right-aligned, a
// Boolean as "Sì"/"No".
class DisplayDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Kind { Date, Number, YesNo };
    DisplayDelegate(Kind kind, QObject *parent) : QStyledItemDelegate(parent), kind_(kind) {}
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Kind kind_;
};
