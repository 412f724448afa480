// The script action bar: slot numbering over its grids, the entry lookup
// through the skill book, the pending use and its retry, the active slot,
// the cells' refresh, the refused grids and the script class.
#include "client/hud/actionbar/script_action_bar.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_script.h"
#include "orvix/engine/gui/cells/cell_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_script.h"
#include "recording_action_bar_world.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace client::hud::test {
namespace {

using orvix::engine::GUI_cell;
using Strings = std::vector<std::string>;

// Gives the bars a recording world and two real cell grids, with four slots in the small one and
// eight in the large one. Added in that order they cover slots 0 to 11.
class ScriptActionBarTest : public orvix::test::CellTest {
 public:
  void SetUp() override {
    CellTest::SetUp();
    // The world is set as a global pointer to a member of this fixture, so TearDown has to clear
    // it before the member is destroyed.
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
    small_ = makeGrid("small", {0, 0, 160, 40}, 32, 4);
    large_ = makeGrid("large", {0, 50, 320, 40}, 32, 8);
    // The skill book of these tests: 100 at level 1 and 200 at level 2. Other pairs, such as 100
    // at level 9, count as unknown.
    world_.addSkill(100, 1);
    world_.addSkill(200, 2);
  }
  void TearDown() override {
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    // The manager destroys the grids while it still exists; the references are dropped after that
    // and the base fixture goes last.
    manager_->destroyWidget(small_.get());
    manager_->destroyWidget(large_.get());
    small_.reset();
    large_.reset();
    CellTest::TearDown();
  }

  // Skill 100 at level 1 in slots 0 to count - 1.
  void fill(ActionBar& bar, int32_t count) {
    // The last argument is stored as _cFrom and grows with the slot, so slots 0 and 1 carry 14 and
    // 15.
    for (int32_t slot = 0; slot < count; ++slot)
      bar.addSkillActionBar(100, 1, slot, static_cast<uint8_t>(14 + slot));
  }
  // Counts recorded acts that begin with "cast ", so choices and other acts do not disturb the
  // number.
  size_t casts() const {
    return static_cast<size_t>(
        std::count_if(world_.acts.begin(), world_.acts.end(),
                      [](const std::string& act) { return act.rfind("cast ", 0) == 0; }));
  }

