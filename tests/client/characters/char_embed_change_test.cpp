// The recomputation of a character's embed effects from its equipment:
// the gem sums and the glows they choose, the whole-body, speed and
// critical effects, the PK auras, the banner, the ring level of the item
// manager's scripts, the item sets worn complete, and where the records
// come from (the local player's equipment dialog, the shown set).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "char_embed_fixture.h"
#include "client/characters/client_char_player.h"
#include "client/characters/user_dialogs.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharPlayer;
using EmbedLines = std::vector<std::string>;

// A gem of the item table: its key (function 63) and one embed function
// (function 1, the type in the upper half of its value).
std::string gemItem(int id, int key, int level, uint32_t type) {
  // The type is shifted up by 16 bits to reach the upper half, so type 5 is written as 327680. The
  // level is what the gem adds to its sum, and the key, not the item id, is what the hole of a
  // worn item holds.
  return "<item id=\"" + std::to_string(id) + "\" level=\"" + std::to_string(level) +
         "\" func1=\"63\" valuex1=\"" + std::to_string(key) + "\" func2=\"1\" valuex2=\"" +
         std::to_string(type << 16) + "\"/>";
}
// Set id 0 matches no itemset of kItemSets, so such an item completes no set.
std::string plainItem(int id, int set = 0) {
  return "<item id=\"" + std::to_string(id) + "\" setid=\"" + std::to_string(set) + "\"/>";
}

// Items 1101 to 1103 make up set 9 and 1201 to 1206 set 10. Gem keys 3 to 13 carry small levels
// whose sums land in chosen ranges. Keys 1 and 600 carry level 50: one of them counted by mistake
// would push an attack sum of 7 to 57 and change the glow from 7 to 8.
std::string embedItems() {
  return "<root>" + plainItem(1001) + plainItem(1002) + plainItem(1301) + plainItem(1101, 9) +
         plainItem(1102, 9) + plainItem(1103, 9) + plainItem(1201, 10) + plainItem(1202, 10) +
         plainItem(1203, 10) + plainItem(1204, 10) + plainItem(1205, 10) + plainItem(1206, 10) +
         gemItem(2001, 3, 3, 5) + gemItem(2002, 4, 4, 5) + gemItem(2003, 5, 5, 7) +
         gemItem(2004, 6, 4, 7) + gemItem(2005, 1, 50, 5) + gemItem(2006, 600, 50, 5) +
         gemItem(2007, 7, 2, 23) + gemItem(2008, 8, 3, 25) + gemItem(2009, 9, 6, 6) +
         gemItem(2010, 10, 4, 8) + gemItem(2011, 11, 2, 9) + gemItem(2012, 12, 3, 13) +
         gemItem(2013, 13, 9, 10) + "</root>";
}

// The level text is used differently by type. For attack, m_attack, defence and m_defence it is a
// glow index, for the set types it goes to the skill effect script if it has a comma, and for the
// rest it names a scene effect. A missing start counts as 0, so set_glow gives the low spark for
// qualities 0 to 3 and the high one for 4 to 100. A level_5 without an end is open upwards.
constexpr const char* kEmbedTable =
    "<root>"
    "<effect type=\"attack\" level_1=\"1\" level_1_start=\"1\" level_1_end=\"6\" level_2=\"7\""
    " level_2_start=\"7\" level_2_end=\"7\" level_5=\"8\" level_5_start=\"8\"/>"
    "<effect type=\"m_attack\" level_1=\"31\" level_1_start=\"1\" level_1_end=\"3\""
    " level_2=\"34\" level_2_start=\"4\" level_2_end=\"4\" level_5=\"35\" level_5_start=\"5\"/>"
    "<effect type=\"defence\" level_1=\"41\" level_1_start=\"1\" level_1_end=\"100\"/>"
    "<effect type=\"m_defence\" level_1=\"51\" level_1_start=\"1\" level_1_end=\"100\"/>"
    "<effect type=\"hp\" bone=\"Bip01\" level_1=\"fx_hp\" level_1_start=\"1\""
    " level_1_end=\"100\"/>"
    "<effect type=\"mp\" level_1=\"fx_mp\" level_1_start=\"1\" level_1_end=\"100\"/>"
    "<effect type=\"velocity\" bone=\"Bip01\" level_1=\"fx_velocity\" level_1_start=\"1\""
    " level_1_end=\"100\"/>"
    "<effect type=\"critical_attack\" bone=\"Bip01\" level_1=\"fx_critical\""
    " level_1_start=\"1\" level_1_end=\"100\"/>"
    "<effect type=\"pk\" bone=\"Head\" level_1=\"fx_pk\" level_1_start=\"1\" level_1_end=\"1\"/>"
    "<effect type=\"evil_pk\" bone=\"Head\" level_1=\"fx_evil\" level_1_start=\"1\""
    " level_1_end=\"1\"/>"
    "<effect type=\"biaoqi\" bone=\"Back\" level_1=\"fx_banner\" level_1_start=\"1\""
    " level_1_end=\"1\"/>"
    "<effect type=\"ring1\" bone=\"Hand\" level_1=\"fx_ring\" level_1_start=\"1\""
    " level_1_end=\"10\"/>"
    "<effect type=\"set_glow\" level_1=\"fx_set,low spark\" level_1_end=\"3\""
    " level_2=\"fx_set,high spark\" level_2_start=\"4\" level_2_end=\"100\"/>"
    "<effect type=\"set_plain\" level_1=\"fx_plain\" level_1_end=\"100\"/>"
    "<effect type=\"set_second\" level_1=\"fx_second,second spark\" level_1_end=\"100\"/>"
    "</root>";

