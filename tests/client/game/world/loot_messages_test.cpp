// The loot messages on the headless game object: the entries a loot right
// and a bag's information keep by (bag, serial number) for every length
// the bytes may have, entries whose items run past their 90 bytes, the
// repeated serial number, the two bag offsets, the empty flag, the bag's
// release and opening a corpse's loot list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "loot_fixture.h"

namespace cvgame::world::test {
namespace {

using cvgame::msg::Bytes;

cvgame::msg::Mpid lootWire(const bxMPID& id) { return cvgame::msg::Mpid{{id.key, id.index}}; }

class LootMessagesTest : public LootGameTest {};

Bytes lootRightBytes(const bxMPID& corpse, const bxMPID& bag, const Bytes& entries) {
  cvgame::msg::LootRight right;
  right.lootMode = 0;
  right.corpse = lootWire(corpse);
  right.right = 1;
  right.bag = lootWire(bag);
  right.entries = entries;
  Bytes bytes;
  cvgame::msg::encode(right, bytes);
  return bytes;
}

Bytes lootsInfoBytes(const bxMPID& bag, const Bytes& entries) {
  cvgame::msg::LootsInfo info;
  info.bag = lootWire(bag);
  info.entries = entries;
  Bytes bytes;
  cvgame::msg::encode(info, bytes);
  return bytes;
}

// (message, length) -> entries: both messages with two entries, whole,
// with a byte more, a byte short of the second entry, without entries and
// short of their heads. A length short of 21 + 90 c is refused whole.
TEST_F(LootMessagesTest, EntriesAreKeptOnlyWhenTheMessageHoldsTheirCount) {
  const bxMPID corpseId{90, 6}, bagId{500, 9};
  corpse(90);
  const Bytes two = entries({entry(7001, 1), entry(7002, 2)});
  struct Case {
    const char* name;
    bool info;
    int cut;  // bytes taken off (negative: added)
    int result;
    size_t kept;
  } cases[] = {
      {"1132 whole", false, 0, 0, 2},
      {"1132 a byte more", false, -1, 0, 2},
      {"1132 a byte short", false, 1, -1, 0},
      {"1132 an entry short", false, 90, -1, 0},
      {"1132 its head only", false, 180, -1, 0},
      {"1132 short of its head", false, 181, -1, 0},
      {"1134 whole", true, 0, 0, 2},
      {"1134 a byte more", true, -1, 0, 2},
      {"1134 a byte short", true, 1, -1, 0},
      {"1134 short of its head", true, 181, -1, 0},
  };
  for (const Case& c : cases) {
    game_->m_mapItemBySN.clear();
    Bytes bytes = c.info ? lootsInfoBytes(bagId, two) : lootRightBytes(corpseId, bagId, two);
    if (c.cut < 0)
      bytes.push_back(0xEE);
    else
      bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
    // An exact copy, so that a read past the length is caught.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    EXPECT_EQ(handleBytes(exact), c.result) << c.name;
    const auto* kept = bag(bagId);
    EXPECT_EQ(kept != nullptr ? kept->size() : 0u, c.kept) << c.name;
  }
  // The entries as recorded: the head's words and the item.
  ASSERT_EQ(handleBytes(lootRightBytes(corpseId, bagId, two)), 0);
  const zephrin::LootInfo& first = bag(bagId)->at(1);
  EXPECT_EQ(uint32_t{first._ID}, 7001u);
  EXPECT_EQ(uint32_t{first._Count}, 2u);
  EXPECT_EQ(first.cPriority, 4);
  EXPECT_EQ(uint32_t{first.nPriorityValue}, 77u);
  EXPECT_EQ(uint32_t{first._Item.nID}, 7001u);
  EXPECT_EQ(uint16_t{first._Item.wCountOrEndure}, 5);
  EXPECT_EQ(uint32_t{bag(bagId)->at(2)._Item.nID}, 7002u);
}

// An entry whose item length is more than the 74 bytes it has is skipped
// with an Info line; the entries around it are kept. 1128 shares the rule.
TEST_F(LootMessagesTest, AnEntryWhoseItemRunsPastItsBytesIsSkipped) {
  const bxMPID bagId{500, 9};
  corpse(90);
  Bytes overlong = entry(7002, 2);
  const uint16_t length = 75;
  std::memcpy(overlong.data() + cvgame::msg::kLootLengthAt, &length, 2);
  Bytes fits = entry(7003, 3);
  const uint16_t room = 74;
  std::memcpy(fits.data() + cvgame::msg::kLootLengthAt, &room, 2);
  ASSERT_EQ(
      handleBytes(lootRightBytes(bxMPID{90, 6}, bagId, entries({entry(7001, 1), overlong, fits}))),
      0);
  ASSERT_NE(bag(bagId), nullptr);
  EXPECT_EQ(bag(bagId)->size(), 2u);
  EXPECT_EQ(bag(bagId)->count(2), 0u);
  EXPECT_EQ(uint32_t{bag(bagId)->at(3)._ID}, 7003u);
  EXPECT_EQ(logged("[CGame::OnA2CLootRight] loot entry 2: item length 75 is more than 74, "
                   "skipped\r\n"),
            1u);
  log_.clear();
  ASSERT_EQ(handleBytes(lootsInfoBytes(bxMPID{600, 9}, entries({overlong}))), 0);
  EXPECT_TRUE(bag(bxMPID{600, 9}) == nullptr || bag(bxMPID{600, 9})->empty());
  EXPECT_EQ(loggedStartingWith("[CGame::OnA2CLootsInfo] loot entry 2: item length 75"), 1u);
}

// A later entry of the same bag and serial number replaces the earlier
// one, within one message and across messages.
TEST_F(LootMessagesTest, ARepeatedSerialNumberReplacesItsEntry) {
  const bxMPID bagId{500, 9};
  corpse(90);
  ASSERT_EQ(
      handleBytes(lootRightBytes(bxMPID{90, 6}, bagId, entries({entry(7001, 4), entry(7002, 4)}))),
      0);
  ASSERT_EQ(bag(bagId)->size(), 1u);
  EXPECT_EQ(uint32_t{bag(bagId)->at(4)._ID}, 7002u);
  ASSERT_EQ(handleBytes(lootsInfoBytes(bagId, entries({entry(7003, 4)}))), 0);
  ASSERT_EQ(bag(bagId)->size(), 1u);
  EXPECT_EQ(uint32_t{bag(bagId)->at(4)._Item.nID}, 7003u);
}

// A loot right for a corpse not in view keeps nothing; one for a corpse in
// view hands it the right and logs a count of ten or more.
TEST_F(LootMessagesTest, TheLootRightNeedsItsCorpse) {
  const bxMPID bagId{500, 9};
  Bytes ten;
  for (uint8_t n = 0; n < 10; ++n) {
    const Bytes one = entry(7000u + n, n);
    ten.insert(ten.end(), one.begin(), one.end());
  }
  EXPECT_EQ(handleBytes(lootRightBytes(bxMPID{90, 6}, bagId, ten)), 0);
  EXPECT_EQ(bag(bagId), nullptr);
  auto* body = corpse(90);
  body->bLootsEmpty = 1;
  ASSERT_EQ(handleBytes(lootRightBytes(bxMPID{90, 6}, bagId, ten)), 0);
  EXPECT_EQ(body->bHaveRight, 1);
  EXPECT_EQ(body->bLootsEmpty, 0) << "the loot mode 0 is the empty flag's";
  EXPECT_EQ(bag(bagId)->size(), 10u);
  EXPECT_EQ(logged("[CGame::OnA2CLootRight] 10 loot entries\r\n"), 1u);
}

// The same bytes file their entries under the key at byte 12 (1132) and
// at byte 11 (1134).
TEST_F(LootMessagesTest, LootRightAndLootsInfoReadTheirBagsAtDifferentBytes) {
  corpse(0x04030201);
  Bytes bytes = lootRightBytes(bxMPID{0x04030201, 6}, bxMPID{0x0C0B0A09, 0x100F0E0D},
                               entries({entry(7001, 1)}));
  ASSERT_EQ(handleBytes(bytes), 0);
  // 1134 reads its bag from the right's byte on.
  bytes[0] = 1134 & 0xFF;
  bytes[1] = 1134 >> 8;
  ASSERT_EQ(handleBytes(bytes), 0);
  const bxMPID rightBag{0x0C0B0A09, 0x100F0E0D};
  uint32_t key = 0, index = 0;
  std::memcpy(&key, bytes.data() + 11, 4);
  std::memcpy(&index, bytes.data() + 15, 4);
  const bxMPID infoBag{key, index};
  ASSERT_NE(rightBag, infoBag);
  ASSERT_NE(bag(rightBag), nullptr);
  ASSERT_NE(bag(infoBag), nullptr);
  EXPECT_EQ(uint32_t{bag(infoBag)->at(1)._ID}, 7001u);
}

// A null message is refused by the three loot handlers; the empty flag
// and the release need their exact lengths.
TEST_F(LootMessagesTest, NullMessagesAndWrongLengthsAreRefused) {
  EXPECT_EQ(game_->OnA2CLootRight(nullptr, nullptr, 40), -1);
  EXPECT_EQ(game_->OnA2CLootsInfo(nullptr, nullptr, 40), -1);
  EXPECT_EQ(game_->OnA2CLootsEmpty(nullptr, nullptr, 11), -1);
  auto* body = corpse(90);
  body->bLootsEmpty = 0;
  Bytes empty = bytesOf(cvgame::msg::LootEmpty{.empty = 1, .corpse = lootWire(body->MPID)});
  for (size_t length : {size_t{10}, size_t{12}}) {
    Bytes wrong = empty;
    wrong.resize(length, 0);
    log_.clear();
    EXPECT_EQ(handleBytes(wrong), -1) << length;
    EXPECT_EQ(logged("[CGame::OnA2CLootsEmpty]: pack length error!. \r\n"), 1u) << length;
    EXPECT_EQ(body->bLootsEmpty, 0) << length;
  }
  EXPECT_EQ(handleBytes(empty), 0);
  EXPECT_EQ(body->bLootsEmpty, 1);
  // An empty flag for a corpse not in view changes nothing.
  EXPECT_EQ(handle(cvgame::msg::LootEmpty{.empty = 0, .corpse = lootWire(bxMPID{91, 6})}), 0);
  EXPECT_EQ(body->bLootsEmpty, 1);
}

// The release calls "LOOT.onResReleased" with the bag, whose loot then
// goes with every entry; another bag stays. A wrong length changes
// nothing.
TEST_F(LootMessagesTest, AReleasedBagLeavesTheLootAfterTheScriptsHearOfIt) {
  game_->m_mapItemBySN[bxMPID{500, 9}][1]._ID = 1;
  game_->m_mapItemBySN[bxMPID{500, 9}][2]._ID = 2;
  game_->m_mapItemBySN[bxMPID{501, 9}][1]._ID = 3;
  Bytes release = bytesOf(cvgame::msg::ResReleaseCloseLoot{.bag = lootWire(bxMPID{500, 9})});
  Bytes longer = release;
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  release.pop_back();
  EXPECT_EQ(handleBytes(release), -1);
  EXPECT_EQ(logged("[CGame::onA2CPlayerLootSysChat] size error!\r\n"), 2u);
  EXPECT_EQ(game_->m_mapItemBySN.size(), 2u);
  EXPECT_TRUE(scriptCalls().empty());
  ASSERT_EQ(handle(cvgame::msg::ResReleaseCloseLoot{.bag = lootWire(bxMPID{500, 9})}), 0);
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"onResReleased,500,9"});
  EXPECT_EQ(bag(bxMPID{500, 9}), nullptr);
  EXPECT_NE(bag(bxMPID{501, 9}), nullptr);
  // Without the script function the bag goes all the same.
  client::scripts::cachedFunction(kReleased) = luabind::object();
  ASSERT_EQ(handle(cvgame::msg::ResReleaseCloseLoot{.bag = lootWire(bxMPID{501, 9})}), 0);
  EXPECT_TRUE(game_->m_mapItemBySN.empty());
}

