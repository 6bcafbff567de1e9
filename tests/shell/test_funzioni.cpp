#include "shell/funzioni.h"

#include <gtest/gtest.h>

TEST(Funzioni, ApiciDoublesQuotes)
{
    EXPECT_EQ(Apici(QStringLiteral("l'amico")), QStringLiteral("l''amico"));
    EXPECT_EQ(Apici(QString()), QString());
}
