// The equipment's other server messages: 311 into a record, 299 for
// another player, 344 repairs, 406, 495 and 637, each refusing a record
// index of 28 or more without writing; and their way from the message
// table.
#include <gtest/gtest.h>

#include "client/characters/client_char_player.h"
#include "client/game/handlers/message_handlers.h"
#include "equip_actions_fixture.h"

namespace client::dialogs::test {
namespace {

// Runs the handlers directly on encoded messages, with the worn and carried items of the base
// fixture. The member pointer type lets one table of cases cover handlers of the same signature.
class EquipMessagesTest : public EquipActionsTest {
 protected:
  using Handler = int32_t (CDlgEquip::*)(const uint8_t*, uint32_t);
  int32_t deliver(Handler handler, const Bytes& message) {
    return (equip().*handler)(message.data(), static_cast<uint32_t>(message.size()));
  }
  static Bytes equipGet(uint32_t id, uint8_t index) {
    cvgame::msg::EquipGet get;
    // The message has no index of its own here: the record index travels inside the compact
    // record.
    get.record = CompactOf(record(id, index, 50));
    return Encoded(get);
  }
  static Bytes equipShow(const cvgame::msg::Mpid& player, uint8_t position, uint32_t id) {
    cvgame::msg::EquipShow show;
    show.player = player;
    show.position = position;
    // An id of 0 leaves the record out, which is the form that empties the position.
    if (id != 0) show.record = CompactOf(record(id, position, 50));
    return Encoded(show);
  }
  client::characters::CClientCharPlayer* other() { return game_->LookupPlayer(kOtherId); }
};

TEST_F(EquipMessagesTest, AnItemGotFillsItsRecord) {
  EXPECT_EQ(deliver(&CDlgEquip::OnA2CItemGet, equipGet(kRing, 10)), 0);
  EXPECT_EQ(wornId(10), kRing);
  EXPECT_EQ(takeEquipEvents(), std::vector<std::string>{"38 2008 10"});
  // An occupied record is replaced, with a line.
  EXPECT_EQ(deliver(&CDlgEquip::OnA2CItemGet, equipGet(kHelm, 10)), 0);
  // The newcomer wins although the record was occupied. The answer is still 0, and the log line is
  // the only sign of the replacement.
  EXPECT_EQ(wornId(10), kHelm);
  EXPECT_EQ(logLines("[CDlgEquip::OnA2CItemGet]10格已经有装备了。"), 1);
}

TEST_F(EquipMessagesTest, AnotherPlayersEquipmentIsShown) {
  // The lookup can give null, and the lines below follow the pointer unchecked, so a missing
  // player has to end the test here.
  ASSERT_NE(other(), nullptr);
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipShow, equipShow(kOtherMpid, 3, kHelm)), 0);
  EXPECT_EQ(uint32_t{other()->getEquipArray()[3].nID}, kHelm);
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipShow, equipShow(kOtherMpid, 3, 0)), 0);
  EXPECT_EQ(uint32_t{other()->getEquipArray()[3].nID}, 0u);
  // The user's own and an unknown player's change nothing.
  const std::string before = equipSnapshot();
  // The user's own message is ignored with 0, while a player that cannot be found is answered with
  // -1. Both must leave the user's records alone.
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipShow, equipShow(kUserMpid, 3, kHelm)), 0);
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipShow, equipShow({{5, 5}}, 3, kHelm)), -1);
  EXPECT_EQ(equipSnapshot(), before);
  // A record that does not read.
  Bytes broken = equipShow(kOtherMpid, 3, kHelm);
  broken.resize(broken.size() - 2);
  // The id, the player and the position take 11 bytes, so bytes 11 and 12 hold the record's length
  // and the record starts at 13. The length is made to match the cut message, so that reading the
  // record fails and not the check of the length.
  broken[11] = static_cast<uint8_t>(broken.size() - 13);
  broken[12] = 0;
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipShow, broken), -1);
  EXPECT_EQ(logLines("[CDlgEquip::onA2CEquipShow]: item read size == 0!"), 1);
}

TEST_F(EquipMessagesTest, ARepairSetsTheEnduranceOfTheUsersOrAnothersRecord) {
  wear(kHelm, 0);
  // Starts from 0, so the 80 below can come only from the message.
  equip().getEquipItem(0)->wCountOrEndure = 0;
  cvgame::msg::EquipFix fix{.index = 0, .endurance = 80, .maximum = 90, .player = kUserMpid};
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipFix, Encoded(fix)), 0);
  EXPECT_EQ(int{equip().getEquipItem(0)->wCountOrEndure}, 80);
  EXPECT_EQ(int{equip().getEquipItem(0)->wCurrEndureMax}, 90);
  fix.player = kOtherMpid;
  fix.index = 5;
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipFix, Encoded(fix)), 0);
  EXPECT_EQ(int{other()->getEquipArray()[5].wCountOrEndure}, 80);
  // The same index in the user's own records stays 0: the player in the message decides whose
  // record is written.
  EXPECT_EQ(int{equip().getEquipItem(5)->wCountOrEndure}, 0);
}

