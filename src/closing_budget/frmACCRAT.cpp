/*
 * Drives the merging of two instalments of one owner. Choosing the owner has Merging fill its rows
 * in the database, reload shows them in the grid, and the two mark buttons give one row the
 * receiving role and another the giving role. The marks are kept in the database, so each change
 * to them is followed by a reload. A mark button that is still enabled means its role is still
 * open, and accorpa relies on this before it merges.
 */
#include "frmACCRAT.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmACCRAT::frmACCRAT(platform::Database &db, QWidget *parent)
    : OwnerGridWindow(db, &Condominiums::all, &Supercondominiums::all, 1, QStringLiteral("AccratCol"), parent)
{
    setObjectName(QStringLiteral("frmACCRAT"));
    setWindowTitle(QStringLiteral("Accorpa rate"));
    auto *layout = new QVBoxLayout(this);

    auto *select = new QGridLayout;
    // The order of these two calls matters: the rest of the class takes lists_[0] as the
    // condominiums and lists_[1] as the supercondominiums.
    addList(select, "Condominio", 0, 0);
    addList(select, "Supercondominio", 0, 2);
    maximum_ = new QLineEdit(this);
    maximum_->setObjectName(QStringLiteral("txtFields(0)"));
    maximum_->setAlignment(Qt::AlignRight);
    installKeyFilter(maximum_, SoloDecimaliSegno);
    // Formats the amount when the field is left.
    whenLeft(maximum_, [this] { maximum_->setText(Merging::formatMaximum(maximum_->text())); });
    select->addWidget(new QLabel(QStringLiteral("Importo massimo"), this), 1, 0);
    select->addWidget(maximum_, 1, 1);
    select->setColumnStretch(4, 1);
    layout->addLayout(select);

    makeGrid(
        {QStringLiteral("Gestione"), QStringLiteral("Rata"), QStringLiteral("Scadenza"), QStringLiteral("Selezione")},
        std::vector<int>(4, 3200));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    sel1_ = addButton(this, buttons, "Cmd_1sel", QStringLiteral("1 Rata (carico)"));
    sel2_ = addButton(this, buttons, "Cmd_2sel", QStringLiteral("2 Rata (scarico)"));
    auto *acc = addButton(this, buttons, "Cmd_acc", QStringLiteral("A&ccorpa"), QStringLiteral("Accorpa"));
    auto *ann = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                          QStringLiteral("Annulla le selezioni impostate"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera accorpa piccole rate"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(sel1_, &QPushButton::clicked, this, [this] { markCurrent(Merging::kReceiving); });
    connect(sel2_, &QPushButton::clicked, this, [this] { markCurrent(Merging::kGiving); });
    connect(acc, &QPushButton::clicked, this, [this] { accorpa(); });
    connect(ann, &QPushButton::clicked, this, [this] { annulla(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    // activated is sent for the user's choices only, so chooseCondo and chooseSuper can call
    // setCurrentIndex without starting themselves again.
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });

    // chooseCondo uses the grid and both mark buttons, so a condominium may be opened only after
    // they have been created.
    openOnCurrentCondo();
    maximum_->setText(Merging::defaultMaximum());
}

// Rebuilds the grid from the database so that grid row r shows rows_[r]; markCurrent depends on
// this match to find the rowid. A cause without a valid due date gets an empty cell.
void frmACCRAT::reload(int currentRow)
{
    rows_ = Merging::rows(db_);
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    const QLocale locale(QLocale::Italian, QLocale::Italy);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const Merging::CauseRow &row = rows_[static_cast<size_t>(r)];
        const QString texts[] = {row.yearDescr, row.descr,
                                 row.dtscad.isValid() ? locale.toString(row.dtscad, QLocale::ShortFormat) : QString(),
                                 row.sel};
        for (int c = 0; c < 4; ++c)
            grid_->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    // The upper bound matters after the last row is marked: with 5 rows, marking row 4 asks for
    // row 5, and no cell is selected here.
    if (currentRow >= 0 && currentRow < static_cast<int>(rows_.size()))
        grid_->setCurrentCell(currentRow, 0);
}

void frmACCRAT::afterChoice()
{
    reload(0);
    sel1_->setEnabled(true);
    sel2_->setEnabled(true);
}

void frmACCRAT::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    guarded(objectName(), [&] {
        // accorpa works on the supercondominium whenever that list has a selection, so one left
        // from before is dropped by refilling the list.
        txtKeyS.clear();
        if (lists_[1]->currentIndex() >= 0)
            fillSupers();
        txtKeyC = chosenCode(lists_[0]);
        Merging::fill(db_, false, txtKeyC);
        afterChoice();
    });
}

void frmACCRAT::chooseSuper(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0)
        return;
    // txtKeyC may keep an earlier code here, but accorpa reads txtKeyS as long as this list has a
    // selection.
    guarded(objectName(), [&] {
        if (lists_[0]->currentIndex() >= 0)
            fillCondos();
        txtKeyS = chosenCode(lists_[1]);
        Merging::fill(db_, true, txtKeyS);
        afterChoice();
    });
}

void frmACCRAT::markCurrent(const QString &sel)
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    guarded(objectName(), [&] {
        // The button is disabled only after the mark has been written and the grid reloaded: an
        // exception in either skips that line, and the role stays open.
        Merging::mark(db_, rows_[static_cast<size_t>(row)].rowid, sel);
        reload(row + 1);
        (sel == Merging::kReceiving ? sel1_ : sel2_)->setEnabled(false);
    });
}

void frmACCRAT::accorpa()
{
    // Both buttons must have been used. Marking only the receiving row leaves sel2_ enabled, and
    // the merge does not start.
    if (sel1_->isEnabled() || sel2_->isEnabled())
        return critical(QStringLiteral("Selezionare le rate!"));
    const bool super = lists_[1]->currentIndex() >= 0;
    std::optional<Refusal> refusal;
    Merging::Result result;
    platform::WaitCursor wait;
    const bool ok = guarded(objectName(), [&] {
        refusal = Merging::merge(db_, super, super ? txtKeyS : txtKeyC, maximum_->text(), result);
    });
    // The normal cursor has to be back before one of the message boxes below waits for the user.
    wait.restore();
    if (!ok)
        return;
    if (refusal) {
        // Field 0 stands for the maximum amount, so that widget is passed along; other refusals
        // concern no widget of this window.
        refuseValue(*refusal, refusal->field == 0 ? maximum_ : nullptr);
        return;
    }
    platform::MsgBox(result.merged == 0 ? QStringLiteral("Nessuna rata accorpata!")
                                        : QStringLiteral("Accorpate %1 rata/e!").arg(result.merged),
                     platform::Buttons::Ok, platform::Icon::Information);
    // Reached even when nothing was merged. A refusal or a failure returns earlier and so keeps
    // the marks and the typed maximum for another try.
    annulla();
}

void frmACCRAT::annulla()
{
    guarded(objectName(), [this] {
        Merging::clearMarks(db_);
        reload(0);
    });
    sel1_->setEnabled(true);
    sel2_->setEnabled(true);
    maximum_->setText(Merging::defaultMaximum());
}

void frmACCRAT::esci() { leave(); }
