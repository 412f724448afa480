// The equipment's messages from the game's message table: the list (303)
// reaches the dialog once linked; its messages without a handler (the
// data pages) are logged once per id; unlinked, the table's own line is
// back.
#include <gtest/gtest.h>

#include "client/game/handlers/message_handlers.h"
#include "equip_fixture.h"

namespace client::dialogs::test {
namespace {

class EquipMessageLinkTest : public EquipTest {
 public:
  void SetUp() override {
    EquipTest::SetUp();
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  }
  void TearDown() override {
    LinkEquipMessages(false);
    cvgame::handlers::setScriptListeners(nullptr);
    EquipTest::TearDown();
  }
  static bool process(uint16_t id, const Bytes& message) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  }
};

TEST_F(EquipMessageLinkTest, TheListReachesTheDialogOnceLinked) {
  const Bytes list = EquipList({Compact(900, 6)});
  LinkEquipMessages(true);
  EXPECT_TRUE(process(303, list));
  EXPECT_EQ(uint32_t{equip().getEquipItem(6)->nID}, 900u);

  // Every row of the dialog reaches it: the extended data's refresh too.
  const Bytes refresh = {0x54, 0x02, 1};  // 596
  EXPECT_TRUE(process(596, refresh));
  EXPECT_EQ(logLines("has no handler yet"), 0);

  LinkEquipMessages(false);
  equip().reset();
  EXPECT_FALSE(process(303, list));
  EXPECT_EQ(uint32_t{equip().getEquipItem(6)->nID}, 0u);
}

TEST_F(EquipMessageLinkTest, TheDialogsPointResetsTheDialog) {
  CDlgEquip& dialog = equip();
  dialog.getUserProperty()->dwGold = 50;
  dialog.getEquipItem(2)->nID = 7;
  int64_t answer = -1;
  EXPECT_TRUE(EquipDialogCall("reset", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(int{dialog.getUserProperty()->dwGold}, 0);
  EXPECT_EQ(uint32_t{dialog.getEquipItem(2)->nID}, 0u);
  EXPECT_FALSE(EquipDialogCall("dance", 0, answer));
}

}  // namespace
}  // namespace client::dialogs::test
