/*
 * Runs a list window whose rows depend on an owner and a year chosen in a band above the grid.
 * OwnerSelection drives the three combos and signals back: an owner choice empties the grid, a
 * year choice reads that year's rows through the single parameter of the record source. openRecord
 * wraps the record window a subclass opens and reads the list again afterwards, while runModal
 * lets an installed hook stand in for exec().
 */
#include "chartlist.h"

#include "guard.h"

#include "platform/msgbox.h"
#include "platform/units.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

ModalHook &modalHook()
{
    // Built on first use, so the hook can be set whatever order the program's statics are
    // initialized in.
    static ModalHook hook;
    return hook;
}

ListWindowParams chartParams(ListWindowParams params)
{
    params.recordSourceParams = {QVariant()};  // no year chosen yet: no rows
    params.doubleClickModifies = false;
    params.rereadOnActivation = false;
    return params;
}

}  // namespace

void setModalHook(ModalHook hook) { modalHook() = std::move(hook); }

void runModal(QDialog &dialog)
{
    if (modalHook())
        modalHook()(dialog);
    else
        dialog.exec();
}

ChartListWindow::ChartListWindow(platform::Database &db, ListWindowParams params, OwnerLists owners, QWidget *parent)
    : ListWindow(db, chartParams(std::move(params)), parent)
{
    auto *picSelect = new QWidget(this);
    picSelect->setObjectName(QStringLiteral("picSelect"));
    auto *sel = new QGridLayout(picSelect);
    const char *labels[3] = {"Condominio", "Supercondominio", "Gestione"};
    const int rows[3] = {0, 0, 1};
    const int cols[3] = {0, 2, 0};
    for (int i = 0; i < 3; ++i) {
        combos_[i] = new QComboBox(picSelect);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        combos_[i]->setMinimumWidth(platform::twipsToPixels(2295));
        sel->addWidget(new QLabel(QString::fromUtf8(labels[i]), picSelect), rows[i], cols[i]);
        sel->addWidget(combos_[i], rows[i], cols[i] + 1);
    }
    sel->setColumnStretch(4, 1);
    setSelectorBar(picSelect);
    grid()->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(255, 255, 0); }"));
    grid()->verticalHeader()->show();  // record selectors

    selection_ = new OwnerSelection(this->db(), std::move(owners), combos_[0], combos_[1], combos_[2], this);
    connect(selection_, &OwnerSelection::ownerChosen, this, &ChartListWindow::ownerChosen);
    connect(selection_, &OwnerSelection::yearPicked, this, &ChartListWindow::yearChosen);
    // Called after both connections, so that a choice signalled during loading would reach the
    // slots.
    selection_->load();
}

void ChartListWindow::ownerChosen()
{
    txtKeyC = selection_->codcon();
    txtKeyS = selection_->codsup();
    try {
        setRecordSource(params().recordSource, {QVariant()});
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void ChartListWindow::yearChosen()
{
    txtKeyG = selection_->codges();
    try {
        setRecordSource(params().recordSource, {txtKeyG});
        // Reached only when the rows were read; a DbError skips both calls and shows the
        // selection's message instead.
        yearRead();
        showCurrent();
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void ChartListWindow::openRecord(bool insert, int position, const std::function<void()> &run)
{
    // Set before run(), so that the record window it opens can already tell an insertion from a
    // change.
    M_Ins = insert;
    guarded(objectName(), [&] {
        run();
        reread(position);
        recordClosed();
    });
    grid()->setFocus();
}

void ChartListWindow::esci()
{
    CondominioCorrente = selection_->condominiumText();
    ListWindow::esci();
}
