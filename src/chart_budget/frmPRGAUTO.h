#pragma once

#include "budgetchart.h"

#include "charts/chartgeneration.h"

class QLineEdit;
class QRadioButton;

// Generates a year's budget chart from the budget or final-accounts chart of another year, for a
// condominium (frmPRGAUTOC) or a supercondominium (frmPRGAUTOS); the amounts can be copied too, raised
// by a percentage and rounded.
class BudgetGenerationWindow : public ChartGenerationWindow {
    Q_OBJECT

public:
    BudgetGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent = nullptr);

    QString I_codges;

protected:
    void chosen(int index, int entry) override;
    bool entryNeeded(int index) const override { return index != 5; }
    std::optional<QString> generate() override;

private:
    void amountsEnabled(bool on);

    QRadioButton *si_;
    QRadioButton *no_;
    QLineEdit *percent_;
    QLineEdit *step_;
};
