#pragma once

#include "charts/chartgeneration.h"

class QCheckBox;

// Generates a year's final-accounts chart from the budget or final-accounts chart of another year,
// for a condominium (frmCOGAUTOC) or a supercondominium (frmCOGAUTOS), and can move the utility
// supplies of the source year to the new one.
class FinalGenerationWindow : public ChartGenerationWindow {
    Q_OBJECT

public:
    FinalGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent = nullptr);

    QCheckBox *checkAgg() const { return agg_; }

protected:
    void chosen(int index, int entry) override;
    std::optional<QString> generate() override;

private:
    QCheckBox *agg_;
};
