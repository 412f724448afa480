// The action bars' world over a headless game object: the owner by type,
// its death, battle flag, state, MP, rage, cool-down objects and repeated
// skill from the character; the weapon and the equipped items from the
// local player's equipment records; requests through the game's
// connection; the mouse operation and the area selection of the game; the
// skill records, learned skills, use conditions and tooltips of the skill
// book; the bars' rows of the game's dialog point.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/chat_filter.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/action_bar_messages.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/buffer_dialog.h"
#include "client/hud/common/bugle_chat.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/portraits/portrait_user.h"
#include "client/hud/toolbars/exp_progress.h"
#include "client/hud/toolbars/main_toolbar.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/char_effects_wiring.h"
#include "client/shell/loading_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgSkill;
using client::hud::ActionBarInfo;
using client::hud::ActionBarTable;
using cvgame::world::CGame;
using cvgame::world::test::NotedUser;
using cvgame::world::test::RecordingConnection;

class ActionBarWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    cvgame::world::GameServices withConnection = services();
    withConnection.connection = &connection_;
    game_ = std::make_unique<CGame>(withConnection);
    WireActionBars();
  }
  void TearDown() override {
    client::hud::SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    // The bars the game's entry opened through the program's row (without
    // their layouts here, so the manager's lists do not hold them).
    for (int32_t number = client::hud::CDlgSpeedBar::kBars; number >= 1; --number)
      orvix::engine::CDlgMgr::instance().destroyDialog(client::hud::CDlgSpeedBar::bar(number));
    EXPECT_EQ(client::hud::CDlgSpeedBar::existing(), nullptr);
    CDlgSkill::destroy();
    // The chat's dialogs, which the game's entry and world reset made (the
    // game's end resets the chat filter: it goes first).
    game_.reset();
    client::dialogs::CDlgChat::destroy();
    client::dialogs::CDlgChatLog::destroy();
    client::dialogs::CDlgChatFilter::destroy();
    // The tool bar, the experience bar and the background that the game's
    // entry showed through the program's rows.
    client::hud::CDlgMainToolbar::destroy();
    client::hud::CDlgExpProgress::destroy();
    client::hud::CDlgBackground::destroy();
    // The portrait and the mini-map, shown by the entry too.
    client::hud::CDlgPortraitUser::destroy();
    client::hud::CDlgSamllMap::destroy();
    // The buff bar and the loudspeaker's line, shown by the entry too.
    client::hud::DlgBuffer::destroy();
    client::hud::DlgBugleChatLog::destroy();
    // The equipment dialog, whose user record the experience bar read.
    client::dialogs::CDlgEquip::destroy();
    luaL_dostring(lua_, "cds = nil");
    HeadlessGameTest::TearDown();
  }
  NotedUser* addUser() {
    auto* user = new NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    return user;
  }
  RecordingConnection connection_{recorder_};
  GameActionBarWorld world_;
};

TEST_F(ActionBarWiringTest, WithoutAUserNoTypeHasAnOwner) {
  for (const int32_t type : {0, 1, 7, 8, 9}) {
    EXPECT_FALSE(world_.hasOwner(type)) << type;
    EXPECT_FALSE(world_.ownerDead(type)) << type;
    EXPECT_EQ(world_.ownerState(type), 2) << type;
  }
  EXPECT_EQ(world_.userMP(), 0u);
  EXPECT_EQ(world_.autoSkillId(1), 0);
  double total = -1, remaining = -1;
  EXPECT_FALSE(world_.cooldownTimes(1, 4, total, remaining));
  // An entry without an owner counts as usable.
  ActionBarInfo emote;
  emote._cType = client::hud::kBarEmote;
  emote.Validate(nullptr, nullptr);
  EXPECT_EQ(emote._nInvalid, 0u);
}

