/*
 * Checks that registration makes the two grid windows Exclusive and the other two Modal, then
 * unregisters all four names so that they do not outlast the test.
 */
#include "condofixture.h"

#include "condominiums/registration.h"

#include "shell/windows.h"

TEST_F(CondoTest, WindowsAreRegisteredWithTheirOpeningRules)
{
    registerCondominiumWindows();
    EXPECT_EQ(windowRule("frmCONGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmSUPGRID"), OpenRule::Exclusive);
    EXPECT_EQ(windowRule("frmTIPCON"), OpenRule::Modal);
    EXPECT_EQ(windowRule("frmTIPSUP"), OpenRule::Modal);
    for (const char *name : {"frmCONGRID", "frmSUPGRID", "frmTIPCON", "frmTIPSUP"})
        unregisterWindow(QLatin1String(name));
}
