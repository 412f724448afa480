// Which item a visible equipment position shows: the shown set, the
// fashion set over the normal one with the display mask's show-through,
// broken items, the two-handed weapons that clear or refresh the other
// weapon position, the local player's records from its equipment dialog;
// and the one look a position shows: the hair style at position 0 and the
// cosplay guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "char_equip_fixture.h"
#include "client/characters/char_model_config.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using client::characters::CharModelConfig;
using client::characters::HairStyleOption;
using Equips = std::vector<std::string>;

using EquipAttachTest = EquipDisplayTest;

// A record worn for a case: position, item, durability (0 broken).
struct Worn {
  int position;
  uint32_t id;
  uint16_t durability = 50;
};

constexpr uint64_t maskBit(int bit) { return uint64_t{1} << bit; }

TEST_F(EquipAttachTest, TheShownItemBySetPositionFashionMaskAndGrip) {
  struct Case {
    const char* what;
    uint8_t set;
    int position;
    std::vector<Worn> worn;
    uint64_t mask;
    uint32_t attach7, attach8;
    uint32_t id;
    int rewritten;
    Equips cleared;  // what the other weapon position showed meanwhile
  };
  const Case cases[] = {
      {"normal set, the hat", 0, 0, {{0, kHat}}, 0, 0, 0, kHat, 0, {}},
      {"normal set, a broken hat", 0, 0, {{0, kHat, 0}}, 0, 0, 0, 0, 0, {}},
      {"normal set, a fashion position", 0, 14, {{14, kFashionHat}}, 0, 0, 0, 0, 14, {}},
      {"beyond the records", 0, 28, {}, 0, 0, 0, 0, 28, {}},
      {"fashion set, the fashion hat",
       1,
       0,
       {{0, kHat}, {14, kFashionHat}},
       0,
       0,
       0,
       kFashionHat,
       14,
       {}},
      {"fashion set by its own position", 1, 14, {{14, kFashionHat}}, 0, 0, 0, kFashionHat, 14, {}},
      {"a set above 1 shows the fashion set",
       3,
       0,
       {{14, kFashionHat}},
       0,
       0,
       0,
       kFashionHat,
       14,
       {}},
      {"no fashion hat, no mask", 1, 0, {{0, kHat}}, 0, 0, 0, 0, 0, {}},
      {"no fashion hat, bit 17", 1, 0, {{0, kHat}}, maskBit(17), 0, 0, kHat, 0, {}},
      {"a broken fashion hat, bit 17",
       1,
       0,
       {{0, kHat}, {14, kFashionHat, 0}},
       maskBit(17),
       0,
       0,
       kHat,
       0,
       {}},
      {"bit 17 is the hat's alone", 1, 5, {{5, kTrinket}}, maskBit(17), 0, 0, 0, 5, {}},
      {"bit 22 for position 5", 1, 5, {{5, kTrinket}}, maskBit(22), 0, 0, kTrinket, 5, {}},
      {"the normal weapon shows through with bit 24",
       1,
       7,
       {{7, kSword}},
       maskBit(24),
       0,
       0,
       kSword,
       7,
       {}},
      {"a two-handed one too", 1, 7, {{7, kGreatSword}}, maskBit(24), 0, 0, kGreatSword, 7, {}},
      {"but not beside a fashion off-hand",
       1,
       7,
       {{7, kGreatSword}, {22, kFashionShield}},
       maskBit(24),
       0,
       0,
       0,
       7,
       {}},
      {"the off-hand shows through with bit 25",
       1,
       8,
       {{8, kShield}},
       maskBit(25),
       0,
       0,
       kShield,
       8,
       {}},
      {"beside a one-handed fashion weapon",
       1,
       8,
       {{8, kShield}, {21, kFashionSword}},
       maskBit(25),
       0,
       0,
       kShield,
       8,
       {}},
      {"not beside a two-handed one",
       1,
       8,
       {{8, kShield}, {21, kFashionGreatSword}},
       maskBit(25),
       0,
       0,
       0,
       8,
       {}},
      {"a fashion off-hand clears a two-handed weapon (switch 7)",
       1,
       8,
       {{7, kGreatSword}, {22, kFashionShield}},
       0,
       1,
       0,
       kFashionShield,
       22,
       {"7=0"}},
      {"without the switch it stays",
       1,
       8,
       {{7, kGreatSword}, {22, kFashionShield}},
       0,
       0,
       0,
       kFashionShield,
       22,
       {}},
      {"a one-handed weapon stays",
       1,
       8,
       {{7, kSword}, {22, kFashionShield}},
       0,
       1,
       0,
       kFashionShield,
       22,
       {}},
      {"a two-handed fashion weapon clears the off-hand (switch 8)",
       1,
       7,
       {{8, kShield}, {21, kFashionGreatSword}},
       maskBit(25),
       0,
       1,
       kFashionGreatSword,
       21,
       {"8=0"}},
      {"without the switch it stays",
       1,
       7,
       {{8, kShield}, {21, kFashionGreatSword}},
       maskBit(25),
       0,
       0,
       kFashionGreatSword,
       21,
       {}},
      {"a one-handed fashion weapon shows the off-hand again",
       1,
       7,
       {{8, kShield}, {21, kFashionSword}},
       maskBit(25),
       0,
       1,
       kFashionSword,
       21,
       {"8=27"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (zephrin::Item& record : player_->_aEquip) record = zephrin::Item();
    for (const Worn& w : c.worn) wearItem(player_->_aEquip, w.position, w.id, w.durability);
    player_->_cShowEquipSet = c.set;
    player_->_nPlayerSwitch = c.mask;
    player_->_anAttachEquip[7] = c.attach7;
    player_->_anAttachEquip[8] = c.attach8;
    int position = c.position;
    EXPECT_EQ(player_->GetAttachEquipID(position), c.id);
    EXPECT_EQ(position, c.rewritten);
    EXPECT_EQ(player_->take(), c.cleared);
  }
}

// Only players have a display mask: another kind shows nothing through.
TEST_F(EquipAttachTest, OtherKindsHaveNoMask) {
  EquipRecorder<CClientCharBase> npc;
  npc._nCharType = client::characters::CHARTYPE_NPC;
  wearItem(npc._aEquip, 0, kHat);
  npc._cShowEquipSet = 1;
  int position = 0;
  EXPECT_EQ(npc.GetAttachEquipID(position), 0u);
}

// The local player's records are its equipment dialog's, its mask its
// player information's.
TEST_F(EquipAttachTest, TheLocalPlayerReadsItsEquipmentDialog) {
  EquipRecorder<CClientCharUser> user;
  wearItem(user._aEquip, 3, kTrinket);
  int position = 3;
  EXPECT_EQ(user.GetAttachEquipID(position), 0u);
  wearItem(dialogs_.records, 3, kBanner);
  EXPECT_EQ(user.GetAttachEquipID(position), static_cast<uint32_t>(kBanner));
  user._cShowEquipSet = 1;
  user._nPlayerSwitch = maskBit(20);
  EXPECT_EQ(user.GetAttachEquipID(position), static_cast<uint32_t>(kBanner));
  wearItem(dialogs_.records, 17, kNecklace);
  EXPECT_EQ(user.GetAttachEquipID(position), static_cast<uint32_t>(kNecklace));
  EXPECT_EQ(position, 17);
}

CharModelConfig lookWithHairStyles(uint32_t id, int count) {
  CharModelConfig config;
  config._nLookID = id;
  for (int i = 0; i < count; ++i) {
    HairStyleOption style;
    style.show = 101 + i;
    config._detail.hairStyles.push_back(style);
  }
  return config;
}

// With the head equipment hidden, position 0 shows the hair style that the
// look record chooses, whatever look it is given.
TEST_F(EquipAttachTest, TheHairStyleInPlaceOfTheHeadEquipment) {
  const CharModelConfig look = lookWithHairStyles(12, 3);
  player_->_pModelConfig = &look;
  player_->_bShowHeadEquip = 0;
  struct Case {
    uint8_t style;
    bool answer;
    Equips equips;
  } cases[] = {{0, true, {"0=101"}}, {2, true, {"0=103"}}, {3, false, {}}, {200, false, {}}};
  for (const Case& c : cases) {
    player_->_lookInfo[0] = c.style;
    EXPECT_EQ(player_->applyEquipLook(0, 11, true), c.answer) << int(c.style);
    EXPECT_EQ(player_->take(), c.equips) << int(c.style);
  }
  // Other positions, and position 0 with the head equipment shown, take
  // the look given.
  EXPECT_TRUE(player_->applyEquipLook(5, 26, false));
  player_->_bShowHeadEquip = 1;
  EXPECT_TRUE(player_->applyEquipLook(0, 11, false));
  EXPECT_EQ(player_->take(), (Equips{"5=26", "0=11"}));
  player_->_pModelConfig = nullptr;
  player_->_bShowHeadEquip = 0;
  EXPECT_FALSE(player_->applyEquipLook(0, 11, false));
  EXPECT_EQ(player_->take(), Equips{});
}

// Under a cosplay look the equipment shows only when that look allows it;
// otherwise nothing changes and the answer is true.
TEST_F(EquipAttachTest, TheCosplayGuard) {
  CharModelConfig own = lookWithHairStyles(12, 2);
  CharModelConfig disguise = lookWithHairStyles(35000, 2);
  struct Case {
    const char* what;
    const CharModelConfig* inForce;
    const CharModelConfig* keptAside;
    uint8_t allows;
    bool canAttach;
    Equips equips;
  } cases[] = {
      {"no look", nullptr, nullptr, 0, true, {"7=21", "0=101"}},
      {"the own look", &own, nullptr, 0, true, {"7=21", "0=101"}},
      {"a cosplay look that allows equipment", &disguise, &own, 1, true, {"7=21", "0=101"}},
      {"a cosplay look that refuses it", &disguise, &own, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disguise._bCanAttachEquipInCosplay = c.allows;
    player_->_pModelConfig = c.inForce;
    player_->_pBaseModelConfig = c.keptAside;
    EXPECT_EQ(player_->canAttachEquip(), c.canAttach);
    EXPECT_EQ(player_->getLook(), c.inForce != nullptr ? 12u : 0u);
    player_->_bShowHeadEquip = 1;
    EXPECT_TRUE(player_->applyEquipLook(7, 21, true));
    player_->_bShowHeadEquip = 0;
    // The hair style of the look in force; no look answers false.
    EXPECT_EQ(player_->applyEquipLook(0, 11, true), c.inForce != nullptr || !c.canAttach);
    Equips expected = c.equips;
    if (c.inForce == nullptr) expected = {"7=21"};
    EXPECT_EQ(player_->take(), expected);
  }
  player_->_pModelConfig = nullptr;
  player_->_pBaseModelConfig = nullptr;
}

// The script members: the item a position shows, and a position shown
// again.
TEST_F(EquipAttachTest, TheScriptMembers) {
  luabind::globals(L)["c"] = luabind::object(L, static_cast<CClientCharBase*>(player_));
  wearItem(player_->_aEquip, 3, kBanner);
  EXPECT_EQ(shown("c:GetAttachEquipID(3)"), std::to_string(kBanner));
  EXPECT_EQ(shown("c:GetAttachEquipID(4)"), "0");
  EXPECT_EQ(shown("c:GetAttachEquipID(-1)"), "0");
  EXPECT_EQ(shown("c:RefreshEquip(3, true, 0)"), "true");
  EXPECT_EQ(player_->take(), Equips{"3=24"});
  player_->answer = false;
  EXPECT_EQ(shown("c:RefreshEquip(3, true, 0)"), "false");
  EXPECT_TRUE(run("c = nil; got = nil; collectgarbage()"));
}

}  // namespace
}  // namespace cvchars::test
