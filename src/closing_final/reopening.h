#pragma once

#include "platform/database.h"

#include <QString>

// Undoes the balance generation of a year so that its final-accounts allocation can run again.
namespace Reopening {

// Shown by the allocation window, with the information icon, once the undo is done; the window then closes.
inline const QString kCheckPreviousYear = QStringLiteral(
    "Prima di ripetere l'elaborazione del riparto, è necessario verificare i saldi della gestione precedente.");

struct Scope {
    // A supercondominium chosen (alone or with one of its condominiums): the whole supercondominium is
    // reopened; otherwise the whole condominium, whatever staircase is chosen.
    bool supercondominium = false;
    QString codcon;      // the condominium (txtKeyC)
    QString codsup;      // the supercondominium (txtKeyS)
    QString year;        // the year whose balances were generated (txtKeyG)
    QString linkedYear;  // the year it carries balances from (txtKeyGR); "" when none
};

// In one transaction: removes the generation's movements (on ZZ/998 of the linked year only its closing
// movement, on the debit side: the owners' payments stay; every movement on ZZ/997 of the linked year and on
// ZY/000 and ZZ/000 of the year), each taken back from the running totals first; deletes the year's ZZ/000
// chart row; gives the linked year's requests that the generation cut back their amount before the cut;
// clears the year's mark of received balances. A failure leaves everything as it was.
void AnnullaGenerazioneSaldi(platform::Database &db, const Scope &scope);

}  // namespace Reopening
