// The equipment's VIP attribute bonuses as the buff bar reports them: one
// per attribute type, a later report replacing it and 0 removing it,
// every other type refused with a line, and all emptied by the reset; the
// panel's stat calculators take the extras among them.
#include <gtest/gtest.h>

#include "equip_fixture.h"

namespace client::dialogs::test {
namespace {

constexpr uint8_t kAttributeTypes[] = {25, 26, 28, 29, 30, 31, 32, 33, 34, 35};

TEST_F(EquipTest, EachAttributeTypeKeepsItsBonusAndOtherTypesAreRefused) {
  CDlgEquip& dialog = equip();
  for (const uint8_t type : kAttributeTypes)
    EXPECT_TRUE(dialog.updateVipAttribute(type, 100u + type)) << int{type};
  for (const uint8_t type : kAttributeTypes) EXPECT_EQ(dialog.vipAttribute(type), 100u + type);
  // The panel's calculators take the extras, types 26 to 35.
  EXPECT_EQ(dialog.userStats().extra(25), 0);
  EXPECT_EQ(dialog.userStats().extra(26), 126);
  EXPECT_EQ(dialog.userStats().extra(35), 135);
  for (const uint8_t type : {0, 2, 24, 27, 36, 255}) {
    EXPECT_FALSE(dialog.updateVipAttribute(type, 9)) << int{type};
    EXPECT_EQ(dialog.vipAttribute(type), 0u) << int{type};
  }
  EXPECT_EQ(logLines("[CDlgEquip::updateVipAttribute] VIP type "), 6);
}

TEST_F(EquipTest, ALaterReportReplacesABonusZeroRemovesItAndTheResetEmptiesAll) {
  CDlgEquip& dialog = equip();
  dialog.updateVipAttribute(28, 12);
  dialog.updateVipAttribute(33, 500);
  dialog.updateVipAttribute(28, 20);
  EXPECT_EQ(dialog.vipAttribute(28), 20u);
  dialog.updateVipAttribute(28, 0);
  EXPECT_EQ(dialog.vipAttribute(28), 0u);
  EXPECT_EQ(dialog.userStats().extra(28), 0) << "the panel's extra goes with it";
  EXPECT_EQ(dialog.vipAttribute(33), 500u) << "the other type keeps its bonus";
  dialog.reset();
  for (const uint8_t type : kAttributeTypes) EXPECT_EQ(dialog.vipAttribute(type), 0u) << int{type};
}

}  // namespace
}  // namespace client::dialogs::test
