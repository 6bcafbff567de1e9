/*
 * Keeps four dependent lists and the codes chosen in them in step. A click stores the padded code
 * of its entry, clears the codes that no longer apply and refills the lists below it. The years
 * come from a function given by the window, called with true for a condominium and false for a
 * supercondominium. build has to run first, because the other methods use the combo boxes it
 * creates.
 */
#include "allocationlists.h"

#include "allocation.h"
#include "allocationcontrols.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>

AllocationLists::AllocationLists(platform::Database &db, Years years) : db_(db), years_(std::move(years)) {}

QGridLayout *AllocationLists::build(QWidget *window)
{
    QGridLayout *grid = makeAllocationLists(window, combos_);
    // The signal activated comes only from the user, not from a selection made in code. The
    // handlers capture this, so the object must outlive their connections.
    QObject::connect(combos_[0], &QComboBox::activated, window, [this](int i) { chooseCondominium(i); });
    QObject::connect(combos_[1], &QComboBox::activated, window, [this](int i) { chooseSupercondominium(i); });
    QObject::connect(combos_[2], &QComboBox::activated, window, [this](int i) { chooseStaircase(i); });
    QObject::connect(combos_[3], &QComboBox::activated, window, [this](int i) { chooseYear(i); });
    return grid;
}

void AllocationLists::fillOwners()
{
    fillChoices(combos_[0], Condominiums::all(db_));
    fillChoices(combos_[1], Supercondominiums::all(db_));
}

void AllocationLists::chooseCurrent()
{
    const int current = lastEntryNamed(combos_[0], CondominioCorrente);
    if (current >= 0) {
        chooseQuietly(combos_[0], current);
        // The selection above runs no handler, so the click's work is called here.
        chooseCondominium(current);
    }
}

void AllocationLists::listStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));
    }
}

void AllocationLists::chooseCondominium(int index)
{
    listStep([&] {
        txtKeyC = entryCode(combos_[0], index, 3);
        txtKeySc = QStringLiteral("");
        fillChoices(combos_[2], Condominiums::staircases(db_, txtKeyC, false));
        // Under a chosen supercondominium the years are its own, so picking one of its
        // condominiums keeps the year list and the chosen year.
        if (!hasSelection(combos_[1])) {
            txtKeyG = QStringLiteral("");
            fillChoices(combos_[3], years_(db_, true, txtKeyC));
        }
    });
}

void AllocationLists::chooseSupercondominium(int index)
{
    listStep([&] {
        txtKeyC = txtKeyG = txtKeySc = QStringLiteral("");
        txtKeyS = entryCode(combos_[1], index, 2);
        fillChoices(combos_[0], Allocation::condominiumsOf(db_, txtKeyS));
        combos_[2]->clear();
        fillChoices(combos_[3], years_(db_, false, txtKeyS));
    });
}

void AllocationLists::chooseStaircase(int index)
{
    listStep([&] {
        // A staircase code means nothing without its condominium, so the click is ignored.
        if (!hasSelection(combos_[0]))
            return;
        txtKeySc = entryCode(combos_[2], index, 3);
    });
}

void AllocationLists::chooseYear(int index)
{
    listStep([&] {
        if (!hasSelection(combos_[0]) && !hasSelection(combos_[1]))
            return;
        txtKeyG = entryCode(combos_[3], index, 4);
        const auto rows = db_.rows(QStringLiteral("SELECT AGE_RCODGES, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"), {txtKeyG});
        // Reset before the row is read, so a year that is not found does not keep the linked year
        // and end date of the previous one.
        txtKeyGR = QStringLiteral("");
        Cdtfin = QVariant();
        if (!rows.empty()) {
            if (!rows.front().value(0).isNull())
                txtKeyGR = rows.front().value(0).toString().trimmed();
            Cdtfin = rows.front().value(1);
        }
    });
}

void AllocationLists::clear()
{
    for (QComboBox *box : combos_)
        box->clear();
    txtKeyC = txtKeyS = txtKeyG = txtKeySc = QStringLiteral("");
    fillOwners();
}

bool AllocationLists::chosen(int index) const { return hasSelection(combos_[index]); }

QString AllocationLists::text(int index) const { return combos_[index]->currentText(); }

// The order follows ListTexts, supercondominium first, not the order of the lists.
AllocationFile::ListTexts AllocationLists::texts() const { return {text(1), text(0), text(2), text(3)}; }