TEST_F(EquipMessagesTest, APrivityGoesIntoTheRecordsFirstWord) {
  wear(kHelm, 20);
  // 20 is a record index over both sets (set 1, position 6), so a record of the hidden set is
  // reached too. 0x1234 is stored low byte first, as 0x34 and then 0x12.
  cvgame::msg::PrivityChange change{.index = 20, .privity = 0x1234};
  EXPECT_EQ(deliver(&CDlgEquip::onA2CPrivityChange, Encoded(change)), 0);
  EXPECT_EQ(equip().getEquipItem(20)->use[0], 0x34);
  EXPECT_EQ(equip().getEquipItem(20)->use[1], 0x12);
}

TEST_F(EquipMessagesTest, AnAbandonClearsOnlyTheSameItem) {
  wear(kRing, 10);
  const std::string before = equipSnapshot();
  // The index points at the ring but the message names a helm. The mismatch is ignored with 0, so
  // a late message cannot remove an item that has since taken the place.
  cvgame::msg::EquipAbandon abandon{.index = 10, .itemId = kHelm};
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipAbandon, Encoded(abandon)), 0);
  // Unlike the handlers in the table of refusals below, this one answers an index past the records
  // with 0 and not with -1.
  abandon.index = 40;
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipAbandon, Encoded(abandon)), 0);
  EXPECT_EQ(equipSnapshot(), before);
  abandon = {.index = 10, .itemId = kRing};
  // The answer is 1 when a record was really cleared, against 0 for the two ignored messages.
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEquipAbandon, Encoded(abandon)), 1);
  EXPECT_EQ(wornId(10), 0u);
}

TEST_F(EquipMessagesTest, AnEnchantmentIsOnlyChecked) {
  // A potion is no equipment, so the check writes its line, yet the message is still answered with
  // 0.
  wear(kPotion, 4);
  const std::string before = equipSnapshot();
  EXPECT_EQ(deliver(&CDlgEquip::onA2CEnchantOK, Encoded(cvgame::msg::EnchantEquipOk{.index = 4})),
            0);
  EXPECT_EQ(logLines("[CDlgEquip::onA2CEnchantOK] 付魔的物品不是装备"), 1);
  EXPECT_EQ(equipSnapshot(), before);
}

TEST_F(EquipMessagesTest, ARecordIndexOf28OrMoreIsRefused) {
  struct Case {
    const char* name;
    Handler handler;
    Bytes message;
    const char* line;
  };
  // 28 is the smallest index that must be refused and would be the first write past the records;
  // 406 is tried with 200 instead.
  const Case cases[] = {
      {"311", &CDlgEquip::OnA2CItemGet, equipGet(kHelm, 28),
       "[CDlgEquip::OnA2CItemGet] record index 28 is no record"},
      {"299", &CDlgEquip::onA2CEquipShow, equipShow(kOtherMpid, 28, kHelm),
       "[CDlgEquip::onA2CEquipShow] record index 28 is no record"},
      {"344", &CDlgEquip::onA2CEquipFix,
       Encoded(
           cvgame::msg::EquipFix{.index = 28, .endurance = 1, .maximum = 1, .player = kUserMpid}),
       "[CDlgEquip::onA2CEquipFix] record index 28 is no record"},
      {"406", &CDlgEquip::onA2CEnchantOK, Encoded(cvgame::msg::EnchantEquipOk{.index = 200}),
       "[CDlgEquip::onA2CEnchantOK] 付魔的位置越界"},
      {"495", &CDlgEquip::onA2CPrivityChange,
       Encoded(cvgame::msg::PrivityChange{.index = 28, .privity = 7}),
       "[CDlgEquip::onA2CPrivityChange] record index 28 is no record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the single error line counted below belongs to this handler.
    log_.clear();
    const std::string before = equipSnapshot();
    EXPECT_EQ(deliver(c.handler, c.message), -1);
    EXPECT_EQ(equipSnapshot(), before);
    EXPECT_EQ(errorLines(c.line), 1u);
  }
  // The 299 case is addressed to the other player, so that player's records are checked as well as
  // the user's.
  for (int position = 0; position < 28; ++position)
    EXPECT_EQ(uint32_t{other()->getEquipArray()[position].nID}, 0u);
  EXPECT_TRUE(takeEquipEvents().empty());
}

TEST_F(EquipMessagesTest, TheMessagesComeFromTheTable) {
  const Bytes get = equipGet(kRing, 10);
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(311);
  // Stands before the listener and the link are set up, because a failing ASSERT leaves the test
  // at once and would skip undoing them.
  ASSERT_NE(row, nullptr);
  // The listener answers false for every message, and the row must then still reach the
  // equipment's handler.
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  LinkEquipMessages(true);
  EXPECT_TRUE(
      cvgame::handlers::processRow(*row, nullptr, get.data(), static_cast<uint32_t>(get.size())));
  EXPECT_EQ(wornId(10), kRing);
  // The link and the listener are both taken back, so that later tests do not run with them.
  LinkEquipMessages(false);
  cvgame::handlers::setScriptListeners(nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
