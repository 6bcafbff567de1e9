/*
 * Checks the opening rule that registration gives to each of three windows, then unregisters them
 * so that later tests do not find them.
 */
#include "millesimal/registration.h"

#include "shell/windows.h"

#include <gtest/gtest.h>

TEST(MillesimalRegistration, WindowsOpenByTheirRules)
{
    registerMillesimalWindows();
    EXPECT_EQ(windowRule("frmTBMILLGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmMILLGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmTBMILLDER"), OpenRule::Modal);
    for (const char *name : {"frmTBMILLGRID", "frmMILLGRID", "frmTBMILLDER"})
        unregisterWindow(QLatin1String(name));
}
