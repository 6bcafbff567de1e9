#include "frmMOVSTAC.h"

#include <QCheckBox>

namespace {

FrameSpec cashSpec()
{
    return PlainPrintWindow::plainSpec(QStringLiteral("frmMOVSTAC"), QStringLiteral("Stampa cassa contanti"),
                                       PrintKind::Cash, QStringLiteral("di cassa contanti"),
                                       QStringLiteral("Esci dalla maschera stampa cassa contanti"));
}

}  // namespace

frmMOVSTAC::frmMOVSTAC(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, cashSpec(), parent)
{
    fill(0, condominiums());
    fill(1, supercondominiums());
    totals_->setEnabled(false);
}
