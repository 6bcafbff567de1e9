#include "support/apptest.h"

// The shared estate follows the schema's conventions, which every folder's tests rely on.
class EstateTest : public AppTest {};

TEST_F(EstateTest, StandardEstateFollowsTheConventions)
{
    estate().standard().cause(QStringLiteral("000001"), QStringLiteral("0001"), QStringLiteral("001"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANINTER")), 5);
    // units and their rows carry the condominium's supercondominium
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT AIN_CODSUP FROM ANINTER")), QStringList{QStringLiteral("01")});
    EXPECT_EQ(rows(QStringLiteral("SELECT APR_CODINT, APR_CODSCA, APR_CODSUP, APR_CODPER FROM ANPROP"
                                  " WHERE APR_CODINT = '0004'")),
              QStringList{QStringLiteral("0004|002|01|00004")});
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = '0001'")).toDouble(), 1000);
    // codes without value are '', never Null
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANTBMILL WHERE ATB_CODSUP = ''")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ACN_CODCON, ACN_CODSUP, ACN_CONTO, ACN_SOTTO FROM ANCONS")),
              QStringList{QStringLiteral("001|01|ZZ|001")});
}