// Set 9 names three effects, but the text of set_plain has no comma, so a complete set 9 starts
// two skill effects. Set 10 names six items and a single effect.
constexpr const char* kItemSets =
    "<root>"
    "<itemset id=\"9\" item1=\"1101\" item2=\"1102\" item3=\"1103\" embed_effect1=\"set_glow\""
    " embed_effect2=\"set_plain\" embed_effect3=\"set_second\"/>"
    "<itemset id=\"10\" item1=\"1201\" item2=\"1202\" item3=\"1203\" item4=\"1204\""
    " item5=\"1205\" item6=\"1206\" embed_effect1=\"set_second\"/>"
    "</root>";

// The item manager's and the skill effects' scripts: qualities by
// position, effect ids from 40 on.
constexpr const char* kSetScripts =
    "qualities = {[0] = 5, [1] = 3, [2] = 4}\n"
    "ItemManager = {\n"
    "  setUpdateEquipPlayerDBID = function(id) rec('player', id) end,\n"
    "  getEquipQualityLevel = function(p) rec('quality', p) return qualities[p] end,\n"
    "}\n"
    "SKILLEFFECT = { next = 40 }\n"
    "function SKILLEFFECT.playSkillEffectByClientEffectString(text, actor)\n"
    "  rec('skill', text, actor)\n"
    "  SKILLEFFECT.next = SKILLEFFECT.next + 1\n"
    "  return SKILLEFFECT.next - 1\n"
    "end";

// Dresses one player record by record and lets changeEmbedEffect recompute its effects. The cases
// of a table share this player and its avatar, so a case also checks that what the case before it
// showed is gone.
class EmbedChangeTest : public EmbedEffectTest {
 protected:
  void SetUp() override {
    EmbedEffectTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs against files that
    // are not mounted.
    ASSERT_TRUE(scene_.mounted());
    EmbedScene::giveAvatar(player_);
    // A complete set hands this id to the item manager's script, which records it as "player 77".
    player_.DBID = 77;
    luabind::globals(L)["A"] = player_._objActor;
  }
  // Gem keys go into holes 0 to 3 in their order and a fifth one would be dropped. Id 0 empties
  // the position.
  void wear(int position, uint32_t id, std::vector<uint16_t> gems = {}) {
    zephrin::Item& record = player_._aEquip[position];
    // The loop below writes only as many holes as there are gems, so without this reset gems of
    // the former item would stay and count in the next sum.
    record = zephrin::Item();
    record.nID = id;
    for (uint32_t i = 0; i < gems.size() && i < 4; ++i) record.setHole(i, gems[i]);
  }
  void takeOffAll() {
    for (zephrin::Item& record : player_._aEquip) record = zephrin::Item();
  }
  orvix::engine::CharacterPlayer& avatar() { return *EmbedScene::avatarOf(player_); }

