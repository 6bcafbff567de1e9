/*
 * Checks which causal counts as a supercondominium's own: one marked C in its year with no
 * condominium code, the lowest code winning.
 */
#include "closing_final/causal.h"

#include "support/apptest.h"

namespace {

class CausalTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard().year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31");
    }
};

}  // namespace

TEST_F(CausalTest, ASupercondominiumsOwnCausalHasNoCondominium)
{
    const AdjustmentCausal::Owner super{"01", "", "0004", true};
    // A member's causal is not the supercondominium's; one without condominium code, empty or unset, is.
    estate().causeRow("000003", "0004", "998", 0, "2027-01-31", "C", {{"ACA_CODCON", "001"}});
    EXPECT_FALSE(AdjustmentCausal::ofYear(db(), super));
    // An unset code is stored as Null, which SQL does not treat as equal to an empty string, so
    // the lookup has to accept both forms.
    estate().causeRow("000020", "0004", "998", 0, "2027-01-31", "C", {{"ACA_CODCON", QVariant()}});
    ASSERT_TRUE(AdjustmentCausal::ofYear(db(), super));
    EXPECT_EQ(AdjustmentCausal::ofYear(db(), super)->code, "000020");
    // The lowest code counts.
    estate().causeRow("000011", "0004", "998", 0, {}, "C", {{"ACA_CODCON", ""}});
    // 000011 replaces 000020 even without a due date.
    EXPECT_EQ(AdjustmentCausal::ofYear(db(), super)->code, "000011");
    EXPECT_FALSE(AdjustmentCausal::ofYear(db(), super)->due.isValid());
}
