#include "frmCOGAUTO.h"

#include "finalchart.h"

#include "platform/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

namespace {

const ChartGenerationWindow::Kind finalKind{QStringLiteral("frmCOGAUTO"), QStringLiteral("consuntivo"),
                                            QStringLiteral("Cogauto"), 5,
                                            QStringLiteral("Selezionare preventivo o consuntivo (copiatura struttura)!")};

}  // namespace

FinalGenerationWindow::FinalGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent)
    : ChartGenerationWindow(db, finalKind, supercondominium, parent)
{
    target_->setObjectName(QStringLiteral("Frame1"));
    source_->setObjectName(QStringLiteral("Frame2"));
    agg_ = new QCheckBox(QStringLiteral("Aggiornamento utenze"), source_);
    agg_->setObjectName(QStringLiteral("CheckAgg"));
    sourceGrid_->addWidget(agg_, 3, 1);
    start();
}

void FinalGenerationWindow::chosen(int index, int entry)
{
    // Only a final-accounts source has utility supplies to move.
    if (index == 3) {
        if (entry == 0)
            agg_->setChecked(false);
        agg_->setEnabled(entry == 1);
    }
}

void FinalGenerationWindow::focusEntered(QObject *watched)
{
    // A condominium's year lists stay as they are filled.
    if (!super_)
        return;
    if (watched == combos_[0])
        combos_[2]->clear();
    else if (watched == combos_[1])
        combos_[4]->clear();
}

std::optional<QString> FinalGenerationWindow::generate()
{
    FinalChart::GenerationRequest r;
    r.supercondominium = super_;
    r.targetOwner = super_ ? A_codsup : A_codcon;
    r.targetSup = S_codsup;
    r.targetYear = A_codges;
    r.sourceOwner = super_ ? P_codsup : P_codcon;
    r.fromFinal = combos_[3]->currentIndex() == 1;
    r.sourceYear = P_codges;
    r.moveSupplies = agg_->isChecked();
    platform::WaitCursor wait;
    return FinalChart::generate(db_, r).message;
}