// A clicked character becomes the user's target; a corpse's loot list
// opens with true. Nothing for no character.
TEST_F(LootMessagesTest, LootTargetTargetsAndOpensACorpsesList) {
  game_->lootTarget(nullptr);
  EXPECT_FALSE(me_->hasTarget());
  CClientCharBase* living = resource(40);
  game_->lootTarget(living);
  EXPECT_EQ(me_->TargetID, living->MPID);
  EXPECT_TRUE(scriptCalls().empty());
  auto* body = corpse(90);
  game_->lootTarget(body);
  EXPECT_EQ(me_->TargetID, body->MPID);
  EXPECT_EQ(me_->TargetType, 6);
  EXPECT_EQ(me_->TargetIndex, client::characters::kNoTargetIndex);
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"getLootsList,true"});
  // Without the script table the target is set all the same.
  run("LOOT = nil");
  game_->lootTarget(body);
  EXPECT_EQ(me_->TargetID, body->MPID);
}

// Only a corpse as entity type 6 is contacted: within reach its list opens
// without arguments, out of reach the user walks to it instead.
TEST_F(LootMessagesTest, ContactingACorpseOpensItsListOnlyWithinReach) {
  auto* body = corpse(90);
  body->_vPosition = {1.0f, 0.0f, 0.0f};
  game_->contactCorpseForLoot(body, 2, 0);
  game_->contactCorpseForLoot(nullptr, 6, 0);
  game_->contactCorpseForLoot(resource(40), 6, 0);
  EXPECT_TRUE(scriptCalls().empty());
  game_->contactCorpseForLoot(body, 6, 0);
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"getLootsList"});
  body->_vPosition = {500.0f, 0.0f, 0.0f};
  game_->contactCorpseForLoot(body, 6, 0);
  EXPECT_EQ(scriptCalls().size(), 1u);
}

}  // namespace
}  // namespace cvgame::world::test