TEST_F(ActionBarWiringTest, TheLocalPlayerIsTheOwnerOfType1AndItsVehicleOfType8) {
  NotedUser* user = addUser();
  EXPECT_TRUE(world_.hasOwner(1));
  EXPECT_FALSE(world_.hasOwner(8)) << "the user rides nothing";
  EXPECT_FALSE(world_.hasOwner(7));
  struct Case {
    int32_t state;
    uint8_t battling;
    bool dead;
    uint32_t emoteCode;  // an emote is refused outside the idle state
  };
  const Case cases[] = {{2, 0, false, 0}, {7, 0, true, 17}, {12, 1, true, 17}, {3, 1, false, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    user->_eState = c.state;
    user->_bBattling = c.battling;
    EXPECT_EQ(world_.ownerState(1), c.state);
    EXPECT_EQ(world_.ownerDead(1), c.dead);
    EXPECT_EQ(world_.ownerInBattle(1), c.battling != 0);
    ActionBarInfo emote;
    emote._cType = client::hud::kBarEmote;
    emote.Validate(nullptr, nullptr);
    EXPECT_EQ(emote._nInvalid, c.emoteCode);
  }
  for (const auto& [mp, shown] : {std::pair{25, 25u}, std::pair{0, 0u}, std::pair{-3, 0u}}) {
    user->MP = mp;
    EXPECT_EQ(world_.userMP(), shown) << mp;
  }
  // The low 16 bits of the script property.
  user->nAutoSkillID = 0x12345;
  EXPECT_EQ(world_.autoSkillId(1), 0x2345);
  EXPECT_EQ(world_.autoSkillId(8), 0);
}

// The cool-down object comes from the character's own cool-down table.
// The weapon and the equipped items are the local player's equipment
// records: the weapon slot's item type gives the weapon bits through the
// item table, its endurance the durability; a unique id finds its slot.
TEST_F(ActionBarWiringTest, TheWeaponAndTheEquippedItemsAreTheLocalPlayersEquipment) {
  cvdata::test::TestItem sword;
  sword.id = 10;
  sword.type = 0x200;
  sword.func[0] = 1;
  sword.x[0] = 0x2D0000;
  sword.y[0] = 0x24;
  cvdata::test::TestItem ring;
  ring.id = 20;
  ring.type = 0x100;
  orvix::test::TempDir data;
  std::ofstream(data.path() / "item.bin", std::ios::binary) << cvdata::test::itemBin({sword, ring});
  orvix::test::DataConfigMount mount(data.path().string());
  ASSERT_TRUE(mount.mounted());

  uint32_t bits = 9, durability = 9;
  EXPECT_FALSE(world_.weapon(bits, durability)) << "no user";
  EXPECT_EQ(world_.equipSlotOfUid(77), -1);
  NotedUser* user = addUser();
  EXPECT_FALSE(world_.weapon(bits, durability)) << "an empty weapon slot";
  *user->GetEquip(7) = zephrin::Item{};
  user->GetEquip(7)->nID = 10;
  user->GetEquip(7)->nUID = 77;
  user->GetEquip(7)->wCountOrEndure = 35;
  user->GetEquip(3)->nID = 20;
  user->GetEquip(3)->nUID = 78;
  user->GetEquip(5)->nUID = 79;  // a unique id left in an empty record
  ASSERT_TRUE(world_.weapon(bits, durability));
  EXPECT_EQ(bits, 0x24u);
  EXPECT_EQ(durability, 35u);
  const struct {
    uint32_t uid;
    int32_t slot;
  } cases[] = {{77, 7}, {78, 3}, {79, -1}, {0, -1}, {80, -1}};
  for (const auto& c : cases) EXPECT_EQ(world_.equipSlotOfUid(c.uid), c.slot) << c.uid;
  // An equipped entry is found by its unique id (then refused for want of
  // the item's record, which the inventory's part holds), or is gone.
  ActionBarInfo worn;
  worn._cType = client::hud::kBarEquipped;
  worn._nItemUID = 78;
  worn.Validate(nullptr, nullptr);
  EXPECT_EQ(worn._nInvalid, 16u);
  worn._nItemUID = 80;
  worn.Validate(nullptr, nullptr);
  EXPECT_EQ(worn._nInvalid, 3u);
  // A weapon slot holding no weapon type has no weapon bits.
  user->GetEquip(7)->nID = 20;
  ASSERT_TRUE(world_.weapon(bits, durability));
  EXPECT_EQ(bits, 0u);
}

TEST_F(ActionBarWiringTest, CooldownObjectsComeFromTheOwnersCooldownTable) {
  NotedUser* user = addUser();
  ASSERT_EQ(luaL_dostring(lua_,
                          "cds = {[4] = {getDelayTime = function() return 2000 end, check = "
                          "function() return 500 end}}\n"
                          "actor = {getCDManagerTable = function(self) return {get = function(t, "
                          "id) return cds[id] end} end}"),
            0);
  user->_objActor = luabind::globals(lua_)["actor"];
  double total = 0, remaining = 0;
  ASSERT_TRUE(world_.cooldownTimes(1, 4, total, remaining));
  EXPECT_DOUBLE_EQ(total, 2000);
  EXPECT_DOUBLE_EQ(remaining, 500);
  EXPECT_FALSE(world_.cooldownTimes(1, 5, total, remaining)) << "no object for id 5";
  EXPECT_FALSE(world_.cooldownTimes(8, 4, total, remaining)) << "no vehicle";
  luaL_dostring(lua_, "actor = nil");
}

TEST_F(ActionBarWiringTest, RequestsMouseOperationsAndAreaSelectionsAreTheGames) {
  world_.send({0x44, 0x05, 3});
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (std::vector<uint8_t>{0x44, 0x05, 3}));
  EXPECT_TRUE(connection_.requests[0].wrap);
  world_.send({});
  EXPECT_EQ(connection_.requests.size(), 1u) << "nothing to send";

  game_->m_nMouseOperation = 14;
  EXPECT_EQ(world_.mouseOperation(), 14);
  struct Case {
    int32_t type;
    int32_t operation;  // after the selection starts from operation 0
  };
  for (const Case& c : {Case{1, 11}, Case{6, 11}, Case{2, 25}, Case{5, 28}, Case{3, 0}}) {
    game_->m_nMouseOperation = 0;
    world_.beginRegionSelect(3, 1, 2, 5, 127, c.type);
    EXPECT_EQ(game_->getMouseOperation(), c.operation) << c.type;
    EXPECT_EQ(game_->regionSelectKind(), 3) << c.type;
    // The bar's arguments in their order: slot, level, radius, pet.
    EXPECT_EQ(game_->m_regionSelection.sourceValue, 1) << c.type;
    EXPECT_EQ(game_->m_regionSelection.sourceKind, 0) << c.type;
    EXPECT_EQ(game_->m_regionSelection.skillKey, 2u) << c.type;
    EXPECT_EQ(game_->m_regionSelection.targetRules, 5) << c.type;
    EXPECT_EQ(game_->m_regionSelection.casterKind, 127) << c.type;
  }
}

