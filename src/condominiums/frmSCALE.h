#pragma once

#include "staircases.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <QStyledItemDelegate>

class QPushButton;
class QTableView;

// The grid's view of a condominium's staircases: five editable columns, the code not shown.
class StaircaseModel : public QAbstractTableModel {
    Q_OBJECT

public:
    StaircaseModel(StaircaseList &list, bool olmeto, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void refused(const Refusal &refusal);

private:
    StaircaseList &list_;
};

// Cell editors that take no more characters than the column holds.
class StaircaseDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Writes the cell being typed into, as leaving it would, and closes its editor.
    void commitOpenEditor();

private:
    mutable QPointer<QWidget> editor_;
};

// The staircases of one condominium (in the Olmeto edition, its "comparti"), edited in a grid.
// Nothing reaches the table until "&Salva"; every other way out drops the changes.
class frmSCALE : public QDialog {
    Q_OBJECT

public:
    // FilScala and Descond of the condominiums' list: the condominium's code and description.
    frmSCALE(platform::Database &db, const QString &FilScala, const QString &Descond, bool olmeto,
             QWidget *parent = nullptr);

    void inserimento();  // Cmd_ins
    void elimina();      // Cmd_del
    void salva();        // Cmd_salva

    QTableView *grid() const { return grid_; }
    const StaircaseList &staircases() const { return list_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitEditor();

    StaircaseList list_;
    bool olmeto_;
    StaircaseModel *model_ = nullptr;
    StaircaseDelegate *delegate_ = nullptr;
    QTableView *grid_ = nullptr;
    QPushButton *elimina_ = nullptr;
    QPushButton *annulla_ = nullptr;
};
