// How an action-bar entry shows in a cell grid: icons by kind, count or
// star text, lock and unlock, the cool-down sweep choice, the automatic
// skill's highlight and the press notes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/engine/gui/cells/cell_fixture.h"
#include "recording_action_bar_world.h"

namespace client::hud::test {
namespace {

using orvix::engine::GUI_cell;
using Strings = std::vector<std::string>;

class ActionBarDisplayTest : public orvix::test::CellTest {
 public:
  void SetUp() override {
    CellTest::SetUp();
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
    grid_ = makeGrid("bar", {0, 0, 320, 40}, 32, 8);
  }
  void TearDown() override {
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    ActionBarInfo::setHighlightRefresher(nullptr);
    manager_->destroyWidget(grid_.get());
    grid_.reset();
    CellTest::TearDown();
  }

  static ActionBarInfo entry(uint8_t kind, uint16_t id, uint8_t level = 1, uint8_t pos = 0) {
    ActionBarInfo e;
    e._cPos = pos;
    e._cType = kind;
    e._wSkillId = id;
    e._cSkillLvl = level;
    e._cFrom = 7;
    return e;
  }
  static ActionBarInfo item(uint8_t kind, uint32_t id) {
    ActionBarInfo e;
    e._cType = kind;
    e.setItemId(id);
    return e;
  }