// The characters' area selection reaches the game's record: their packed
// key as the source, their parameter as the skill key, their target byte
// as the rules; their end ends the selection.
TEST_F(ActionBarWiringTest, TheCharactersAreaSelectionIsTheGamesRecord) {
  WireCharacterEffects();
  struct Unwire {
    ~Unwire() {
      client::characters::setCharEffects(nullptr);
      client::characters::setCharKindPoints(nullptr);
    }
  } unwire;
  client::characters::CharKindPoints& points = client::characters::charKindPoints();
  points.beginRegionSelect(3, (24u << 16) | 9u, 0x01230002u, 0x82, 126, 1);
  EXPECT_EQ(game_->getMouseOperation(), 11);
  EXPECT_EQ(points.mouseOperation(), 11);
  EXPECT_EQ(game_->regionSelectKind(), 3);
  EXPECT_EQ(game_->m_regionSelection.sourceValue, 9);
  EXPECT_EQ(game_->m_regionSelection.sourceKind, 24);
  EXPECT_EQ(game_->m_regionSelection.skillKey, 0x01230002u);
  EXPECT_EQ(game_->m_regionSelection.targetRules, 0x82);
  EXPECT_EQ(game_->m_regionSelection.casterKind, 126);
  points.endRegionSelect();
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->regionSelectKind(), 0);
}