  // Declared before player_, so the files are there when the player is built and still there when
  // it is destroyed. The effects of the sets need no scene description here, as the SKILLEFFECT
  // script plays them.
  EmbedScene scene_{
      {{"embed_effect.xml", kEmbedTable},
       {"item.xml", embedItems()},
       {"ItemSet.xml", kItemSets},
       {"texiao.xml", EmbedScene::effectsXml({"fx_hp", "fx_mp", "fx_velocity", "fx_critical",
                                              "fx_pk", "fx_evil", "fx_banner", "fx_ring"})}}};
  CClientCharPlayer player_{0};
};

// Levels are summed per gem type and the larger sum picks the row. Attack 3+4 gives 7, which lies
// in the range 7 to 7 and yields glow 7, while magic 5 loses. At 4 against 4 the magic side wins:
// its row for 4 is 34, whereas attack 4 would give 1.
TEST_F(EmbedChangeTest, TheGemSumsChooseTheWeaponGlow) {
  struct Case {
    const char* what;
    int position;  // of the gemmed item; 7 is the weapon
    std::vector<uint16_t> gems;
    int32_t glow;
  } cases[] = {
      {"attack 3+4 over magic 5", 7, {3, 4, 5, 0}, 7},
      {"no weapon clears the glow", 3, {3, 4, 5, 0}, -1},
      {"equal sums 4 and 4", 7, {4, 6, 0, 0}, 34},
      {"gem values 1 and 600 name no gem", 7, {1, 600, 3, 4}, 7},
      {"magic alone", 7, {5, 0, 0, 0}, 35},
      {"no attack gem", 7, {9, 13, 0, 0}, -1},
  };
  for (const auto& k : cases) {
    takeOffAll();
    // The second case leaves position 7 empty and puts the same gems at position 3. The glow 7 of
    // the first case must then fall back to -1.
    wear(k.position, k.position == 7 ? 1001 : 1002, k.gems);
    EXPECT_TRUE(player_.changeEmbedEffect()) << k.what;
    EXPECT_EQ(avatar().attribWeaponEffect(), k.glow) << k.what;
  }
}

// Gem 9 gives defence 6 and gem 10 magic defence 4, so the two together show 41 and gem 10 without
// gem 9 shows 51. In the second case speed 2 meets critical 3 and only slot 9 is filled. The last
// case has a level 9 gem, so its empty results come from the type and not from a low sum.
TEST_F(EmbedChangeTest, ArmourGlowBodySpeedAndCriticalEffects) {
  struct Case {
    const char* what;
    std::vector<uint16_t> gems;
    int32_t armour;
    const char* speed;     // slot 6
    const char* critical;  // slot 9
    EmbedLines body;
  } cases[] = {
      {"defence over magic defence, hp 2+3", {9, 10, 7, 8}, 41, "", "", {"fx_hp"}},
      {"magic defence alone, critical over speed", {10, 11, 12, 0}, 51, "", "fx_critical", {}},
      {"neither defence, speed over critical", {11, 0, 0, 0}, -1, "fx_velocity", "", {}},
      {"types 10 and 11 show nothing", {13, 0, 0, 0}, -1, "", "", {}},
  };
  for (const auto& k : cases) {
    takeOffAll();
    wear(3, 1002, k.gems);
    EXPECT_TRUE(player_.changeEmbedEffect()) << k.what;
    EXPECT_EQ(avatar().armourEffect(), k.armour) << k.what;
    EXPECT_EQ(EmbedScene::inSlot(player_, 6), k.speed) << k.what;
    EXPECT_EQ(EmbedScene::inSlot(player_, 9), k.critical) << k.what;
    EXPECT_EQ(EmbedScene::onTransform(player_), k.body) << k.what;
  }
}

// The PK aura needs its own flag set and the evil flag clear; the evil aura needs only the evil
// flag. Going from the first case to the second, slot 11 must be emptied as slot 12 is filled, and
// the last case must empty slot 12.
TEST_F(EmbedChangeTest, TheEvilPkAuraWinsOverThePkAura) {
  struct Case {
    uint8_t pk, evil;
    const char* pkSlot;    // 11
    const char* evilSlot;  // 12
  } cases[] = {{1, 0, "fx_pk", ""}, {1, 1, "", "fx_evil"}, {0, 1, "", "fx_evil"}, {0, 0, "", ""}};
  for (const auto& k : cases) {
    player_._bPKState = k.pk;
    player_._bEvilPK = k.evil;
    player_.changeEmbedEffect();
    EXPECT_EQ(EmbedScene::inSlot(player_, 11), k.pkSlot) << int(k.pk) << int(k.evil);
    EXPECT_EQ(EmbedScene::inSlot(player_, 12), k.evilSlot) << int(k.pk) << int(k.evil);
  }
}

