/*
 * Adds the option of moving utility supplies to the shared generation window, and passes the
 * completed request to FinalChart::generate, whose message is returned.
 */
#include "frmCOGAUTO.h"

#include "finalchart.h"

#include "platform/waitcursor.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

FinalGenerationWindow::FinalGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent)
    : ChartGenerationWindow(db, Chart::Final, supercondominium, Years::ownerLists(), parent)
{
    target_->setObjectName(QStringLiteral("Frame1"));
    source_->setObjectName(QStringLiteral("Frame2"));
    agg_ = new QCheckBox(QStringLiteral("Aggiornamento utenze"), source_);
    agg_->setObjectName(QStringLiteral("CheckAgg"));
    sourceGrid_->addWidget(agg_, 3, 1);
    // Comes after the check box is created, because chosen() uses agg_.
    start();
}

void FinalGenerationWindow::chosen(int index, int entry)
{
    // Only a final-accounts source has utility supplies to move.
    if (index == 3) {
        // Entry 0 also removes the tick, since generate() reads the box even when it is disabled.
        if (entry == 0)
            agg_->setChecked(false);
        agg_->setEnabled(entry == 1);
    }
}

std::optional<QString> FinalGenerationWindow::generate()
{
    FinalChart::GenerationRequest r;
    // Copies the shared part of the request; moveSupplies is the one field added here.
    static_cast<ChartGeneration &>(r) = generation();
    r.moveSupplies = agg_->isChecked();
    platform::WaitCursor wait;
    return FinalChart::generate(db_, r).message;
}