  RecordingActionBarWorld world_;
  GridRef small_, large_;
};

TEST_F(ScriptActionBarTest, SlotsRunThroughTheGridsInOrder) {
  ActionBar bar;
  // A value no lookup returns: finding it unchanged proves that a miss leaves the output alone.
  int32_t local = -7;
  EXPECT_EQ(bar.findCell(0, local), nullptr);
  bar.addCell(small_.get());
  bar.addCell(large_.get());
  const struct {
    int32_t slot;
    GUI_cell* grid;
    int32_t local;
  } cases[] = {{0, small_.get(), 0}, {3, small_.get(), 3},  {4, large_.get(), 0},
               {5, large_.get(), 1}, {11, large_.get(), 7}, {12, nullptr, -7},
               {-1, nullptr, -7}};
  // Slot 5 is past the small grid's four, so it becomes 5 - 4 = 1 in the large one. Slot 12 is the
  // first past 4 + 8.
  for (const auto& c : cases) {
    local = -7;
    EXPECT_EQ(bar.findCell(c.slot, local), c.grid) << c.slot;
    EXPECT_EQ(local, c.local) << c.slot;
  }
}

TEST_F(ScriptActionBarTest, TheSameGridAddedTwiceCountsTwice) {
  ActionBar bar;
  bar.addCell(small_.get());
  bar.addCell(small_.get());
  int32_t local = -1;
  // The first copy takes slots 0 to 3, so slot 6 is local 2 in the second copy of the same grid.
  EXPECT_EQ(bar.findCell(6, local), small_.get());
  EXPECT_EQ(local, 2);
  EXPECT_EQ(bar.cellCount(), 2u);
}

TEST_F(ScriptActionBarTest, OnlySkillsTheBookKnowsAreEntries) {
  ActionBar bar;
  bar.addSkillActionBar(100, 1, 0, 14);  // known
  bar.addSkillActionBar(0, 1, 1, 14);    // no skill
  bar.addSkillActionBar(100, 9, 2, 14);  // a level the book lacks
  bar.addSkillActionBar(300, 1, 3, 14);  // an unknown skill
  // Unknown skills are stored all the same, so the later entries keep their indices. The book is
  // consulted at the lookup, which returns null for them.
  ASSERT_EQ(bar.entryCount(), 4u);
  ActionBarInfo* first = bar.getActionBarInfo(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_cType, kBarSkill);
  EXPECT_EQ(first->_wSkillId, 100);
  EXPECT_EQ(first->_cFrom, 14);
  EXPECT_EQ(first->getOwnerType(), 8);
  EXPECT_EQ(first->_cPos, 0);
  // Slots 1 to 3 hold entries the book does not know; 4 and -1 have no entry at all. Both kinds
  // are refused alike.
  for (int32_t slot : {1, 2, 3, 4, -1}) {
    EXPECT_EQ(bar.getActionBarInfo(slot), nullptr) << slot;
    EXPECT_FALSE(bar.use(slot)) << slot;
    orvix::engine::SuPrompt content;
    EXPECT_FALSE(bar.createPrompt(slot, &content)) << slot;
  }
  EXPECT_EQ(casts(), 0u);
}

TEST_F(ScriptActionBarTest, AnAddedEntryBecomesTheVehicles) {
  ActionBar bar;
  ActionBarVehicleInfo entry;
  entry._cType = kBarSkill;
  entry._wSkillId = 200;
  entry._cSkillLvl = 2;
  entry._nRefPos = 5;
  bar.addActionBarInfo(entry);
  // The lookup goes by the order of adding, not by _nRefPos: this entry carries 5 but is found at
  // index 0.
  ASSERT_NE(bar.getActionBarInfo(0), nullptr);
  EXPECT_EQ(bar.getActionBarInfo(0)->getOwnerType(), 8);
  EXPECT_EQ(bar.getActionBarInfo(0)->_nRefPos, 5);
}

// The answer decides whether the use stays pending, not whether it succeeds: use() returns true
// for all eight. A new bar per answer keeps an earlier pending use out of the check.
TEST_F(ScriptActionBarTest, AUsedSkillWaitsForItsTargetOnlyForAnswersOneTwoAndFive) {
  for (int32_t answer : {-1, 0, 1, 2, 3, 4, 5, 6}) {
    ActionBar bar;
    fill(bar, 3);
    world_.needTarget[100] = answer;
    EXPECT_TRUE(bar.use(2)) << answer;
    const bool waits = answer == 1 || answer == 2 || answer == 5;
    EXPECT_EQ(bar.pendingUse(), waits ? 2 : ActionBar::kNone) << answer;
  }
}

TEST_F(ScriptActionBarTest, ARefusedUseLeavesThePendingUse) {
  ActionBar bar;
  fill(bar, 2);
  world_.needTarget[100] = 2;
  ASSERT_TRUE(bar.use(0));
  // Marks the entry as refused by hand. use() then fails before it touches the pending slot, which
  // still names slot 0 from the first use.
  bar.getActionBarInfo(1)->_nInvalid = 2;  // the last check refused it
  EXPECT_FALSE(bar.use(1));
  EXPECT_EQ(bar.pendingUse(), 0);
}

TEST_F(ScriptActionBarTest, ThePendingUseIsKeptWhileCoolingAndClearedAfterTheRetry) {
  ActionBar bar;
  fill(bar, 2);
  world_.needTarget[100] = 2;
  // With nothing pending the retry does nothing and reports false.
  EXPECT_FALSE(bar.retryPendingUse());
  ASSERT_TRUE(bar.use(1));
  ASSERT_EQ(casts(), 1u);
  world_.inCooldown = true;
  EXPECT_FALSE(bar.retryPendingUse());
  EXPECT_EQ(bar.pendingUse(), 1);
  // The cooldown question carries the owner type 8, the skill 100 and its level 1. While the
  // answer is yes nothing is cast and the slot stays pending for a later retry.
  EXPECT_EQ(world_.asked.back(), "inCD 8 100 1");
  EXPECT_EQ(casts(), 1u);
  world_.inCooldown = false;
  EXPECT_TRUE(bar.retryPendingUse());
  EXPECT_EQ(casts(), 2u);
  // The retry's own use would wait again: cleared after it all the same.
  EXPECT_EQ(bar.pendingUse(), ActionBar::kNone);
}

// The world would answer that the skill is cooling, but without an owner that does not hold the
// retry back, so the pending use is cleared.
TEST_F(ScriptActionBarTest, WithoutAnOwnerThePendingSkillCountsAsReady) {
  ActionBar bar;
  fill(bar, 1);
  world_.needTarget[100] = 5;
  ASSERT_TRUE(bar.use(0));
  world_.inCooldown = true;
  world_.owner = false;
  bar.retryPendingUse();
  EXPECT_EQ(bar.pendingUse(), ActionBar::kNone);
}

TEST_F(ScriptActionBarTest, APendingSlotWithoutEntryStays) {
  ActionBar bar;
  fill(bar, 1);
  world_.needTarget[100] = 1;
  ASSERT_TRUE(bar.use(0));
  // Emptying the book makes the entry unknown while its slot is still pending. The retry then
  // gives up without clearing it, unlike a retry that reaches the use.
  world_.skills.clear();
  EXPECT_FALSE(bar.retryPendingUse());
  EXPECT_EQ(bar.pendingUse(), 0);
}

TEST_F(ScriptActionBarTest, ActiveSlotSelectsItsSkillOnlyWhenItChanges) {
  ActionBarSkill record;
  // A recognisable value, to be found again as the 9 in the "choose" line, after skill 200 and
  // level 2 and before the 15 given as its _cFrom.
  record.targetWord = 9;
  world_.addSkill(200, 2, record);
  ActionBar bar;
  bar.addSkillActionBar(100, 1, 0, 14);
  bar.addSkillActionBar(200, 2, 1, 15);
  bar.addSkillActionBar(0, 0, 2, 14);
  EXPECT_EQ(bar.activeIndex(), ActionBar::kNone);
  bar.setActiveIndex(1, true);
  EXPECT_EQ(world_.acts, Strings({"choose 8 200 2 9 15 1"}));
  world_.acts.clear();
  bar.setActiveIndex(1, true);  // the current slot: nothing
  EXPECT_TRUE(world_.acts.empty());
  // With false the index moves but no skill is chosen, as the empty list at the end confirms.
  bar.setActiveIndex(0, false);
  EXPECT_EQ(bar.activeIndex(), 0);
  // The index is stored even when the slot's skill is unknown, and -1 is accepted below as well;
  // the choice is what is left out.
  bar.setActiveIndex(2, true);  // no entry
  EXPECT_EQ(bar.activeIndex(), 2);
  bar.setActiveIndex(-1, false);
  EXPECT_EQ(bar.activeIndex(), -1);
  EXPECT_TRUE(world_.acts.empty());
}

TEST_F(ScriptActionBarTest, UpdateDrawsOrEmptiesTheSlotsCell) {
  ActionBar bar;
  bar.addSkillActionBar(100, 1, 0, 14);
  bar.addSkillActionBar(300, 1, 1, 14);
  bar.updateAll();  // no cells: nothing
  bar.addCell(small_.get());
  bar.addCell(large_.get());
  // Fills cells beforehand so that emptying can be told from never having been filled. Slot 5 goes
  // to cell 5 % 4 = 1 of the large grid.
  for (int32_t slot : {1, 2, 5}) put(slot < 4 ? small_.get() : large_.get(), slot % 4);
  bar.addSkillActionBar(100, 1, 2, 14);
  bar.addSkillActionBar(100, 1, 3, 14);
  bar.addSkillActionBar(100, 1, 4, 14);
  bar.updateAll();
  EXPECT_NE(small_->getItemAt(0), nullptr);
  EXPECT_EQ(small_->getItemAt(1), nullptr);  // the unknown skill's cell emptied
  EXPECT_NE(large_->getItemAt(0), nullptr);
  EXPECT_NE(large_->getItemAt(1), nullptr);  // slot 5: no entry, not touched
  bar.update(12);                            // no grid: nothing
}

TEST_F(ScriptActionBarTest, ClearingKeepsTheCellsAndTheActiveSlot) {
  ActionBar bar;
  fill(bar, 2);
  bar.addCell(small_.get());
  bar.updateAll();
  world_.needTarget[100] = 1;
  ASSERT_TRUE(bar.use(0));
  bar.setActiveIndex(1, false);
  // Drops the entries and the pending use but neither redraws the cells nor moves the active slot.
  // Emptying the grids takes the separate clearCell() below.
  bar.clearActionBarInfo();
  EXPECT_EQ(bar.entryCount(), 0u);
  EXPECT_EQ(bar.pendingUse(), ActionBar::kNone);
  EXPECT_EQ(bar.activeIndex(), 1);
  EXPECT_NE(small_->getItemAt(0), nullptr);
  bar.clearCell();
  EXPECT_EQ(small_->getItemAt(0), nullptr);
}

TEST_F(ScriptActionBarTest, PressesMarkOnlyEntries) {
  ActionBar bar;
  fill(bar, 1);
  bar.setActionBarKeyDown(0);
  bar.setActionBarMouseDown(0);
  // The key and the mouse press are kept together in one value: 3 means both are set, so neither
  // overwrites the other.
  EXPECT_EQ(bar.getActionBarInfo(0)->_cPress, 3);
  // Slots without an entry: there is nothing to mark, and the calls must simply return.
  bar.setActionBarKeyDown(1);
  bar.setActionBarMouseDown(-1);
}

TEST_F(ScriptActionBarTest, AWidgetThatIsNoCellGridIsRefused) {
  orvix::test::CaptureAppender log;
  auto button = make<orvix::engine::GUI_button>("button", {0, 100, 40, 20}, nullptr, 3, "b");
  ActionBar bar;
  // Three refusals follow: a null grid, a handle to a button and an empty handle. Each adds no
  // cell and logs one line, hence the 3 below.
  bar.addCell(nullptr);
  bar.addCellHandle(orvix::engine::GUIWidget(button.get()));
  bar.addCellHandle(orvix::engine::GUIWidget());
  EXPECT_EQ(bar.cellCount(), 0u);
  const auto messages = log.messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& line) {
                            return line.find("[ActionBar::addCell]") != std::string::npos;
                          }),
            3);
  bar.addCellHandle(orvix::engine::GUIWidget(small_.get()));
  EXPECT_EQ(bar.cellCount(), 1u);
  // The fixture's TearDown knows the two grids alone, so this widget is destroyed here.
  manager_->destroyWidget(button.get());
}

