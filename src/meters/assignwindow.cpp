/*
 * Builds the unit selection that the assignment dialogs share and leaves them two places to
 * extend, the area above the grid and the button row. A choice in the bar refills the work table
 * and then reloads the marks from it. That reload, both selection buttons, edits in the mark model
 * and moves of the current row end in the same recount, so the two labels follow the marks. The
 * subclasses load the bar at the end of their own constructors.
 */
#include "assignwindow.h"

#include "unitlist.h"
#include "waterbar.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

AssignWindow::AssignWindow(platform::Database &db, const QString &name, const QString &title,
                           const QString &widthPrefix, const QString &staircaseCaption,
                           QWidget *parent)
    : QDialog(parent), db_(db), widthPrefix_(widthPrefix)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *selection = new QGridLayout;
    bar_ = new WaterBar(db_, this, selection);
    marks_ = new UnitMarks(db_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    attachMarkGrid(grid_, marks_);
    // The prefix, the suffix and the count of five columns must agree with the save in closeEvent,
    // or stored widths are not found again.
    loadColumnWidths(grid_, widthPrefix_, std::vector<int>(5, 3200), kWidthSuffix);

    auto *counters = new QGridLayout;
    const char *captions[2] = {"U.I. Selezionate", "U.I. Non selezionate"};
    for (int i = 0; i < 2; ++i) {
        counters_[i] = new QLabel(this);
        counters_[i]->setObjectName(QStringLiteral("lbl(%1)").arg(8 + i));
        counters_[i]->setMinimumWidth(60);
        counters->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i, 0);
        counters->addWidget(counters_[i], i, 1);
    }
    counters->setColumnStretch(2, 1);
    buttons_ = new QHBoxLayout;
    // The stretch holds index 0 of the row, so a subclass that inserts its main button at index 1
    // places it before the two selection buttons.
    buttons_->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(counters, 1);
    bottom->addLayout(buttons_);
    top_ = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addLayout(top_);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(760, 520);

    auto *clear = addButton(this, buttons_, "Cmd_ann", QStringLiteral("&Annulla selezione"),
                            QStringLiteral("Annulla selezione"));
    auto *invert = addButton(this, buttons_, "Cmd_inv", QStringLiteral("&Inverti selezione"),
                             QStringLiteral("Inverti selezione"));
    connect(clear, &QPushButton::clicked, this, [this] { marks_->clearMarks(); countMarked(); });
    connect(invert, &QPushButton::clicked, this, [this] { marks_->invert(); countMarked(); });
    connect(marks_, &QAbstractItemModel::dataChanged, this, &AssignWindow::countMarked);
    // Setting a model gives a view a new selection model, so this connection must be made after
    // the grid has its model.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &AssignWindow::countMarked);
    // The caption is captured by value because the handler outlives the constructor's argument.
    // The table is filled before the marks are reloaded from it, with the key that matches the
    // kind of owner picked.
    connect(bar_, &WaterBar::ownerPicked, this, [this, staircaseCaption] {
        guarded(objectName(), [&] {
            MeterUnits::fill(db_, bar_->super(), bar_->super() ? bar_->keyS() : bar_->keyC());
            marks_->reload(bar_->super(), staircaseCaption);
        });
        countMarked();
    });
}

void AssignWindow::countMarked()
{
    const int marked = marks_->marked();
    counters_[0]->setText(QLatin1Char(' ') + QString::number(marked));
    counters_[1]->setText(QLatin1Char(' ') + QString::number(marks_->total() - marked));
}

void AssignWindow::esci()
{
    // Only this path stores the condominium text in the global; a plain close() or the title bar's
    // button leaves it unchanged.
    CondominioCorrente = bar_->condominiumText();
    close();
}

void AssignWindow::closeEvent(QCloseEvent *event)
{
    if (!isMinimized())
        saveColumnWidths(grid_, widthPrefix_, 5, kWidthSuffix);
    QDialog::closeEvent(event);
}
