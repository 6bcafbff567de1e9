/*
 * Sets up the general owner record window for condominiums by giving it their texts, field prefix
 * and the functions that list the fields, load a record and save it.
 */
#include "frmCONDOMINI.h"

#include "condominiums.h"

namespace {

const OwnerRecordWindow::Kind condominiumKind{
    QStringLiteral("frmCONDOMINI"), QStringLiteral("Condominii"), QStringLiteral("Condomini"), QStringLiteral("condomini"),
    {163, 164, 166}, QStringLiteral("ACO"), QStringLiteral("condominio"), true, &Condominiums::fields,
    &Condominiums::load, &Condominiums::save};

}  // namespace

frmCONDOMINI::frmCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : OwnerRecordWindow(db, condominiumKind, insert, code, parent)
{
}
