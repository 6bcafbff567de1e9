/*
 * Registers the unit windows, reads back the open rule stored under each of four names, then
 * unregisters those names so that they do not outlive the test.
 */
#include "units/registration.h"

#include "shell/windows.h"

#include <gtest/gtest.h>

TEST(UnitRegistration, WindowsOpenByTheirRules)
{
    registerUnitWindows();
    EXPECT_EQ(windowRule("frmINTS"), OpenRule::Modal);
    EXPECT_EQ(windowRule("frmINTA"), OpenRule::Modal);
    EXPECT_EQ(windowRule("frmPROINTGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmSPOINTGRID"), OpenRule::Exclusive);
    for (const char *name : {"frmINTS", "frmINTA", "frmPROINTGRID", "frmSPOINTGRID"})
        unregisterWindow(name);
}