// The id in buff entry 17 must be exactly 1. Changing it to 2 takes the banner out of slot 13
// again, so an occupied entry alone is not enough.
TEST_F(EmbedChangeTest, TheBannerBuffShowsTheBanner) {
  player_._buffers.entries[17]._nID = 1;
  player_.changeEmbedEffect();
  EXPECT_EQ(EmbedScene::inSlot(player_, 13), "fx_banner");
  player_._buffers.entries[17]._nID = 2;
  player_.changeEmbedEffect();
  EXPECT_EQ(EmbedScene::inSlot(player_, 13), "");
}

// The id of the item at position 10 goes to the script, and the number it returns is the level
// looked up for "ring1". A 3 lies in 1 to 10 and shows the effect. A missing manager, a member
// that is no function and a string result leave the slot empty without a failure line; only a
// raised error logs one.
TEST_F(EmbedChangeTest, TheRingLevelComesFromTheItemManager) {
  struct Case {
    const char* script;
    const char* ring;
    int failures;
  } cases[] = {
      {"ItemManager = { getItemEmbedEffectByID = function(id) rec('ring', id) return 3 end }",
       "fx_ring", 0},
      {"ItemManager = { getItemEmbedEffectByID = function(id) rec('ring', id) return 30 end }", "",
       0},  // a level in no range
      {"ItemManager = nil", "", 0},
      {"ItemManager = { getItemEmbedEffectByID = 'x' }", "", 0},
      {"ItemManager = { getItemEmbedEffectByID = function(id) rec('ring', id) return 'x' end }", "",
       0},
      {"ItemManager = { getItemEmbedEffectByID = function(id) rec('ring', id) error('bad') end }",
       "", 1},
  };
  wear(10, 1301);
  for (const auto& k : cases) {
    ASSERT_TRUE(run(std::string("calls = {}\n") + k.script));
    // Slot 22 is filled beforehand, so finding it empty later means that the recomputation took
    // the old ring effect off, not that none was shown.
    player_.showEmbedEffect("ring1", 1, 22);
    // Cleared after the call above, so the count below covers the recomputation alone.
    log_.clear();
    player_.changeEmbedEffect();
    EXPECT_EQ(EmbedScene::inSlot(player_, 22), k.ring) << k.script;
    EXPECT_EQ(linesWith(failureLine(
                  "[CClientCharBase::changeEmbedEffect] ItemManager.getItemEmbedEffectByID", "")),
              k.failures)
        << k.script;
  }
  ASSERT_TRUE(
      run("ItemManager = { getItemEmbedEffectByID = function(id) rec('ring', id) end }"
          "\ncalls = {}"));
  // Position 10 now holds a plain item, and 24 is 14 + 10, the same position in the second set.
  // The single call with 1002 shows that the script is asked about whatever item is worn there.
  wear(10, 1002);
  wear(24, 1301);  // the other set's ring position is not shown
  player_.changeEmbedEffect();
  EXPECT_EQ(calls(), EmbedLines{"ring 1002"});
}