class ScriptActionBarLuaTest : public ScriptActionBarTest {
 public:
  // The script state is shared through LuaManager, so the classes are registered once for the
  // suite and not before each test.
  static void SetUpTestSuite() {
    regActionBarLua();
    regScriptActionBarLua();
  }
  void TearDown() override {
    // The scripts' objects are released and collected at once, while the world and the grids they
    // may use still exist. Left to a later collection, they could outlive both.
    run("bar = nil e = nil __r = nil");
    lua_gc(LuaManager::getInstance()->getCurrentState(), LUA_GCCOLLECT, 0);
    ScriptActionBarTest::TearDown();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  static std::string value(const std::string& expression) {
    // The result passes through a global as text, so numbers, booleans and nil compare the same
    // way: "3", "true", "nil". The expression runs once, so value("bar:use(0)") really uses the
    // slot.
    EXPECT_TRUE(run("__r = tostring(" + expression + ")")) << expression;
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    return luabind::object_cast<std::string>(luabind::globals(L)["__r"]);
  }
};

TEST_F(ScriptActionBarLuaTest, TheScriptsMakeAndUseTheirOwnBar) {
  world_.needTarget[100] = 2;
  ASSERT_TRUE(
      run("bar = ActionBar() bar:addSkillActionBar(100, 1, 3, 14) bar:addSkillActionBar(0, 1, 0, "
          "14) e = ActionBarVehicleInfo() e._cType = 1 e._wSkillId = 200 e._cSkillLvl = 2 "
          "bar:addActionBarInfo(e)"));
  // Index 0 is the entry added first, although it was given slot 3, which shows up as its
  // _nRefPos.
  EXPECT_EQ(value("bar:getActionBarInfo(0)._nRefPos"), "3");
  EXPECT_EQ(value("bar:getActionBarInfo(1)"), "nil");
  EXPECT_EQ(value("bar:getActionBarInfo(2)._wSkillId"), "200");
  EXPECT_EQ(value("bar:use(0)"), "true");
  EXPECT_EQ(value("bar:use(1)"), "false");
  // The use of index 1, which holds skill 0, returned false and cast nothing.
  EXPECT_EQ(casts(), 1u);
  ASSERT_TRUE(
      run("bar:setActionBarKeyDown(2) bar:setActionBarMouseDown(2) bar:updateAll() "
          "bar:update(0) bar:clearCell()"));
  EXPECT_EQ(value("bar:getActionBarInfo(2)._cPos"), "0");
  ASSERT_TRUE(run("bar:clearActionBarInfo()"));
  EXPECT_EQ(value("bar:getActionBarInfo(0)"), "nil");
}

}  // namespace
}  // namespace client::hud::test
