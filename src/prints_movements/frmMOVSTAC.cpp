/*
 * Sets up the cash print as a PlainPrintWindow with its own texts and print kind; the behaviour
 * comes from the base class.
 */
#include "frmMOVSTAC.h"

#include <QCheckBox>

namespace {

FrameShape cashShape()
{
    return PlainPrintWindow::plainShape(QStringLiteral("frmMOVSTAC"), QStringLiteral("Stampa cassa contanti"),
                                       PrintKind::Cash, QStringLiteral("di cassa contanti"),
                                       QStringLiteral("Esci dalla maschera stampa cassa contanti"));
}

}  // namespace

// With no account list to wait for, both owner lists are filled at once; totals_ starts disabled.
frmMOVSTAC::frmMOVSTAC(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, cashShape(), parent)
{
    fill(0, condominiums());
    fill(1, supercondominiums());
    totals_->setEnabled(false);
}
