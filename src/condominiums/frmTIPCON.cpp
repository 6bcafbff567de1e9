/*
 * Sets AccountUsers up for the condominiums of a bank account; the constructor only passes the
 * link kind, the window's texts and the caller's two strings, and the base class holds all the
 * behaviour.
 */
#include "frmTIPCON.h"

// The parameters are matched by position alone, so a text moved here would appear in another's
// place. The flag before the last text is true here and false in frmTIPSUP.
frmTIPCON::frmTIPCON(platform::Database &db, const QString &kTipmov, const QString &kDescr, QWidget *parent)
    : AccountUsers(db, AccountLinkKind::condominiums(),
                   AccountUsersParams{QStringLiteral("frmTIPCON"),
                                      QStringLiteral("Condomini di "),
                                      QStringLiteral("Condominio"),
                                      QStringLiteral("Inserisci il condominio selezionato dalla lista"),
                                      QStringLiteral("Cancella il condominio selezionato"),
                                      QStringLiteral("Esci dall'archivio banche - condomini"),
                                      QStringLiteral("Selezionare un condominio dalla lista!"),
                                      QStringLiteral("Condominio già presente !"),
                                      QStringLiteral("Nessun condominio da cancellare!"),
                                      QStringLiteral("Attenzione! Esistono utenze del condominio che si vuol "
                                                     "eliminare definite su questo c/c!"),
                                      true,
                                      QStringLiteral("Tipcon")},
                   kTipmov, kDescr, parent)
{
}