// The ids returned by the skill effect script are kept in _mapEffects under the set's id, which is
// how a later recomputation can end them. While a member is missing, no script is called, not even
// for the quality.
TEST_F(EmbedChangeTest, AThreeMemberSetPlaysOnlyWhenWornComplete) {
  defineScripts(kSetScripts);
  wear(0, 1101);
  wear(1, 1102);
  player_.changeEmbedEffect();
  EXPECT_EQ(calls(), EmbedLines{});
  EXPECT_TRUE(player_._mapEffects.empty());
  wear(2, 1103);
  player_.changeEmbedEffect();
  // The least quality of positions 0..2 is 3: the first level's text.
  EXPECT_EQ(calls(), (EmbedLines{"player 77", "quality 0", "quality 1", "quality 2",
                                 "skill fx_set,low spark A", "skill fx_second,second spark A"}));
  // The size is checked first and fatally, since indexing a standard map with a missing key adds
  // an empty entry.
  ASSERT_EQ(player_._mapEffects.size(), 1u);
  EXPECT_EQ(player_._mapEffects[9], (std::set<uint32_t>{40, 41}));
  // The next recomputation ends them first, then plays them again.
  scene_.effects.calls.clear();
  // The least of 5, 9 and 4 is now 4, the start of set_glow's second level.
  ASSERT_TRUE(run("qualities[1] = 9; calls = {}"));
  player_.changeEmbedEffect();
  // The old ids must be given up before new ones take their place in the map, or nothing could end
  // those effects any more.
  EXPECT_EQ(scene_.effects.calls, (EmbedLines{"Remove 40 0", "Remove 41 0"}));
  // Entry 4 comes after the player line and the three quality lines.
  EXPECT_EQ(calls()[4], "skill fx_set,high spark A");
  // The script keeps counting from 40, so 42 and 43 prove that the effects were played anew and
  // not merely kept.
  EXPECT_EQ(player_._mapEffects[9], (std::set<uint32_t>{42, 43}));
  // Taking one member off ends them for good.
  wear(1, 0);
  scene_.effects.calls.clear();
  player_.changeEmbedEffect();
  EXPECT_EQ(scene_.effects.calls, (EmbedLines{"Remove 42 0", "Remove 43 0"}));
  EXPECT_TRUE(player_._mapEffects.empty());
}

// Item 1206 is named by the set but not worn, and the set still counts as complete. The quality
// script answers nil for positions 3 and 4; that does no harm, as set_second has one text for
// levels 0 to 100.
TEST_F(EmbedChangeTest, ASetNamingSixMembersNeedsItsFirstFive) {
  defineScripts(kSetScripts);
  for (int i = 0; i < 5; ++i) wear(i, 1201 + i);
  player_.changeEmbedEffect();
  EXPECT_EQ(player_._mapEffects[10], (std::set<uint32_t>{40}));
}

// A script that fails loses only its own contribution. With 'x' at position 0 the least quality
// comes from 9 and 8, so 8 picks the high spark; read as 0, the 'x' would pick the low one. With
// no usable quality the low spark plays. A raising quality fails three times, once per position,
// and a raising skill effect twice, once per text with a comma. If no id comes back, nothing is
// stored for the set.
TEST_F(EmbedChangeTest, SetScriptsGoodMissingRaisingAndOfTheWrongType) {
  struct Case {
    const char* what;
    const char* change;
    EmbedLines calls;
    size_t effects;
    const char* failure;
    int failures;
  } cases[] = {
      {"no quality answers",
       "ItemManager.getEquipQualityLevel = nil",
       {"player 77", "skill fx_set,low spark A", "skill fx_second,second spark A"},
       2,
       nullptr,
       0},
      {"a quality of another type",
       "qualities = {[0] = 'x', [1] = 9, [2] = 8}",
       {"player 77", "quality 0", "quality 1", "quality 2", "skill fx_set,high spark A",
        "skill fx_second,second spark A"},
       2,
       nullptr,
       0},
      {"a raising quality",
       "ItemManager.getEquipQualityLevel = function(p) rec('quality', p) error('q') end",
       {"player 77", "quality 0", "quality 1", "quality 2", "skill fx_set,low spark A",
        "skill fx_second,second spark A"},
       2,
       "g_getEquipQualityLevel",
       3},
      {"a raising player call",
       "ItemManager.setUpdateEquipPlayerDBID = function() error('p') end",
       {"quality 0", "quality 1", "quality 2", "skill fx_set,low spark A",
        "skill fx_second,second spark A"},
       2,
       "g_setUpdateEquipPlayerDBID",
       1},
      {"no skill effect function",
       "SKILLEFFECT = nil",
       {"player 77", "quality 0", "quality 1", "quality 2"},
       0,
       nullptr,
       0},
      {"a skill effect of the wrong type",
       "SKILLEFFECT.playSkillEffectByClientEffectString = function(t) rec('skill', t) return "
       "'7' .. 'x' end",
       {"player 77", "quality 0", "quality 1", "quality 2", "skill fx_set,low spark",
        "skill fx_second,second spark"},
       0,
       nullptr,
       0},
      {"a raising skill effect",
       "SKILLEFFECT.playSkillEffectByClientEffectString = function(t) error('s') end",
       {"player 77", "quality 0", "quality 1", "quality 2"},
       0,
       "playEmbedEffectAsSkillEffect",
       2},
  };
  for (int i = 0; i < 3; ++i) wear(i, 1101 + i);
  for (const auto& k : cases) {
    // Defining the scripts afresh undoes the former case's change and sets the id counter back to
    // 40. The change has to come after the definitions it overrides.
    defineScripts(std::string(kSetScripts) + "\n" + k.change + "\ncalls = {}");
    log_.clear();
    player_.changeEmbedEffect();
    EXPECT_EQ(calls(), k.calls) << k.what;
    // Asking count first keeps this check from adding an entry for a set that has none.
    EXPECT_EQ(player_._mapEffects.count(9) ? player_._mapEffects[9].size() : 0u, k.effects)
        << k.what;
    // The general prefix counts script errors of whatever call, the check below only those of the
    // named one. Equal numbers mean that no other call failed.
    EXPECT_EQ(linesWith("[LUA]error occurred when call "), k.failures) << k.what;
    if (k.failure != nullptr) {
      EXPECT_EQ(linesWith(failureLine(k.failure, "")), k.failures) << k.what;
    }
  }
}

