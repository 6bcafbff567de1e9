/*
 * Checks that registerBudgetChartWindows gives each listed window name its opening rule: exclusive
 * for the two grid windows, modal for the other four.
 */
#include "chart_budget/registration.h"

#include "shell/windows.h"

#include <gtest/gtest.h>

TEST(BudgetChartRegistration, RegistersEachWindowWithItsOpeningRule)
{
    registerBudgetChartWindows();
    EXPECT_EQ(windowRule("frmPRCOGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmPRSOGRID"), OpenRule::Exclusive);
    for (const char *name : {"frmPRGAUTOC", "frmPRGAUTOS", "frmPRCOPCS", "frmSTPCP"})
        EXPECT_EQ(windowRule(name), OpenRule::Modal) << name;
}
