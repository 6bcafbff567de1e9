#include "frmMOVSTAC.h"

#include <QCheckBox>

namespace {

FrameSpec cashSpec()
{
    FrameSpec s = PlainPrintWindow::plainSpec(QStringLiteral("frmMOVSTAC"), QStringLiteral("Stampa cassa contanti"),
                                              PrintKind::Cash, QStringLiteral("di cassa contanti"));
    s.exitTip = QStringLiteral("Esci dalla maschera stampa cassa contanti");
    return s;
}

}  // namespace

frmMOVSTAC::frmMOVSTAC(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, cashSpec(), parent)
{
    fill(0, condominiums());
    fill(1, supercondominiums());
    totals_->setEnabled(false);
}