// The method returns the script's effect id, or 0 if nothing plays. Level 50 lies in set_glow's 4
// to 100 and gives 40. set_plain has a text for 50 but no comma in it, and -1 lies below the
// ranges. The one recorded line shows that neither zero came from the script.
TEST_F(EmbedChangeTest, ASkillEffectPlaysOnlyWithACommaThroughTheScriptMethod) {
  defineScripts(kSetScripts);
  // No recomputation runs in this test, so the table is loaded by hand before the method is
  // called.
  ASSERT_TRUE(client::characters::loadEmbedEffectTable());
  EXPECT_EQ(value<int>("A._pUnit:playEmbedEffectAsSkillEffect('set_glow', 50)"), 40);
  EXPECT_EQ(value<int>("A._pUnit:playEmbedEffectAsSkillEffect('set_plain', 50)"), 0);
  EXPECT_EQ(value<int>("A._pUnit:playEmbedEffectAsSkillEffect('set_glow', -1)"), 0);
  EXPECT_EQ(calls(), EmbedLines{"skill fx_set,high spark A"});
}

// The equipment dialog's records of the local player.
class EmbedDialogRecords : public client::characters::UserDialogs {
 public:
  zephrin::Item records[client::characters::kEquipCount] = {};
  zephrin::Item* equipArray() override { return records; }
};

// The dialog's gem gives attack 3, in the range 1 to 6, hence glow 1; the player's own record
// gives magic 5, hence 35. The glow therefore tells which records were read.
TEST_F(EmbedChangeTest, TheLocalPlayersRecordsAreTheEquipmentDialogs) {
  EmbedDialogRecords dialogs;
  dialogs.records[7].nID = 1001;
  dialogs.records[7].setHole(0, 3);
  client::characters::setUserDialogs(&dialogs);
  // Being the world's user is what makes player_ the local player.
  world_.user = &player_;
  wear(7, 1001, {5});
  player_.changeEmbedEffect();
  EXPECT_EQ(avatar().attribWeaponEffect(), 1);  // the dialog's attack 3
  // A preview reads its own records.
  player_._nCreateKind = client::characters::kCreatePreview;
  player_.changeEmbedEffect();
  EXPECT_EQ(avatar().attribWeaponEffect(), 35);
  // The dialog object is local to this test, so its registration must end before it goes out of
  // scope. The checks above are not fatal, so these lines run even if one fails.
  client::characters::setUserDialogs(nullptr);
  world_.user = nullptr;
}

// Set n starts at record 14 * n. The first set holds magic 5, which would glow 35, the second
// attack 3, which glows 1.
TEST_F(EmbedChangeTest, TheShownSetChoosesTheRecords) {
  wear(7, 1001, {5});
  wear(14 + 7, 1001, {3});
  player_._cShowEquipSet = 1;
  player_.changeEmbedEffect();
  EXPECT_EQ(avatar().attribWeaponEffect(), 1);
  // A set past the second reads no record beyond the 28.
  player_._cShowEquipSet = 2;
  // Set 2 would start at record 28, one past the last, so it counts as wearing no weapon.
  player_.changeEmbedEffect();
  EXPECT_EQ(avatar().attribWeaponEffect(), -1);
  player_._cShowEquipSet = 255;
  // Set 255 would start at record 3570; the call must still return normally.
  EXPECT_TRUE(player_.changeEmbedEffect());
}

}  // namespace
}  // namespace cvchars::test
