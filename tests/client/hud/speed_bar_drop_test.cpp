// Drops onto the action bars: moves and swaps within a bar and between
// bars, entries from the source dialogs in their order, the believer and
// soul-skill cells through their scripts, a cell dragged onto nothing,
// and event indices outside the grids refused.
#include "client/hud/actionbar/speed_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_event.h"
#include "speed_bar_script_fixture.h"
#include "support/capture_appender.h"

namespace client::hud::test {
namespace {

using orvix::engine::GUIEvent;
using orvix::engine::Widget;
using DragSource = ActionBarWorld::DragSource;
using Strings = std::vector<std::string>;

ActionBarInfo entryOf(uint8_t kind, uint16_t id, uint8_t level = 1, uint8_t from = 0) {
  ActionBarInfo entry;
  entry._cType = kind;
  entry._wSkillId = id;
  entry._cSkillLvl = level;
  entry._cFrom = from;
  return entry;
}

// An entry as "kind id level from" (a skill's fields; an item's id spans them).
std::string describe(const zephrin::SpeedBarInfo& entry) {
  return std::to_string(entry._cType) + " " + std::to_string(entry._wSkillId) + " " +
         std::to_string(entry._cSkillLvl) + " " + std::to_string(entry._cFrom);
}

// The requests as "241 pos kind id level from" and "242 pos"; anything
// else as "? <size>".
Strings requests(const std::vector<std::vector<uint8_t>>& sent) {
  Strings out;
  for (const std::vector<uint8_t>& bytes : sent) {
    const int id = bytes.size() >= 2 ? bytes[0] | (bytes[1] << 8) : -1;
    if (id == 241 && bytes.size() == 12) {
      zephrin::SpeedBarInfo record;
      record.read(bytes.data() + 2, bytes.size() - 2);
      out.push_back("241 " + std::to_string(record._cPos) + " " + describe(record));
    } else if (id == 242 && bytes.size() == 3) {
      out.push_back("242 " + std::to_string(bytes[2]));
    } else {
      out.push_back("? " + std::to_string(bytes.size()));
    }
  }
  return out;
}

class SpeedBarDropTest : public SpeedBarScriptTest {
 public:
  void SetUp() override {
    SpeedBarScriptTest::SetUp();
    main_ = CDlgSpeedBar::Instance();
    other_ = main_->findCtrl("speedbar.button.up");
  }
  void TearDown() override {
    run("Pray = nil soulskill = nil");
    SpeedBarScriptTest::TearDown();
  }

  static int32_t drop(CDlgSpeedBar* bar, Widget* source, uint32_t data2) {
    GUIEvent event;
    event.type = orvix::engine::kEventDrop;
    event.widget = bar->cellGrid();
    event.data1Widget = source;
    event.data2 = data2;
    return bar->ProcessMsg(&event);
  }
  static int32_t dragOff(CDlgSpeedBar* bar, uint32_t index) {
    GUIEvent event;
    event.type = orvix::engine::kEventDragNowhere;
    event.widget = bar->cellGrid();
    event.data2 = index;
    return bar->ProcessMsg(&event);
  }
  static uint32_t cells(uint32_t source, uint32_t target) { return source | (target << 16); }
  static ActionBarInfo& at(int32_t position) { return ActionBarTable::instance().at(position); }
  void put(int32_t position, ActionBarInfo entry) {
    entry._cPos = static_cast<uint8_t>(position);
    at(position) = entry;
  }
  // The source dialog of the kind with one filled cell.
  void offer(DragSource kind, int32_t index, const ActionBarInfo& entry) {
    world_.dragSources[kind].grid = other_;
    world_.dragSources[kind].cells[index] = entry;
  }