// The inventory's use through the bars once the inventory is made: its use
// slot is the pending item while the mouse picks a use target, and the
// uses reach the inventory for slots that fit a byte.
TEST_F(ActionBarWiringTest, TheInventorysUseSlotIsPendingWhileTheMousePicksATarget) {
  using client::dialogs::CDlgItem;
  EXPECT_EQ(world_.pendingItemSlot(), -1);
  CDlgItem* items = CDlgItem::Instance();
  ASSERT_NE(items, nullptr);
  struct Unmake {
    ~Unmake() { CDlgItem::destroy(); }
  } unmake;
  items->setUseSlot(4);
  EXPECT_EQ(world_.pendingItemSlot(), -1);
  game_->m_nMouseOperation = CDlgItem::kPickTargetMouseOperation;
  EXPECT_EQ(world_.pendingItemSlot(), 4);
  items->setUseSlot(CDlgItem::kNone);
  EXPECT_EQ(world_.pendingItemSlot(), -1);
  world_.tryUseItem(6);
  EXPECT_EQ(items->useSlot(), 6) << "an empty slot is only remembered";
  world_.useItem(7);
  EXPECT_EQ(items->useSlot(), 7);
  world_.useItem(-1);
  world_.tryUseItem(256);
  EXPECT_EQ(items->useSlot(), 7);
  world_.useItemOnTarget(3, 2);
  world_.applyEnchantToTarget(3, 40);
  EXPECT_TRUE(connection_.requests.empty()) << "the use slot holds no item";
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("[ActionBarWorld]"), std::string::npos) << line;
}

// A skill entry's icon and record come from the skill book's table, an
// item entry's icon from the item table; what a table lacks has icon 0
// (the icon table's default entry) and no record.
TEST_F(ActionBarWiringTest, IconsAndSkillRecordsComeFromTheSkillBookAndTheItemTable) {
  cvdata::test::TestItem flask;
  flask.id = 5001;
  flask.type = 0x10000;
  flask.icon = 201;
  orvix::test::TempDir data;
  std::ofstream(data.path() / "item.bin", std::ios::binary) << cvdata::test::itemBin({flask});
  std::ofstream(data.path() / "skillbase.xml")
      << "<skills>\n"
         "<skill id='1001' level='1' icon='101' property='3' needsituation='1' needtarget='9'"
         " needweapon='8' useitem='7' useMP='5' userage='6' func1='34' valuex1='2' valuey1='-3'"
         " func2='16' valuex2='4' valuey2='5'/>\n"
         "<skill id='1002' level='1' icon='102' needsituation='2'/>\n"
         "<skill id='1003' level='1' icon='103' needsituation='4'/>\n"
         "<skill id='1004' level='1' icon='-4' needsituation='3'/>\n"
         "</skills>\n";
  orvix::test::DataConfigMount mount(data.path().string());
  ASSERT_TRUE(mount.mounted());
  CDlgSkill::destroy();
  cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();

  // (entry) -> its icon
  const struct {
    uint8_t kind;
    uint32_t id;  // the skill's id with level 1, or the item's
    uint32_t icon;
  } entries[] = {{client::hud::kBarSkill, 1001, 101}, {client::hud::kBarPetSkill, 1002, 102},
                 {client::hud::kBarSkill, 1004, 0},   {client::hud::kBarSkill, 1005, 0},
                 {client::hud::kBarItem, 5001, 201},  {client::hud::kBarEquipped, 5001, 201},
                 {client::hud::kBarItem, 5002, 0}};
  for (const auto& e : entries) {
    ActionBarInfo entry;
    entry._cType = e.kind;
    if (e.kind == client::hud::kBarSkill || e.kind == client::hud::kBarPetSkill) {
      entry._wSkillId = static_cast<uint16_t>(e.id);
      entry._cSkillLvl = 1;
    } else {
      entry.setItemId(e.id);
    }
    EXPECT_EQ(entry.GetIcon(), e.icon) << e.id;
  }
  EXPECT_EQ(world_.skillIcon(1001, 2), 0u) << "no level 2";

  client::hud::ActionBarSkill skill;
  ASSERT_TRUE(world_.skillRecord(1001, 1, skill));
  EXPECT_EQ(skill.id, 1001);
  EXPECT_EQ(skill.level, 1);
  EXPECT_TRUE(skill.passive);
  EXPECT_EQ(skill.targetWord, 9u);
  EXPECT_EQ(skill.weaponMask, 8u);
  EXPECT_EQ(skill.useItem, 7);
  EXPECT_EQ(skill.mpCost, 5u);
  EXPECT_EQ(skill.rageCost, 6u);
  EXPECT_EQ(skill.effect[0], 34);
  EXPECT_EQ(skill.effectX[0], 2);
  EXPECT_EQ(skill.effectY[0], -3);
  EXPECT_EQ(skill.effect[1], 16);
  EXPECT_EQ(skill.effectY[1], 5);
  EXPECT_EQ(skill.effect[2], 0);
  // (skill) -> usable in battle, out of battle, only while dead
  const struct {
    uint16_t id;
    bool inBattle, outOfBattle, dead;
  } situations[] = {{1001, true, false, false},
                    {1002, false, true, false},
                    {1003, true, true, true},
                    {1004, true, true, false}};
  for (const auto& c : situations) {
    ASSERT_TRUE(world_.skillRecord(c.id, 1, skill)) << c.id;
    EXPECT_EQ(skill.usableInBattle, c.inBattle) << c.id;
    EXPECT_EQ(skill.usableOutOfBattle, c.outOfBattle) << c.id;
    EXPECT_EQ(skill.onlyWhileDead, c.dead) << c.id;
  }
  EXPECT_FALSE(world_.skillRecord(1001, 2, skill));
  EXPECT_FALSE(world_.skillRecord(7, 1, skill));
  // A record stored into the book is the bars' at once.
  client::dialogs::SkillInfoClient stored;
  stored._wID = 7;
  stored._cLevel = 1;
  stored._nIcon = 107;
  CDlgSkill::Instance()->tables().storeSkill(stored);
  EXPECT_TRUE(world_.skillRecord(7, 1, skill));
  EXPECT_EQ(world_.skillIcon(7, 1), 107u);
  CDlgSkill::destroy();
  cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
}

