/*
 * Sets AccountUsers up for the supercondominiums of a bank account; it differs from frmTIPCON only
 * in the link kind, the texts and one flag, and adds no behaviour of its own.
 */
#include "frmTIPSUP.h"

// Keep the order of this list the same as in frmTIPCON, since both fill the same
// AccountUsersParams by position. The link kind and the texts must change together, or the
// messages would speak of the wrong records.
frmTIPSUP::frmTIPSUP(platform::Database &db, const QString &kTipmov, const QString &kDescr, QWidget *parent)
    : AccountUsers(db, AccountLinkKind::supercondominiums(),
                   AccountUsersParams{QStringLiteral("frmTIPSUP"),
                                      QStringLiteral("Supercondomini di "),
                                      QStringLiteral("Supercondominio"),
                                      QStringLiteral("Inserisci il supercondominio selezionato dalla lista"),
                                      QStringLiteral("Cancella il supercondominio selezionato"),
                                      QStringLiteral("Esci dall'archivio banche - supercondomini"),
                                      QStringLiteral("Selezionare un supercondominio dalla lista!"),
                                      QStringLiteral("Supercondominio già presente !"),
                                      QStringLiteral("Nessun supercondominio da cancellare!"),
                                      QStringLiteral("Attenzione! Esistono utenze del supercondominio che si vuol "
                                                     "eliminare definite su questo c/c!"),
                                      false,
                                      QStringLiteral("Tipsup")},
                   kTipmov, kDescr, parent)
{
}