  RecordingActionBarWorld world_;
  GridRef grid_;
};

TEST_F(ActionBarDisplayTest, IconByKind) {
  world_.skillIcons[100] = 11;
  world_.itemIcons[900] = 12;
  world_.actionIcons = {20, 21, 22};
  world_.recipeIconValue = 13;
  world_.emoteIconValue = 14;
  world_.professionIconValue = 15;
  ActionBarInfo recipe = entry(kBarRecipe, 202);
  recipe._cSkillLvl = 0x05, recipe._cFrom = 0x01;
  const struct {
    const char* name;
    ActionBarInfo entry;
    uint32_t icon;
    Strings asked;
  } cases[] = {
      {"skill", entry(kBarSkill, 100), 11, {}},
      {"pet skill", entry(kBarPetSkill, 100), 11, {}},
      {"skill without record", entry(kBarSkill, 101), 0, {}},
      {"item", item(kBarItem, 900), 12, {}},
      {"equipped", item(kBarEquipped, 900), 12, {}},
      {"action", item(kBarAction, 2), 22, {"actionIcon 2"}},
      {"action past the list reads nothing", item(kBarAction, 3), 0, {}},
      {"action far past the list", item(kBarAction, 0xFFFFFFFFu), 0, {}},
      {"recipe", recipe, 13, {"recipeIcon 261 202"}},
      {"emote", entry(kBarEmote, 0x0309), 14, {"emoteIcon 9"}},
      {"profession", entry(kBarProfession, 205), 15, {"professionIcon 205"}},
      {"empty", entry(kBarEmpty, 100), 0, {}},
      {"unknown kind", entry(99, 100), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.asked.clear();
    EXPECT_EQ(c.entry.GetIcon(), c.icon);
    EXPECT_EQ(world_.asked, c.asked);
  }
}

TEST_F(ActionBarDisplayTest, ItemsShowTheirCountAndEquipmentItsStarText) {
  world_.addItem(900, 0x00800000);  // stacks
  world_.addItem(901, 0x4);         // equipment
  world_.itemIcons = {{900, 5}, {901, 6}};
  world_.itemCounts = {{900, 37}};
  world_.inventory = {{900, 0}, {901, 0}};
  item(kBarItem, 900).UpdateToCell(grid_.get(), 0);
  item(kBarItem, 901).UpdateToCell(grid_.get(), 1);
  ActionBarInfo equipped = item(kBarEquipped, 901);
  equipped._nItemUID = 3;
  world_.equipped[3] = 1;
  equipped.UpdateToCell(grid_.get(), 2);
  ASSERT_NE(grid_->getItemAt(0), nullptr);
  EXPECT_EQ(itemsOf(grid_.get()), "0:icon5 1:icon6 2:icon6 ");
  EXPECT_EQ(grid_->getItemAt(0)->getLabelRB()->getCaption(), "37");
  EXPECT_TRUE(grid_->getItemAt(0)->getLabelRB()->isShown());
  EXPECT_EQ(grid_->getItemAt(0)->getLabelRT()->getCaption(), "");
  for (int32_t slot : {1, 2}) {
    EXPECT_FALSE(grid_->getItemAt(slot)->getLabelRB()->isShown());
    EXPECT_EQ(grid_->getItemAt(slot)->getLabelRT()->getCaption(), "*0");
  }
  for (int32_t slot : {0, 1, 2}) EXPECT_FALSE(grid_->isLocked(slot));
}

TEST_F(ActionBarDisplayTest, RefusedEntryIsLockedUntilARefreshFindsItUsable) {
  world_.addSkill(100, 1);
  world_.skillIndex[100] = 0;
  world_.skillIcons[100] = 9;
  world_.cooldownAnswer = ScriptAnswer::kFalse;
  ActionBarInfo skill = entry(kBarSkill, 100);
  skill.UpdateToCell(grid_.get(), 4);
  EXPECT_TRUE(grid_->isLocked(4));
  EXPECT_EQ(skill._nInvalid, 20u);
  world_.cooldownAnswer = ScriptAnswer::kTrue;
  skill.UpdateToCell(grid_.get(), 4);
  EXPECT_FALSE(grid_->isLocked(4));
  EXPECT_EQ(world_.asked, (Strings{"validSkillCell refused 100", "validSkillCell usable 100"}));
  // An empty entry takes the item away, lock and all.
  grid_->lockItem(4, true);
  entry(kBarEmpty, 0).UpdateToCell(grid_.get(), 4);
  EXPECT_EQ(grid_->getItemAt(4), nullptr);
  EXPECT_FALSE(grid_->isLocked(4));
  // No grid, or an index outside it: nothing.
  skill.UpdateToCell(nullptr, 0);
  skill.UpdateToCell(grid_.get(), 8);
  skill.UpdateToCell(grid_.get(), -1);
  EXPECT_EQ(itemsOf(grid_.get()), "");
}

// (main total, main left, shared total, shared left) -> sweep (total, passed) in seconds
struct SweepCase {
  const char* name;
  std::optional<std::pair<double, double>> main, shared;
  std::optional<std::pair<float, float>> sweep;
};

TEST_F(ActionBarDisplayTest, SweepShowsTheCooldownWithMoreTimeLeft) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const SweepCase cases[] = {
      {"main only", {{2000, 1000}}, {}, {{2.0f, 1.0f}}},
      {"shared only", {}, {{1500, 500}}, {{1.5f, 1.0f}}},
      {"main has more left", {{3000, 2500}}, {{1000, 900}}, {{3.0f, 0.5f}}},
      {"shared has more left", {{3000, 500}}, {{1000, 900}}, {{1.0f, 0.1f}}},
      {"a tie shows the shared one", {{3000, 800}}, {{1000, 800}}, {{1.0f, 0.2f}}},
      {"main of total 0 gives way", {{0, 0}}, {{1000, 400}}, {{1.0f, 0.6f}}},
      {"neither", {}, {}, {}},
      {"both totals 0", {{0, 0}}, {{0, 0}}, {}},
      {"negative total", {{-5, 0}}, {}, {}},
      {"total not a number", {{nan, 10}}, {}, {}},
      {"infinite total", {{inf, 10}}, {}, {}},
      {"remaining not a number counts as 0", {{2000, nan}}, {}, {{2.0f, 2.0f}}},
      {"remaining above the total", {{2000, 5000}}, {}, {{2.0f, 0.0f}}},
      {"negative remaining", {{2000, -300}}, {}, {{2.0f, 2.0f}}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_.cooldowns.clear();
    if (c.main) world_.cooldowns[7] = *c.main;
    if (c.shared) world_.cooldowns[8] = *c.shared;
    ASSERT_TRUE(put(grid_.get(), 0));
    grid_->cooldownEnd(0);
    entry(kBarSkill, 100).updateCellCD(7, 8, grid_.get(), 0);
    const orvix::engine::GUI_cooldown* sweep = grid_->getItemAt(0)->existingCooldown();
    const bool shown = sweep != nullptr && sweep->isShown();
    ASSERT_EQ(shown, c.sweep.has_value());
    if (!c.sweep) continue;
    EXPECT_FLOAT_EQ(sweep->getTotal(), c.sweep->first);
    EXPECT_FLOAT_EQ(sweep->getElapsed(), c.sweep->second);
  }
  // Ids of 0 or less are not asked; without an owner nothing starts.
  world_.cooldowns = {{0, {2000, 1000}}, {7, {2000, 1000}}};
  grid_->cooldownEnd(0);
  entry(kBarSkill, 100).updateCellCD(0, -1, grid_.get(), 0);
  world_.owner = false;
  entry(kBarSkill, 100).updateCellCD(7, 0, grid_.get(), 0);
  const orvix::engine::GUI_cooldown* sweep = grid_->getItemAt(0)->existingCooldown();
  EXPECT_TRUE(sweep == nullptr || !sweep->isShown());
}

TEST_F(ActionBarDisplayTest, AutomaticSkillHasNoSweepAndTheTeamShaderInEveryBar) {
  world_.addSkill(100, 1);
  world_.addSkill(101, 1);
  world_.skillIndex = {{100, 0}, {101, 1}};
  world_.cooldownId = 7;
  world_.cooldowns[7] = {2000, 1000};
  world_.autoSkill = 100;
  ActionBarTable& table = ActionBarTable::instance();
  table.at(0) = entry(kBarSkill, 100, 1, 0);
  table.at(1) = entry(kBarSkill, 101, 1, 1);
  table.at(2) = entry(kBarPetSkill, 100, 1, 2);
  table.at(8) = entry(kBarSkill, 101, 1, 8);
  table.at(9) = entry(kBarSkill, 100, 1, 9);
  auto second = makeGrid("bar2", {0, 50, 320, 40}, 32, 8);
  for (int32_t cell = 0; cell < 3; ++cell) table.at(cell).UpdateToCell(grid_.get(), cell);
  for (int32_t cell = 0; cell < 2; ++cell) table.at(8 + cell).UpdateToCell(second.get(), cell);
  auto swept = [](GUI_cell* grid, int32_t slot) {
    const orvix::engine::GUI_cooldown* sweep = grid->getItemAt(slot)->existingCooldown();
    return sweep != nullptr && sweep->isShown();
  };
  EXPECT_FALSE(swept(grid_.get(), 0));
  EXPECT_TRUE(swept(grid_.get(), 1));
  EXPECT_TRUE(swept(grid_.get(), 2));  // a pet skill always sweeps
  ApplyAutoSkillHighlight(*grid_, 0, world_.autoSkill);
  ApplyAutoSkillHighlight(*second, 8, world_.autoSkill);
  EXPECT_EQ(grid_->getItemAt(0)->getShader(), kAutoSkillShader);
  EXPECT_EQ(grid_->getItemAt(1)->getShader(), "GUI");
  EXPECT_EQ(grid_->getItemAt(2)->getShader(), "GUI");
  EXPECT_EQ(second->getItemAt(1)->getShader(), kAutoSkillShader);
  EXPECT_EQ(second->getItemAt(0)->getShader(), "GUI");
  // The automatic skill cleared: every cell back to the default.
  ApplyAutoSkillHighlight(*grid_, 0, 0);
  EXPECT_EQ(grid_->getItemAt(0)->getShader(), "GUI");
  manager_->destroyWidget(second.get());
}

TEST_F(ActionBarDisplayTest, PressesSetTheirBitAndRenewTheHighlight) {
  static int renewed = 0;
  renewed = 0;
  ActionBarInfo::setHighlightRefresher([] { ++renewed; });
  ActionBarInfo skill = entry(kBarSkill, 100);
  EXPECT_TRUE(skill.pressByKey());
  EXPECT_EQ(skill._cPress, 1);
  EXPECT_TRUE(skill.pressByMouse());
  EXPECT_EQ(skill._cPress, 3);
  EXPECT_EQ(renewed, 2);
  world_.inCooldown = true;
  EXPECT_TRUE(skill.testIsCD());
  world_.owner = false;
  EXPECT_FALSE(skill.testIsCD());
  EXPECT_EQ(world_.asked, (Strings{"inCD 1 100 1"}));
}

// (entry, world) -> (result, tooltip lines, questions)
TEST_F(ActionBarDisplayTest, PromptByKind) {
  const auto withUid = [](uint32_t id, uint32_t uid) {
    ActionBarInfo e = item(kBarItem, id);
    e._nItemUID = uid;
    return e;
  };
  ActionBarVehicleInfo vehicleLevel0;
  vehicleLevel0._cType = kBarSkill;
  vehicleLevel0._wSkillId = 100;
  ActionBarInfo recipe = entry(kBarRecipe, 202);
  recipe._cSkillLvl = 5;
  recipe._cFrom = 0;
  const struct {
    const char* name;
    std::function<ActionBarInfo*()> entry;
    std::function<void(RecordingActionBarWorld&)> setUp;
    bool result;
    Strings lines;
    Strings asked;
  } cases[] = {
      {"skill",
       [] {
         static ActionBarInfo e = entry(kBarSkill, 100, 2);
         return &e;
       },
       [](auto&) {},
       true,
       {"skill"},
       {"skillPrompt 100 2 7 1 0 0 1"}},
      {"vehicle skill of level 0",
       [&] { return &vehicleLevel0; },
       [](auto&) {},
       true,
       {"skill"},
       {"skillPrompt 100 0 0 0 0 0 1"}},
      {"pet skill",
       [] {
         static ActionBarInfo e = entry(kBarPetSkill, 100, 0);
         return &e;
       },
       [](auto&) {},
       true,
       {"skill"},
       {"skillPrompt 100 0 7 1 0 1 1"}},
      {"item in an unlocked slot",
       [] {
         static ActionBarInfo e = item(kBarItem, 900);
         return &e;
       },
       [](auto& w) {
         w.inventory = {{900, 1, true}, {900, 2}};
       },
       true,
       {"instance"},
       {"slotPrompt 1"}},
      {"item by its unique copy",
       [&] {
         static ActionBarInfo e = withUid(900, 1);
         return &e;
       },
       [](auto& w) {
         w.inventory = {{900, 1, true}, {900, 2}};
       },
       true,
       {"instance"},
       {"slotPrompt 0"}},
      {"unique copy gone, a locked one",
       [&] {
         static ActionBarInfo e = withUid(900, 3);
         return &e;
       },
       [](auto& w) {
         w.inventory = {{5, 0}, {900, 1, true}};
       },
       true,
       {"instance"},
       {"slotPrompt 1"}},
      {"none in the bag, known type",
       [] {
         static ActionBarInfo e = item(kBarItem, 900);
         return &e;
       },
       [](auto& w) { w.addItem(900, 0x00800000); },
       true,
       {"type"},
       {"typePrompt 900"}},
      {"none in the bag, unknown",
       [] {
         static ActionBarInfo e = item(kBarItem, 900);
         return &e;
       },
       [](auto&) {},
       false,
       {},
       {}},
      {"equipped with record",
       [] {
         static ActionBarInfo e = item(kBarEquipped, 901);
         return &e;
       },
       [](auto& w) { w.equipRecords[901] = true; },
       true,
       {"<SPEEDBAR_UNEQUIP>", "", "equipment"},
       {}},
      {"equipped without record",
       [] {
         static ActionBarInfo e = item(kBarEquipped, 901);
         return &e;
       },
       [](auto& w) { w.equipRecords[901] = false; },
       true,
       {"<SPEEDBAR_UNEQUIP>", "", "<SPEEDBAR_UNEQUIP_NONE>"},
       {}},
      {"action",
       [] {
         static ActionBarInfo e = item(kBarAction, 1);
         return &e;
       },
       [](auto& w) {
         w.actionNames = {"wave", "bow"}, w.actionIcons = {1, 2};
       },
       true,
       {"<SPEEDBAR_ACTION>", "bow"},
       {}},
      {"action past the list",
       [] {
         static ActionBarInfo e = item(kBarAction, 2);
         return &e;
       },
       [](auto& w) {
         w.actionNames = {"wave", "bow"}, w.actionIcons = {1, 2};
       },
       true,
       {"<SPEEDBAR_ACTION>"},
       {}},
      {"emote",
       [] {
         static ActionBarInfo e = entry(kBarEmote, 0x0105);
         return &e;
       },
       [](auto& w) { w.emotePromptAnswer = true; },
       true,
       {},
       {"emotePrompt 5"}},
      {"recipe", [&] { return &recipe; }, [](auto&) {}, false, {}, {"recipePrompt 5 202"}},
      {"empty",
       [] {
         static ActionBarInfo e = entry(kBarEmpty, 0);
         return &e;
       },
       [](auto&) {},
       false,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_ = RecordingActionBarWorld();
    c.setUp(world_);
    orvix::engine::SuPrompt content;
    EXPECT_EQ(c.entry()->Prompt(0, &content), c.result);
    Strings lines;
    for (const auto& line : content.lines) lines.emplace_back(line.text.begin(), line.text.end());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(world_.asked, c.asked);
  }
  EXPECT_FALSE(entry(kBarSkill, 1).Prompt(0, nullptr));
}

}  // namespace
}  // namespace client::hud::test
