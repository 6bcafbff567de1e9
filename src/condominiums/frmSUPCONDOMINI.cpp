/*
 * Sets the shared owner record window up for supercondominiums: one constant gives the texts, the
 * "ASU" prefix and the load and save functions, and the constructor passes it to
 * OwnerRecordWindow, which does the rest.
 */
#include "frmSUPCONDOMINI.h"

#include "supercondominiums.h"

namespace {

const OwnerRecordWindow::Kind supercondominiumKind{
    QStringLiteral("frmSUPCONDOMINI"), QStringLiteral("Supercondominii"), QStringLiteral("Supcondomini"),
    QStringLiteral("supercondomini"), {189, 190, 191}, QStringLiteral("ASU"), QStringLiteral("supercondominio"), false,
    &Supercondominiums::fields, &Supercondominiums::load, &Supercondominiums::save};

}  // namespace

frmSUPCONDOMINI::frmSUPCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : OwnerRecordWindow(db, supercondominiumKind, insert, code, parent)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
