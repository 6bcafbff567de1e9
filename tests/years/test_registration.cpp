/*
 * Registers the year windows and checks that these four names open under the Exclusive rule,
 * unregistering each one after its check.
 */
#include "years/registration.h"

#include "shell/windows.h"

#include <gtest/gtest.h>

TEST(YearRegistration, WindowsOpenAsExclusiveChildren)
{
    registerYearWindows();
    for (const char *name : {"frmGESTGRID", "frmCAUSGRID", "frmCAUSGRIDT", "frmTIPMOVGRID"}) {
        EXPECT_EQ(windowRule(QString::fromLatin1(name)), OpenRule::Exclusive) << name;
        unregisterWindow(QString::fromLatin1(name));
    }
}
