#include "support/testdb.h"

#include <gtest/gtest.h>

TEST(Schema, NewDatabaseOpens)
{
    TestDb t;
    EXPECT_TRUE(t->isOpen());
}
