/*
 * Checks that registering the registry windows makes frmPROGRID a tolerated window.
 */
#include "registry/registration.h"

#include "shell/windows.h"

#include <gtest/gtest.h>

TEST(RegistryRegistration, OwnersListOpensAsAToleratedChildWindow)
{
    registerRegistryWindows();
    EXPECT_EQ(windowRule("frmPROGRID"), OpenRule::Tolerated);
}