// The bars ask the skill book about the local player's learned skills:
// the index of a skill at a level or above, the entry of an index as the
// scripts see it, the extra conditions of a use (the user's HP against
// condition 1 here) and the tooltip.
TEST_F(ActionBarWiringTest, LearnedSkillsConditionsAndTooltipsAreTheSkillBooks) {
  client::hud::regActionBarLua();
  CDlgSkill& book = *CDlgSkill::Instance();
  ActionBarInfo& entry = *book.learned().getSkill(4);
  entry._cType = client::hud::kBarSkill;
  entry._wSkillId = 12;
  entry._cSkillLvl = entry._cSkillMaxLvl = 2;
  entry._nRefPos = 4;
  book.learned().setCount(5);
  // (id, level) -> index
  const struct {
    uint16_t id;
    uint8_t level;
    int32_t index;
  } finds[] = {{12, 1, 4}, {12, 2, 4}, {12, 0, 4}, {12, 3, -1}, {13, 1, -1}};
  for (const auto& c : finds)
    EXPECT_EQ(world_.findSkillIndex(c.id, c.level), c.index) << c.id << " " << int{c.level};

  const luabind::object script = world_.skillEntryScript(4);
  ASSERT_EQ(luabind::type(script), LUA_TUSERDATA);
  EXPECT_EQ(luabind::object_cast<ActionBarInfo*>(script), &entry);
  for (int32_t refPos : {3, -1, 78})
    EXPECT_EQ(luabind::type(world_.skillEntryScript(refPos)), LUA_TNIL) << refPos;

  client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance();
  struct Unmake {
    ~Unmake() {
      client::dialogs::CDlgEquip::destroy();
      orvix::engine::CDlgMgr::instance().destroyAll();
    }
  } unmake;
  ASSERT_EQ(luaL_dostring(lua_,
                          "keptSkills = SkillManager SkillManager = {SkillExtraLuaInfo = "
                          "{[12] = {condition1 = 1, conditionvalue1 = 100}}}"),
            0);
  client::hud::ActionBarSkill skill;
  skill.id = 12;
  skill.level = 2;
  // (HP) -> passes
  const struct {
    int32_t hp;
    bool passes;
  } conditions[] = {{100, true}, {101, false}, {0, true}};
  for (const auto& c : conditions) {
    equip->getUserProperty()->nHP = c.hp;
    EXPECT_EQ(world_.testSkillCondition(skill, false), c.passes) << c.hp;
  }
  skill.id = 13;
  EXPECT_TRUE(world_.testSkillCondition(skill, false)) << "no extra conditions";
  luaL_dostring(lua_, "SkillManager = keptSkills keptSkills = nil");

  client::dialogs::SkillInfoClient record;
  record._wID = 12;
  record._cLevel = 2;
  std::strncpy(record.name, "twelve", sizeof record.name - 1);
  book.tables().storeSkill(record);
  // The short form: the name and the last level's line; the long form
  // adds the kind line and the scripts' description; without the next
  // level's part, the last level's line goes.
  ASSERT_EQ(luaL_dostring(lua_,
                          "keptEffects = SKILLEFFECT SKILLEFFECT = "
                          "{makeDesc = function() return 'described' end}"),
            0);
  const struct {
    int32_t shortForm, showNext;
    size_t lines;
  } prompts[] = {{1, 1, 2}, {0, 1, 4}, {0, 0, 3}};
  for (const auto& c : prompts) {
    orvix::engine::SuPrompt content;
    world_.createSkillPrompt(12, 2, 1, content, true, c.shortForm, 0, c.showNext);
    EXPECT_EQ(content.lines.size(), c.lines) << c.shortForm << " " << c.showNext;
  }
  luaL_dostring(lua_, "SKILLEFFECT = keptEffects keptEffects = nil");
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("createSkillPrompt"), std::string::npos) << line;
}

