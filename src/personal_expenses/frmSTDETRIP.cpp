/*
 * Asks for a condominium or supercondominium and a year, then previews the detailed print of
 * personal expenses. The base window supplies the selection controls, and anteprima checks the
 * choices before building the print scope from them.
 */
#include "frmSTDETRIP.h"

#include "expensedata.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

frmSTDETRIP::frmSTDETRIP(platform::Database &db, QWidget *parent)
    : YearPrintWindow(db, Years::ownerLists(), QStringLiteral("frmSTDETRIP"), ExpensePrints::kDetailTitle,
                      QStringLiteral("Esci dalla maschera stampa dettaglio spese personali"), parent)
{
    // The base window may not have this button, hence the test.
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("Cmd_annulla")))
        cancel->hide();
    selection_->load();
    fixDesignedSize(this, 8745, 1740);
}

void frmSTDETRIP::anteprima()
{
    OwnerSelection &choice = *selection_;
    // The place is checked before the year, and each refusal names the combo box to correct.
    if (!choice.condominiumChosen() && !choice.supercondominiumChosen()) {
        refuseValue(choice.failureMessage, findChild<QComboBox *>(QStringLiteral("Combokey(0)")), platform::Icon::None);
        return;
    }
    if (!choice.yearChosen()) {
        refuseValue(QStringLiteral("Selezionare la Gestione"), findChild<QComboBox *>(QStringLiteral("Combokey(3)")),
                    platform::Icon::None);
        return;
    }
    guarded(objectName(), [&] {
        // The first field is true when no condominium is chosen, so the scope covers a
        // supercondominium.
        const ExpensePrints::DetailScope scope{!choice.condominiumChosen(), choice.codges(), euro()};
        if (const auto refusal = ExpensePrints::previewDetail(db_, scope, this))
            showRefusal(*refusal);
    });
}

// Whichever way the window closes, the chosen condominium becomes the current one.
void frmSTDETRIP::closeEvent(QCloseEvent *event)
{
    // Read before the base class handles the close.
    CondominioCorrente = selection_->condominiumText();
    YearPrintWindow::closeEvent(event);
}
