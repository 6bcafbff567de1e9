/*
 * Sets up the print of withholdings to pay as a plain print window: it supplies the captions and
 * the print kind, then starts with both owner lists filled and the dates preset.
 */
#include "frmMOVSTAR.h"

#include "platform/clock.h"
#include "shell/funzioni.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

FrameShape withholdingsShape()
{
    return PlainPrintWindow::plainShape(QStringLiteral("frmMOVSTAR"), QStringLiteral("Stampa ritenute da pagare"),
                                       PrintKind::Withholdings, QStringLiteral("delle ritenute da pagare"),
                                       QStringLiteral("Esci dalla maschera stampa ritenute da pagare"));
}

}  // namespace

frmMOVSTAR::frmMOVSTAR(platform::Database &db, QWidget *parent) : PlainPrintWindow(db, withholdingsShape(), parent)
{
    fill(0, condominiums());
    fill(1, supercondominiums());
    // No grouping box is ticked yet, and "Solo saldi" is available only with one.
    totals_->setEnabled(false);
    // Both dates on the 16th of this month: the day the withholdings fall due.
    const QString sixteenth = Sedici(DataTesto(platform::today()));
    for (QLineEdit *field : dates_)
        field->setText(sixteenth);
}