// The server's list reaches the bars' table through the program's handler
// of its row (no script listener takes it); a list its reader refuses is
// not handled and changes nothing.
TEST_F(ActionBarWiringTest, TheServersListReachesTheBarsTableThroughItsRow) {
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(cvgame::msg::kSpeedBarList);
  ASSERT_NE(row, nullptr);
  cvgame::msg::SpeedBarList list;
  zephrin::SpeedBarInfo emote;
  emote._cPos = 5;
  emote._cType = client::hud::kBarEmote;
  emote._wSkillId = 3;
  list.entries = {emote};
  cvgame::msg::Bytes message;
  cvgame::msg::encode(list, message);
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, message.data(),
                                           static_cast<uint32_t>(message.size())));
  EXPECT_EQ(ActionBarTable::instance().at(5)._cType, client::hud::kBarEmote);
  EXPECT_EQ(+ActionBarTable::instance().at(5)._wSkillId, 3);
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, message.data(),
                                            static_cast<uint32_t>(message.size() - 1)));
  EXPECT_EQ(ActionBarTable::instance().at(5)._cType, client::hud::kBarEmote);
  cvgame::handlers::setScriptListeners(nullptr);
}

// The game's point reaches the bars: leaving the game empties the table
// and the bars' row answers without the point's line for missing parts.
TEST_F(ActionBarWiringTest, TheGamesDialogPointReachesTheBars) {
  points_.dialogs.set(&AnswerGameDialog);
  ActionBarTable::instance().at(3)._cType = client::hud::kBarEmote;
  EXPECT_EQ(AnswerGameDialog("CDlgSpeedBar", "created", 0), 0);
  game_->setInGame(true);
  game_->setInGame(false);
  EXPECT_EQ(ActionBarTable::instance().at(3)._cType, client::hud::kBarEmpty);
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("[GameDialogs] CDlgSpeedBar"), std::string::npos) << line;
}

