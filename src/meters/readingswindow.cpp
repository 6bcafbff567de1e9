/*
 * Builds a readings window around a selection bar, an editable grid and three totals, for either
 * kind of meter. Picking an owner refills the unit list and reloads the grid; picking a meter or a
 * year just reloads it. Edits live in the model until saveReadings writes them, so a reload
 * replaces those not yet saved. The totals are recounted after each reload, each edit and each
 * move to another cell.
 */
#include "readingswindow.h"

#include "unitlist.h"
#include "waterbar.h"

#include "forms/guard.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

// TOTALCAPTIONS holds three Latin-1 texts in the order consumption, minimum, last column, matching
// totals_. DEFAULTWIDTHS gives twips per column from column 0. Only the width prefix is kept,
// because closeEvent needs it again.
ReadingsWindow::ReadingsWindow(platform::Database &db, ReadingsModel::Kind kind, const QString &name,
                               const QString &title, const QString &widthPrefix, const std::vector<int> &defaultWidths,
                               const char *const totalCaptions[3], QWidget *parent)
    : QDialog(parent), db_(db), widthPrefix_(widthPrefix)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *selection = new QGridLayout;
    bar_ = new WaterBar(db_, this, selection);
    model_ = new ReadingsModel(kind, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new ReadingsDelegate(kind, grid_));
    // With all triggers on, merely moving to an editable cell opens its editor, so readings can be
    // typed one after another.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Has to follow setModel: before that the grid has no columns to size.
    loadReadingWidths(grid_, widthPrefix_, defaultWidths);

    // Totals: consumption (Labeltot(1)), minimum (Labeltot(0)), reduced or table value (Labeltot(2)).
    auto *totals = new QGridLayout;
    const int labelIndex[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(totalCaptions[i]), this);
        totals_[i] = new QLabel(this);
        totals_[i]->setObjectName(QStringLiteral("Labeltot(%1)").arg(labelIndex[i]));
        totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals_[i]->setMinimumWidth(100);
        totals->addWidget(caption, i, 0);
        totals->addWidget(totals_[i], i, 1);
    }
    totals->setColumnStretch(2, 1);
    buttons_ = new QHBoxLayout;
    // The stretch comes first, so buttons appended to this row gather at the right edge.
    buttons_->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(totals, 1);
    bottom->addLayout(buttons_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(900, 560);

    // The totals follow each reading as it is typed, not only when the row is left.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { countTotals(); });
    // setModel gives the view a new selection model, so this connection must come after it, and
    // another setModel would lose it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { countTotals(); });
    connect(bar_, &WaterBar::ownerPicked, this, [this] {
        guarded(objectName(), [this] { MeterUnits::fill(db_, bar_->super(), bar_->super() ? bar_->keyS() : bar_->keyC()); });
        reload();
    });
    connect(bar_, &WaterBar::meterPicked, this, &ReadingsWindow::reload);
    connect(bar_, &WaterBar::yearPicked, this, &ReadingsWindow::reload);
}

void ReadingsWindow::reload()
{
    // Year and meter are read from the bar at each call; while either is empty the grid is
    // emptied. The totals are counted even when loading fails, so they describe the rows the model
    // then holds.
    guarded(objectName(), [this] { model_->load(db_, bar_->super(), bar_->keyG(), bar_->keyCN()); });
    countTotals();
}

void ReadingsWindow::countTotals()
{
    totals_[0]->setText(readingsTotalText(model_->total(ReadingsModel::Consumption)));
    totals_[1]->setText(readingsTotalText(model_->total(ReadingsModel::Minimum)));
    totals_[2]->setText(readingsTotalText(model_->total(ReadingsModel::Last)));
}

bool ReadingsWindow::saveReadings()
{
    // An empty grid means that no year and meter with readings are chosen. It returns false like a
    // failed write, so true means the rows were stored.
    if (model_->rowCount() == 0) {
        critical(QStringLiteral("Selezionare i dati!"));
        return false;
    }
    return guarded(objectName(), [this] { model_->save(db_); });
}

void ReadingsWindow::esci()
{
    CondominioCorrente = bar_->condominiumText();
    close();
}

void ReadingsWindow::closeEvent(QCloseEvent *event)
{
    // Runs for esci and for the title bar's close button alike, as both send a close event. The
    // widths are left as stored when the window is closed while minimised.
    if (!isMinimized())
        saveReadingWidths(grid_, widthPrefix_, ReadingsModel::ColumnCount);
    QDialog::closeEvent(event);
}