  CDlgSpeedBar* main_ = nullptr;
  Widget* other_ = nullptr;  // a widget that is no bar's grid
  orvix::test::CaptureAppender log_;
};

// Within one bar: a swap sends both positions, a move onto an empty cell
// empties the source (242) before the target (241); the guide hears of
// each drop; a cell onto itself changes nothing.
TEST_F(SpeedBarDropTest, DropsWithinOneBarMoveOrSwapAndTellTheServer) {
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, ActionBarInfo>> entries;
    uint32_t source, target;
    Strings after;  // positions 0 to 3
    Strings sent;
  } cases[] = {
      {"swap",
       {{0, entryOf(kBarSkill, 100, 2, 7)}, {3, entryOf(kBarEmote, 5, 0)}},
       0,
       3,
       {"25 5 0 0", "0 0 0 0", "0 0 0 0", "1 100 2 7"},
       {"241 0 25 5 0 0", "241 3 1 100 2 7"}},
      {"move onto empty",
       {{0, entryOf(kBarSkill, 100, 2, 7)}},
       0,
       3,
       {"0 100 2 7", "0 0 0 0", "0 0 0 0", "1 100 2 7"},
       {"242 0", "241 3 1 100 2 7"}},
      {"onto itself",
       {{2, entryOf(kBarSkill, 100)}},
       2,
       2,
       {"0 0 0 0", "0 0 0 0", "1 100 1 0", "0 0 0 0"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActionBarTable::instance().clear();
    world_.sent.clear();
    world_.guideEvents.clear();
    for (const auto& [position, entry] : c.entries) put(position, entry);
    EXPECT_EQ(drop(main_, main_->cellGrid(), cells(c.source, c.target)), 2);
    Strings after;
    for (int32_t position = 0; position < 4; ++position) after.push_back(describe(at(position)));
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(requests(world_.sent), c.sent);
    EXPECT_EQ(world_.guideEvents, Strings{"SPEED_BAR_ACCEPT_DRAG " + std::to_string(c.target)});
  }
}

// A cell of another bar (bar 2 on its own page 2) moves onto the main bar
// and the source cell is emptied; a filled target goes back to it.
TEST_F(SpeedBarDropTest, ACellOfAnotherBarMovesOrSwapsWithIt) {
  CDlgSpeedBar* second = CDlgSpeedBar::bar(2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->page(), 2);
  put(9, entryOf(kBarSkill, 200, 3, 7));
  EXPECT_EQ(drop(main_, second->cellGrid(), cells(1, 0)), 2);
  EXPECT_EQ(describe(at(0)), "1 200 3 7");
  EXPECT_EQ(at(9)._cType, kBarEmpty);
  EXPECT_EQ(requests(world_.sent), (Strings{"242 9", "241 0 1 200 3 7"}));

  world_.sent.clear();
  put(9, entryOf(kBarEmote, 4, 0));
  EXPECT_EQ(drop(main_, second->cellGrid(), cells(1, 0)), 2);
  EXPECT_EQ(describe(at(0)), "25 4 0 0");
  EXPECT_EQ(describe(at(9)), "1 200 3 7");
  EXPECT_EQ(at(9)._cPos, 9);
  EXPECT_EQ(requests(world_.sent), (Strings{"241 9 1 200 3 7", "241 0 25 4 0 0"}));
}

// The source dialogs are asked in their order; the first that fills wins.
// A skill from the book takes the skill page's origin 7; an empty slot
// of the inventory or the equipment fills nothing and sends nothing.
TEST_F(SpeedBarDropTest, SourceDialogsFillTheTargetInTheirOrder) {
  const struct {
    const char* name;
    DragSource kind;
    int32_t index;  // the filled cell of the source
    ActionBarInfo offered;
    Strings sent;
  } cases[] = {
      {"inventory",
       DragSource::inventory,
       4,
       entryOf(kBarItem, 0x1234, 0, 0),
       {"241 5 3 4660 0 0"}},
      {"equipment",
       DragSource::equipment,
       4,
       entryOf(kBarEquipped, 0x99, 0, 0),
       {"241 5 4 153 0 0"}},
      {"empty inventory slot", DragSource::inventory, 3, entryOf(kBarItem, 0x1234, 0, 0), {}},
      {"empty equipment slot", DragSource::equipment, 3, entryOf(kBarEquipped, 1, 0, 0), {}},
      {"skill book", DragSource::skillBook, 4, entryOf(kBarSkill, 300, 2, 3), {"241 5 1 300 2 7"}},
      {"profession",
       DragSource::profession,
       4,
       entryOf(kBarProfession, 205, 0, 0),
       {"241 5 26 205 0 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActionBarTable::instance().clear();
    world_.sent.clear();
    world_.dragSources.clear();
    put(5, entryOf(kBarEmote, 1, 0));
    offer(c.kind, c.index, c.offered);
    drop(main_, other_, cells(4, 5));
    EXPECT_EQ(requests(world_.sent), c.sent);
    if (c.sent.empty()) EXPECT_EQ(describe(at(5)), "25 1 0 0");
  }
  // Nobody fills: every kind asked once, in order.
  world_.acts.clear();
  world_.dragSources.clear();
  drop(main_, other_, cells(4, 5));
  EXPECT_EQ(world_.acts, (Strings{"accept 0 4", "accept 1 4", "accept 2 4", "accept 3 4",
                                  "accept 4 4", "accept 5 4", "accept 6 4", "accept 7 4"}));
}

// Event indices from the toolkit: a target cell or an own-grid source
// outside the eight cells (up to a high word of 0xFFFF) is refused with
// one Info line and nothing is asked or sent.
TEST_F(SpeedBarDropTest, IndicesOutsideTheCellsAreRefused) {
  put(0, entryOf(kBarSkill, 100));
  const uint32_t refused[] = {cells(0, 8), cells(0, 0xFFFF), cells(8, 0), cells(0xFFFF, 2)};
  for (uint32_t data2 : refused) {
    SCOPED_TRACE(data2);
    log_.clear();
    EXPECT_EQ(drop(main_, main_->cellGrid(), data2), 2);
    EXPECT_EQ(log_.messages().size(), 1u);
    EXPECT_TRUE(log_.contains("refused"));
  }
  EXPECT_EQ(drop(CDlgSpeedBar::bar(2), main_->cellGrid(), cells(9, 0)), 2);
  EXPECT_TRUE(world_.sent.empty());
  EXPECT_TRUE(world_.guideEvents.empty());
  EXPECT_EQ(describe(at(0)), "1 100 1 0");
  EXPECT_EQ(describe(at(8)), "0 0 0 0");
  for (uint32_t index : {8u, 0xFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(dragOff(main_, index), 2);
  EXPECT_TRUE(world_.sent.empty());
  EXPECT_EQ(describe(at(0)), "1 100 1 0");
}

// A cell dragged onto nothing: 242 with its position on the page shown,
// the entry emptied.
TEST_F(SpeedBarDropTest, ACellDraggedOntoNothingIsEmptied) {
  GUIEvent click;
  click.type = orvix::engine::kEventClick;
  click.widget = main_->findCtrl("speedbar.button.down");
  main_->ProcessMsg(&click);
  main_->ProcessMsg(&click);
  ASSERT_EQ(main_->page(), 3);
  put(17, entryOf(kBarSkill, 100, 1, 7));
  at(17)._nItemUID = 5;
  EXPECT_EQ(dragOff(main_, 1), 2);
  EXPECT_EQ(requests(world_.sent), Strings{"242 17"});
  EXPECT_EQ(describe(at(17)), "0 0 0 0");
  EXPECT_EQ(at(17)._cPos, 0);
  EXPECT_EQ(static_cast<uint32_t>(at(17)._nItemUID), 0u);
}

// The believer cells name a skill book index through "Pray.BelieverDlg";
// the book's entry takes origin 7. An index below 0 or above 77 fills
// nothing, nor does a missing, wrong or raising script.
TEST_F(SpeedBarDropTest, BelieverCellsCopyTheSkillBooksEntry) {
  world_.bookEntries[12] = entryOf(kBarSkill, 400, 4, 2);
  world_.bookEntries[78] = entryOf(kBarSkill, 401, 1, 2);
  const struct {
    const char* name;
    const char* script;
    Strings sent;
  } cases[] = {
      {"good",
       "Pray = {BelieverDlg = {isSkillCellWidget = function(w) return w:IsValid() end,"
       " getSkillRefByCellIndex = function(i) return i + 8 end}}",
       {"241 2 1 400 4 7"}},
      {"above 77",
       "Pray = {BelieverDlg = {isSkillCellWidget = function(w) return true end,"
       " getSkillRefByCellIndex = function(i) return 78 end}}",
       {}},
      {"none",
       "Pray = {BelieverDlg = {isSkillCellWidget = function(w) return true end,"
       " getSkillRefByCellIndex = function(i) return -1 end}}",
       {}},
      {"not a number",
       "Pray = {BelieverDlg = {isSkillCellWidget = function(w) return true end,"
       " getSkillRefByCellIndex = function(i) return 'x' end}}",
       {}},
      {"raising", "Pray = {BelieverDlg = {isSkillCellWidget = function(w) error('down') end}}", {}},
      {"missing", "Pray = nil", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.sent.clear();
    world_.acts.clear();
    ActionBarTable::instance().clear();
    ASSERT_TRUE(run(c.script));
    drop(main_, other_, cells(4, 2));
    EXPECT_EQ(requests(world_.sent), c.sent);
  }
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgSpeedBar::isDragFromBeliever"));
}

// The soul-skill cells: "soulskill.isDragFromSoulSkill" fills the entry,
// "soulskill.getCurSelect" gives its origin, 7 when it answers no byte.
TEST_F(SpeedBarDropTest, SoulSkillCellsTakeTheOriginTheScriptSelects) {
  const char* const fills =
      "soulskill = {isDragFromSoulSkill = function(w, e) e._cType = 1 e._wSkillId = 500"
      " e._cSkillLvl = 3 return true end";
  const struct {
    const char* name;
    std::string script;
    Strings sent;
  } cases[] = {
      {"good",
       std::string(fills) + ", getCurSelect = function() return 11 end}",
       {"241 6 1 500 3 11"}},
      {"select missing", std::string(fills) + "}", {"241 6 1 500 3 7"}},
      {"select wrong type",
       std::string(fills) + ", getCurSelect = function() return {} end}",
       {"241 6 1 500 3 7"}},
      {"select raising",
       std::string(fills) + ", getCurSelect = function() error('x') end}",
       {"241 6 1 500 3 7"}},
      {"not a soul cell",
       "soulskill = {isDragFromSoulSkill = function(w, e) return false end}",
       {}},
      {"raising", "soulskill = {isDragFromSoulSkill = function(w, e) error('down') end}", {}},
      {"wrong type", "soulskill = 5", {}},
      {"missing", "soulskill = nil", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.sent.clear();
    ActionBarTable::instance().clear();
    ASSERT_TRUE(run(c.script));
    drop(main_, other_, cells(0, 6));
    EXPECT_EQ(requests(world_.sent), c.sent);
  }
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgSpeedBar::getCurSelectedSoulEquip"));
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgSpeedBar::isDragFromSoulSkill"));
}

// The base world tells the guide through the function kept at start-up;
// a missing one is skipped, a raising one logged under its name.
TEST_F(SpeedBarDropTest, TheBaseWorldTellsTheGuideThroughTheKeptFunction) {
  ActionBarWorld base;
  luabind::object& kept = client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  kept = luabind::object();
  base.guideEvent("SPEED_BAR_ACCEPT_DRAG", 5);
  ASSERT_TRUE(run("heard = nil function guide(name, value) heard = name .. ' ' .. value end"));
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  kept = luabind::globals(L)["guide"];
  base.guideEvent("SPEED_BAR_ACCEPT_DRAG", 5);
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["heard"]),
            "SPEED_BAR_ACCEPT_DRAG 5");
  ASSERT_TRUE(run("function guide() error('lost') end"));
  kept = luabind::globals(L)["guide"];
  base.guideEvent("SPEED_BAR_ACCEPT_DRAG", 6);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call BeginnersGuide.Guide.onCEvent"));
  kept = luabind::object();
  run("heard = nil guide = nil");
}

}  // namespace
}  // namespace client::hud::test