// The bars' option word and camera choice are the user record's once the
// equipment dialog holds it: read from it, stored into it, and sent from
// it (593 with the word, 592 with the choice).
TEST_F(ActionBarWiringTest, TheOptionWordAndTheCameraChoiceAreTheUserRecords) {
  GameActionBarWorld& world = world_;
  client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance();
  ASSERT_NE(equip, nullptr);
  struct Unmake {
    ~Unmake() {
      client::dialogs::CDlgEquip::destroy();
      orvix::engine::CDlgMgr::instance().destroyAll();
    }
  } unmake;
  equip->setOptionFlags(0x0000000500000003ull);
  EXPECT_EQ(world.playerOptionFlags(), 0x0000000500000003ull);
  world.storePlayerOptionFlags(0x0000000100000008ull);
  EXPECT_EQ(equip->optionFlags(), 0x0000000100000008ull);
  world.sendPlayerFlags(2);
  world.setCameraMode(3);
  EXPECT_EQ(equip->settingChoice(), 3);
  world.setCameraMode(3);  // unchanged: nothing sent
  ASSERT_EQ(connection_.requests.size(), 2u);
  EXPECT_EQ(connection_.requests[0].bytes,
            (std::vector<uint8_t>{0x51, 0x02, 8, 0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(connection_.requests[1].bytes, (std::vector<uint8_t>{0x50, 0x02, 3}));
}

// The item entries' follow-up asks the equipment dialog: the record index
// of the first record of an item, and whether the slot of an item's type
// in the shown set holds nothing; before the dialog, the base world's
// answers (no equipment).
TEST_F(ActionBarWiringTest, TheItemEntriesFollowUpAsksTheEquipmentRecords) {
  cvdata::test::TestItem helm, flask;
  helm.id = 6001;
  helm.type = 0x1;  // slot 0
  flask.id = 6002;
  flask.type = 0x10000;  // no slot
  orvix::test::TempDir data;
  std::ofstream(data.path() / "item.bin", std::ios::binary) << cvdata::test::itemBin({helm, flask});
  orvix::test::DataConfigMount mount(data.path().string());
  ASSERT_TRUE(mount.mounted());
  cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
  EXPECT_EQ(world_.equipSlotOfItem(6001), -1);
  EXPECT_TRUE(world_.equipSlotEmptyFor(6001));

  client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance();
  struct Unmake {
    ~Unmake() {
      client::dialogs::CDlgEquip::destroy();
      orvix::engine::CDlgMgr::instance().destroyAll();
      cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    }
  } unmake;
  EXPECT_EQ(world_.equipSlotOfItem(6001), -1);
  EXPECT_TRUE(world_.equipSlotEmptyFor(6001));
  EXPECT_FALSE(world_.equipSlotEmptyFor(6002)) << "a type of no slot";
  equip->getEquipItem(16)->nID = 6001;  // set 1, slot 2
  EXPECT_EQ(world_.equipSlotOfItem(6001), 16);
  EXPECT_EQ(world_.equipSlotOfItem(0), -1);
  EXPECT_TRUE(world_.equipSlotEmptyFor(6001)) << "set 0 is shown";
  equip->getEquipItem(0)->nID = 6002;
  EXPECT_FALSE(world_.equipSlotEmptyFor(6001));
}

}  // namespace
}  // namespace client::shell

namespace client::shell {
namespace {

// Drops onto the bars: the skill book's entries by list index, the source
// dialogs that are not made or not the source fill nothing, and the
// layout's id is the local player's.
TEST_F(ActionBarWiringTest, DropsReachTheSkillBookAndTheLayoutNamesTheLocalPlayer) {
  uint32_t id = 5;
  EXPECT_FALSE(world_.localDatabaseId(id)) << "no user";
  NotedUser* user = addUser();
  user->DBID = 8123;
  ASSERT_TRUE(world_.localDatabaseId(id));
  EXPECT_EQ(id, 8123u);

  CDlgSkill& book = *CDlgSkill::Instance();
  ActionBarInfo& learned = *book.learned().getSkill(4);
  learned._cType = client::hud::kBarSkill;
  learned._wSkillId = 12;
  learned._cSkillLvl = 2;
  ActionBarInfo entry;
  ASSERT_TRUE(world_.skillBookEntry(4, entry));
  EXPECT_EQ(entry._wSkillId, 12);
  for (int32_t index : {-1, 78}) EXPECT_FALSE(world_.skillBookEntry(index, entry)) << index;

  using Source = client::hud::ActionBarWorld::DragSource;
  ActionBarInfo target;
  for (Source kind : {Source::inventory, Source::equipment, Source::actions, Source::emotes,
                      Source::petSkills, Source::pet, Source::profession, Source::skillBook})
    EXPECT_FALSE(world_.acceptDragToSpeedBar(kind, nullptr, 0, target)) << static_cast<int>(kind);
  EXPECT_EQ(target._cType, client::hud::kBarEmpty);
}

}  // namespace
}  // namespace client::shell
