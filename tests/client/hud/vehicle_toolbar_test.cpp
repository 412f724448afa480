// The vehicle tool bar against its layout: the seat's skills as the bar's
// entries, the missing pieces, the repeat with its start, stop, frames and
// highlight, the cool-down objects' methods from the scripts, the part
// bars, the skill points and the experience copy; as a main tool bar, its
// nine buttons, the presses on its grid and the slots' tooltips.
#include "client/hud/toolbars/vehicle_toolbar.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/load_const_values.h"
#include "hud_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "recording_action_bar_world.h"
#include "recording_toolbar_game.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/cell_style_fixture.h"
#include "support/layout_writer.h"

namespace client::hud::test {
namespace {

using orvix::engine::CDlgMgr;
using Strings = std::vector<std::string>;

// The layout's nine buttons after "maintoolbar_vehicle.button.", in the
// main tool bar's order.
const char* const kButtonNames[] = {"item",   "quest", "team",     "friend",  "guild",
                                    "system", "skill", "bellbird", "charater"};

// Reports a level of the record's level plus levelAdd, so an entry built from skillLevel() can be
// told apart from one that copied the record: with 1 in the record the bar must show 2.
class FakeSeat : public client::characters::VehicleSeat {
 public:
  uint8_t seatPosition = 2;
  client::characters::VehicleSeatRecord seatRecord;
  bool hasRecord = true;
  uint32_t levelAdd = 1;

  bool isDriver() const override { return false; }
  uint8_t position() const override { return seatPosition; }
  uint32_t skillLevel(uint32_t index) const override {
    // The record holds eight skills, so an index past them answers 0 instead of reading beyond the
    // array.
    return index < 8 ? seatRecord.skilllevel[index] + levelAdd : 0;
  }
  const client::characters::VehicleSeatRecord* record() const override {
    // With hasRecord false the seat still exists but has no record, which is a separate failure
    // from having no seat at all.
    return hasRecord ? &seatRecord : nullptr;
  }
};

// Answers the bar's questions from plain fields. Each flag takes away one link of the chain user,
// vehicle, seat, and leaves counts the requests to get out.
class FakeVehicleWorld : public VehicleToolbarWorld {
 public:
  bool user = true, vehicle = true, sits = true;
  FakeSeat fakeSeat;
  int32_t selectKind = 0, delay = 30;
  int32_t leaves = 0;

  bool hasUser() override { return user; }
  bool hasVehicle() override { return vehicle; }
  const client::characters::VehicleSeat* seat() override { return sits ? &fakeSeat : nullptr; }
  int32_t regionSelectKind() override { return selectKind; }
  void requestLeaveVehicle() override { ++leaves; }
  int32_t averageDelay() override { return delay; }
};

// The owner's cool-down object of an id is the script global "cd<id>".
class CooldownWorld : public RecordingActionBarWorld {
 public:
  // The global is looked up at each call, so a test may define or replace cd4 and cd5 after the
  // world is installed. An id whose global was not set gives a nil object.
  luabind::object cooldownObject(int32_t, int32_t id) override {
    return luabind::globals(
        LuaManager::getInstance()->getCurrentState())["cd" + std::to_string(id)];
  }
};

// Writes the layout the dialog is built from. Controls are found by name, so the names matter
// here; the positions just keep the controls apart. Without the grid the dialog still gets its
// buttons and bars.
std::string VehicleToolbarLayout(bool withGrid) {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "maintoolbar_vehicle", {0, 600, 640, 60}};
  if (withGrid) {
    LayoutControl grid{"cell", "maintoolbar_vehicle.cell.skill", {2, 2, 8 * 20, 20}, {}, "",
                       "items"};
    // Eight cells of 20 by 20 fill the 160 wide grid exactly, one for each skill of the seat's
    // record.
    grid.attributes = {{"cellwidth", "20"}, {"cellheight", "20"}, {"count", "8"}};
    window.children.push_back(grid);
  }
  window.children.push_back({"button", "maintoolbar_vehicle.button.info", {200, 2, 20, 20}});
  window.children.push_back({"button", "maintoolbar_vehicle.button.leave", {224, 2, 20, 20}});
  int32_t x = 250;
  for (const char* bar : {"lefthp", "righthp", "roothp", "exp"}) {
    window.children.push_back(
        {"progressbar", std::string("maintoolbar_vehicle.progressbar.") + bar, {x, 2, 60, 10}});
    x += 64;
  }
  window.children.push_back({"label", "maintoolbar_vehicle.label.skillpoint", {520, 2, 40, 20}});
  x = 170;
  for (const char* name : kButtonNames) {
    window.children.push_back(
        {"button", std::string("maintoolbar_vehicle.button.") + name, {x, 30, 20, 20}});
    x += 22;
  }
  // The rank is a label although its name says button. After nine buttons in steps of 22 it stands
  // at 170 + 198 = 368.
  window.children.push_back({"label", "maintoolbar_vehicle.button.rank", {x, 30, 20, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

class VehicleToolbarTest : public HudTest {
 public:
  // The fakes are installed and the layout is written before a test first asks for the dialog,
  // because the dialog is built from this layout and talks to these worlds.
  void SetUp() override {
    HudTest::SetUp();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    SetActionBarWorld(&bars_);
    SetVehicleToolbarWorld(&vehicle_);
    SetMainToolbarGame(&game_);
    bars_.addSkill(100, 2);
    bars_.addSkill(200, 4);
    // Both skills share these ids, so the scripts' cd4 and cd5 decide the cool-down of slot 0 and
    // slot 3 alike.
    bars_.cooldownId = 4;
    bars_.sharedCooldownId = 5;
    client::characters::VehicleSeatRecord& record = vehicle_.fakeSeat.seatRecord;
    // Only slots 0 and 3 carry a skill; the other six stay at skill 0. The gap lets the tests tell
    // a slot's index from its place among the usable skills.
    record.leavevehicle = true;
    record.skill[0] = 100;
    record.skilllevel[0] = 1;
    record.skill[3] = 200;
    record.skilllevel[3] = 3;
    record.effectskillindex = 3;
    writeLayout("maintoolbar_vehicle.xml", VehicleToolbarLayout(true));
  }
  void TearDown() override {
    // The dialogs go first, while the worlds and the script objects they may use still exist. The
    // worlds are members of this fixture, so their pointers must be withdrawn before it is
    // destroyed.
    CDlgMgr::instance().destroyAll();
    run("SKILLEFFECT = nil cd4 = nil cd5 = nil obj = nil");
    // The cache holds references to script functions that setting the globals to nil does not
    // release. Without this, a later test that defines no SKILLEFFECT would still find the
    // functions of an earlier one.
    for (const char* name : {"SKILLEFFECT.isAutoUse", "SKILLEFFECT.isStopAutoUse"})
      client::scripts::cachedFunction(name) = luabind::object();
    SetMainToolbarGame(nullptr);
    SetVehicleToolbarWorld(nullptr);
    SetActionBarWorld(nullptr);
    HudTest::TearDown();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  // The scripts' answers, taken as the client takes them at start-up.
  static void scripts(const std::string& chunk) {
    ASSERT_TRUE(run(chunk));
    // The load must follow the chunk, since it takes its values from the globals the chunk has
    // just defined.
    client::scripts::loadLuaConstValue();
  }
  // A tool bar whose slot 0 repeats every delay ms (every skill repeats).
  CDlgVehicleMainToolbar* repeating(int32_t delay) {
    // Slot 0 is used once here, so the repeat is already running and one cast is recorded when the
    // dialog is returned. cd5 is left undefined, so delay alone sets the interval.
    scripts(
        "SKILLEFFECT = {isAutoUse = function() return true end} cd4 = {getDelayTime = "
        "function(self) return " +
        std::to_string(delay) + " end}");
    CDlgVehicleMainToolbar* dialog = toolbar();
    dialog->use(0);
    return dialog;
  }
  // Resets the bar on each call, so it is filled from the seat as the test has set it up by then.
  // The reset also selects the default slot, which leaves a "choose" line in the recorded acts.
  CDlgVehicleMainToolbar* toolbar() {
    CDlgVehicleMainToolbar* dialog = CDlgVehicleMainToolbar::Instance();
    dialog->resetActionBar();
    return dialog;
  }
  // Counts the acts that start with "cast ". Searching backwards from position 0 can match at the
  // very start only, so the "choose" lines are not counted.
  size_t casts() const {
    return static_cast<size_t>(
        std::count_if(bars_.acts.begin(), bars_.acts.end(),
                      [](const std::string& act) { return act.rfind("cast ", 0) == 0; }));
  }
  // An empty slot has no item to ask, so it answers "(none)", which differs from a shader name.
  static std::string shader(CDlgVehicleMainToolbar* dialog, int32_t slot) {
    orvix::engine::GUI_cell_data* item = dialog->cellGrid()->getItemAt(slot);
    return item != nullptr ? item->getShader() : "(none)";
  }
  // Gives null both when the name is unknown and when the control has another type, so a layout
  // with the wrong kind of control shows up as null too.
  template <class T>
  T* control(CDlgVehicleMainToolbar* dialog, const char* name) {
    return dynamic_cast<T*>(dialog->findCtrl(name));
  }

  CooldownWorld bars_;
  FakeVehicleWorld vehicle_;
  RecordingToolbarGame game_;
  orvix::test::CaptureAppender log_;
};

// Follows one reset from the seat's record to the bar's entries, the selected slot, the grid's
// items and the leave button.
TEST_F(VehicleToolbarTest, TheSeatsSkillsBecomeTheBarsEntries) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  ActionBar* bar = dialog->actionBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->entryCount(), 8u);
  const ActionBarInfo* first = bar->getActionBarInfo(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_wSkillId, 100);
  // Level 1 in the record plus the seat's extra 1: the bar asks the seat for the level and does
  // not copy the record's.
  EXPECT_EQ(first->_cSkillLvl, 2);
  EXPECT_EQ(first->_cFrom, 16);  // 14 + the seat's position
  EXPECT_EQ(first->_nRefPos, 0);
  EXPECT_EQ(first->getOwnerType(), 8);
  const ActionBarInfo* fourth = bar->getActionBarInfo(3);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->_cPos, 3);
  EXPECT_EQ(fourth->_nRefPos, 3);
  EXPECT_EQ(bar->getActionBarInfo(1), nullptr);  // skill 0: added, never usable
  // The default slot is selected on the vehicle.
  EXPECT_EQ(bar->activeIndex(), 3);
  // The numbers agree with the fourth entry: owner type 8, skill 200, level 3 + 1 = 4, origin 14 +
  // 2 = 16 and slot 3. The one act also shows that the reset casts nothing.
  EXPECT_EQ(bars_.acts, Strings{"choose 8 200 4 0 16 3"});
  EXPECT_NE(dialog->cellGrid()->getItemAt(0), nullptr);
  EXPECT_EQ(dialog->cellGrid()->getItemAt(1), nullptr);
  auto* leave = control<orvix::engine::GUI_button>(dialog, "maintoolbar_vehicle.button.leave");
  EXPECT_TRUE(leave->isEnabled());
  // The record is changed in both directions with a reset after each change, so the button must be
  // enabled again as well as disabled.
  vehicle_.fakeSeat.seatRecord.leavevehicle = false;
  dialog->resetActionBar();
  EXPECT_FALSE(leave->isEnabled());
  vehicle_.fakeSeat.seatRecord.leavevehicle = true;
  dialog->resetActionBar();
  EXPECT_TRUE(leave->isEnabled());
}

// The grid takes its size from the layout's count, not from the two usable skills, and the skill
// point label stays hidden while no points have been reported.
TEST_F(VehicleToolbarTest, TheSlotsAreLabelledFromOne) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  EXPECT_EQ(dialog->cellGrid()->getItemCount(), 8);
  auto* label = control<orvix::engine::GUI_label>(dialog, "maintoolbar_vehicle.label.skillpoint");
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isShown());
}

// The pieces are not put back between the cases, so each case lacks everything the earlier ones
// took. The order runs from the inside out: the outermost gap must be found first and must end the
// reset with a single line.
TEST_F(VehicleToolbarTest, EachMissingPieceLogsItsLineAndKeepsTheBar) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  const struct {
    const char* line;
    std::function<void()> take;
  } cases[] = {
      {"NULL == seatinfo!", [this] { vehicle_.fakeSeat.hasRecord = false; }},
      {"NULL == seat!", [this] { vehicle_.sits = false; }},
      {"NULL == vehicle!", [this] { vehicle_.vehicle = false; }},
      {"NULL == p_user!", [this] { vehicle_.user = false; }},
  };
  for (const auto& c : cases) {
    c.take();
    // Cleared before each reset so that the comparison with exactly one line concerns this reset
    // alone.
    log_.clear();
    dialog->resetActionBar();
    EXPECT_EQ(log_.messages(), Strings{std::string("[CDlgVehicleMainToolbar::resetActionBar]: ") +
                                       c.line + " \r\n"});
    // A failed reset keeps the entries of the last good one; the checks come before the bar is
    // emptied.
    EXPECT_EQ(dialog->actionBar()->entryCount(), 8u);
  }
}

TEST_F(VehicleToolbarTest, WithoutTheGridTheBarIsMissing) {
  // Replaces the layout written in SetUp, which works because the dialog has not been created yet.
  writeLayout("maintoolbar_vehicle.xml", VehicleToolbarLayout(false));
  CDlgVehicleMainToolbar* dialog = CDlgVehicleMainToolbar::Instance();
  // Creating the dialog may log as well, so the log is emptied between the creation and the reset.
  log_.clear();
  dialog->resetActionBar();
  EXPECT_EQ(log_.messages(),
            Strings{"[CDlgVehicleMainToolbar::resetActionBar]: NULL == p_actionbar! \r\n"});
  EXPECT_EQ(dialog->actionBar(), nullptr);
  // The buttons work all the same.
  orvix::engine::GUIEvent click;
  click.type = 3;
  click.widget = dialog->findCtrl("maintoolbar_vehicle.button.leave");
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(vehicle_.leaves, 1);
  // Neither call has a bar or a grid to work on. They must return quietly, so reaching the end of
  // the test is the check.
  dialog->use(0);
  dialog->tickAutoUse(1.0f);
}

TEST_F(VehicleToolbarTest, ARepeatableSkillRepeatsAfterItsCooldownAndTheDelay) {
  // The function agrees only for skill 100 at level 2 with 0 in its first and last arguments, so
  // the repeat starting at all proves which arguments were passed and in which order.
  scripts(
      "SKILLEFFECT = {isAutoUse = function(a, b, id, level, c, d, e) return id == 100 and "
      "level == 2 and a == 0 and e == 0 end} "
      "cd4 = {getDelayTime = function(self) return 1200 end} "
      "cd5 = {getDelayTime = function(self) return 1500.7 end}");
  CDlgVehicleMainToolbar* dialog = toolbar();
  bars_.acts.clear();
  orvix::engine::GUIEvent click;
  click.type = 3;
  click.widget = dialog->cellGrid();
  click.data1 = 0;
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(dialog->autoUseSlot(), 0);
  // The script's 1500.7 loses its fraction and becomes whole milliseconds.
  EXPECT_EQ(dialog->autoUseInterval(), 1500);  // the longer of the two cool-downs
  EXPECT_EQ(dialog->autoUseSkillId(), 100u);
  EXPECT_EQ(dialog->autoUseCountdown(), 1500);
  EXPECT_EQ(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
  EXPECT_NE(shader(dialog, 3), CDlgVehicleMainToolbar::kRepeatShader);
  EXPECT_EQ(casts(), 1u);
  // One second takes 1000 from 1500 and leaves 500. The next half second reaches zero, which casts
  // and starts the count again at 1500 + 30.
  dialog->tickAutoUse(1.0f);
  EXPECT_EQ(dialog->autoUseCountdown(), 500);
  EXPECT_EQ(casts(), 1u);
  dialog->tickAutoUse(0.5f);
  EXPECT_EQ(casts(), 2u);
  EXPECT_EQ(dialog->autoUseCountdown(), 1530);  // the interval and the average delay
  // A second click stops the repeat without a use.
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(dialog->autoUseSlot(), -1);
  EXPECT_EQ(dialog->autoUseSkillId(), 0u);
  EXPECT_EQ(casts(), 2u);
  EXPECT_NE(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
  // Far longer than the interval, so a repeat that was still running would cast here.
  dialog->tickAutoUse(5.0f);
  EXPECT_EQ(casts(), 2u);
}

// Five ways to have no cool-down: a zero, no method, a text, a script error and a value that is no
// object. All must count as zero, since a repeat with no interval would cast in each frame. The
// single use still goes through.
TEST_F(VehicleToolbarTest, ZeroCooldownsLogAndUseOnce) {
  const char* const cooldowns[] = {
      "cd4 = {getDelayTime = function(self) return 0 end}",
      "cd4 = {}",
      "cd4 = {getDelayTime = function(self) return 'long' end}",
      "cd4 = {getDelayTime = function(self) error('no time') end}",
      "cd4 = 12",
  };
  for (const char* cooldown : cooldowns) {
    SCOPED_TRACE(cooldown);
    scripts(std::string("SKILLEFFECT = {isAutoUse = function() return true end} ") + cooldown);
    CDlgVehicleMainToolbar* dialog = toolbar();
    bars_.acts.clear();
    log_.clear();
    dialog->use(0);
    EXPECT_EQ(dialog->autoUseSlot(), -1);
    EXPECT_EQ(casts(), 1u);
    const Strings messages = log_.messages();
    // Searched for rather than compared with the whole log, because a failing script may add lines
    // of its own.
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "[CDlgVehicleMainToolbar::use] cd time <= 0 !\r\n"),
              messages.end());
    EXPECT_NE(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
  }
}

TEST_F(VehicleToolbarTest, WithoutTheScriptsFunctionsASlotIsUsedOnce) {
  // Runs the chunk without loading the script values, so the cool-down exists but no function says
  // that the skill repeats.
  run("cd4 = {getDelayTime = function(self) return 900 end}");
  CDlgVehicleMainToolbar* dialog = toolbar();
  bars_.acts.clear();
  dialog->use(0);
  EXPECT_EQ(dialog->autoUseSlot(), -1);
  EXPECT_EQ(casts(), 1u);
  dialog->use(1);  // no entry
  EXPECT_EQ(casts(), 1u);
}

// At half a millisecond a frame, the fraction has to be carried over. The count shows 2 after the
// first frame and 1 after the second, and two more frames bring the cast. Cutting each frame to
// whole milliseconds would stop the countdown for good.
TEST_F(VehicleToolbarTest, FramesShorterThanAMillisecondStillCountDown) {
  CDlgVehicleMainToolbar* dialog = repeating(2);
  ASSERT_EQ(dialog->autoUseCountdown(), 2);
  dialog->tickAutoUse(0.0005f);
  EXPECT_EQ(dialog->autoUseCountdown(), 2);
  dialog->tickAutoUse(0.0005f);
  EXPECT_EQ(dialog->autoUseCountdown(), 1);
  bars_.acts.clear();
  for (int frame = 0; frame < 2; ++frame) dialog->tickAutoUse(0.0005f);
  EXPECT_EQ(casts(), 1u);
}

TEST_F(VehicleToolbarTest, ARepeatMovingToAnotherSlotTakesItsHighlight) {
  CDlgVehicleMainToolbar* dialog = repeating(800);
  ASSERT_EQ(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
  // Both skills may repeat here, so using slot 3 replaces the running repeat. The old slot must
  // lose its shader, as one slot repeats at a time.
  dialog->use(3);
  EXPECT_EQ(dialog->autoUseSlot(), 3);
  EXPECT_EQ(dialog->autoUseSkillId(), 200u);
  EXPECT_EQ(shader(dialog, 3), CDlgVehicleMainToolbar::kRepeatShader);
  EXPECT_NE(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
}

TEST_F(VehicleToolbarTest, TheScriptsStopTheRepeatOnAnotherSlot) {
  // Skill 100 may repeat but does not stop others; skill 200 stops a repeat but does not repeat
  // itself. The two answers are thus tested apart from each other.
  scripts(
      "SKILLEFFECT = {isAutoUse = function(a, b, id) return id == 100 end, "
      "isStopAutoUse = function(a, b, id) return id == 200 end} "
      "cd4 = {getDelayTime = function(self) return 800 end}");
  CDlgVehicleMainToolbar* dialog = toolbar();
  dialog->use(0);
  ASSERT_EQ(dialog->autoUseSlot(), 0);
  bars_.acts.clear();
  dialog->use(3);
  EXPECT_EQ(dialog->autoUseSlot(), -1);
  EXPECT_NE(shader(dialog, 0), CDlgVehicleMainToolbar::kRepeatShader);
  // The skill that ends the repeat is itself still cast once.
  EXPECT_EQ(casts(), 1u);
}

TEST_F(VehicleToolbarTest, HidingStopsTheRepeatAndClearsTheBar) {
  scripts(
      "SKILLEFFECT = {isAutoUse = function() return true end} "
      "cd4 = {getDelayTime = function(self) return 800 end}");
  CDlgVehicleMainToolbar* dialog = toolbar();
  dialog->Show(true, false);
  dialog->use(0);
  // Hiding has to end the repeat as well as empty the bar, or later frames would go on using a
  // slot that has no entry.
  dialog->Show(false, false);
  EXPECT_EQ(dialog->autoUseSlot(), -1);
  EXPECT_EQ(dialog->actionBar()->entryCount(), 0u);
  EXPECT_EQ(dialog->cellGrid()->getItemAt(0), nullptr);
  // Showing fills the bar from the seat again by itself; the test calls no reset here.
  dialog->Show(true, false);
  EXPECT_EQ(dialog->actionBar()->entryCount(), 8u);
}

// The retry needs a number of zero or less from check and a select kind other than 3. Anything
// else, including a broken object or a script error, leaves the use pending for a later call, and
// luaUpdateCD answers true in each case.
TEST_F(VehicleToolbarTest, UpdateCdRetriesThePendingUseOnlyWhenItsCheckEnded) {
  const struct {
    const char* object;
    int32_t selectKind;
    bool retried;
  } cases[] = {
      {"obj = {check = function(self) return 0 end}", 0, true},
      {"obj = {check = function(self) return -5.5 end}", 1, true},
      {"obj = {check = function(self) return 0 end}", 3, false},
      {"obj = {check = function(self) return 40 end}", 0, false},
      {"obj = {}", 0, false},
      {"obj = {check = function(self) return 'done' end}", 0, false},
      {"obj = {check = function(self) error('broken') end}", 0, false},
      {"obj = 7", 0, false},
  };
  // Makes skill 100 wait for a target, so using slot 0 leaves it pending instead of casting it.
  bars_.needTarget[100] = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    CDlgVehicleMainToolbar* dialog = toolbar();
    // Goes to the bar directly and so passes by the dialog's own repeat handling.
    dialog->actionBar()->use(0);
    ASSERT_EQ(dialog->actionBar()->pendingUse(), 0);
    ASSERT_TRUE(run(c.object));
    vehicle_.selectKind = c.selectKind;
    bars_.acts.clear();
    EXPECT_TRUE(
        dialog->luaUpdateCD(luabind::globals(LuaManager::getInstance()->getCurrentState())["obj"]));
    EXPECT_EQ(casts(), c.retried ? 1u : 0u);
    // The pending use is a slot index, so 0 is a real slot and -1 means that nothing waits.
    EXPECT_EQ(dialog->actionBar()->pendingUse(), c.retried ? -1 : 0);
  }
}

TEST_F(VehicleToolbarTest, ThePartBarsShowTheirHealth) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  auto* root =
      control<orvix::engine::GUI_progressbar>(dialog, "maintoolbar_vehicle.progressbar.roothp");
  auto* left =
      control<orvix::engine::GUI_progressbar>(dialog, "maintoolbar_vehicle.progressbar.lefthp");
  auto* right =
      control<orvix::engine::GUI_progressbar>(dialog, "maintoolbar_vehicle.progressbar.righthp");
  // The maximum comes first and the current value second, while the caption shows them the other
  // way round.
  dialog->setRootHP(900, 450);
  EXPECT_EQ(root->getMin(), 0);
  EXPECT_EQ(root->getMax(), 900);
  EXPECT_EQ(root->getValue(), 450);
  EXPECT_EQ(std::string(root->getCaption()), "450/900");
  // A maximum of zero or less means that the vehicle lacks this part: the bar is disabled,
  // whatever the value beside it.
  dialog->setLeftHP(0, 0);
  dialog->setRightHP(-1, 3);
  EXPECT_FALSE(left->isEnabled());
  EXPECT_FALSE(right->isEnabled());
  EXPECT_EQ(std::string(left->getCaption()), "");
  // The next vehicle has both parts: both bars work again.
  dialog->setLeftHP(300, 120);
  dialog->setRightHP(200, 200);
  EXPECT_TRUE(left->isEnabled());
  EXPECT_TRUE(right->isEnabled());
  EXPECT_EQ(std::string(left->getCaption()), "120/300");
  EXPECT_EQ(right->getMax(), 200);
}

TEST_F(VehicleToolbarTest, SkillPointsAndTheExperienceCopy) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  auto* label = control<orvix::engine::GUI_label>(dialog, "maintoolbar_vehicle.label.skillpoint");
  dialog->updateSkillPoints(3);
  EXPECT_TRUE(label->isShown());
  EXPECT_EQ(std::string(label->getCaption()), "3");
  dialog->updateSkillPoints(0);
  EXPECT_FALSE(label->isShown());
  // The caption is handed over as a ready text and is shown as given, unlike the part bars, which
  // build theirs from the numbers.
  dialog->setExpBar(1000, 250, "250/1000");
  auto* exp =
      control<orvix::engine::GUI_progressbar>(dialog, "maintoolbar_vehicle.progressbar.exp");
  EXPECT_EQ(exp->getMax(), 1000);
  EXPECT_EQ(exp->getValue(), 250);
  EXPECT_EQ(std::string(exp->getCaption()), "250/1000");
}

TEST_F(VehicleToolbarTest, AsAMainToolbarItsButtonsPressesAndTooltipsWork) {
  CDlgVehicleMainToolbar* dialog = toolbar();
  // Listed in the order of kButtonNames and of MainToolbar::Button. One index reads all of them
  // together with kSounds, so a new button has to take the same place in each.
  const char* const operations[] = {
      "OnDlgMainToolbarBtnItem",  "OnDlgMainToolbarBtnQuest",     "OnDlgMainToolbarBtnTeam",
      "P2PchatShowNewMsg",        "OnDlgMainToolbarBtnGuild",     "OnDlgMainToolbarBtnSystem",
      "OnDlgMainToolbarBtnSkill", "OnDlgMainToolbarBtnBrellBird", "OnDlgMainToolbarBtnCharater"};
  for (int32_t which = 0; which < MainToolbar::kButtons; ++which) {
    const std::string name = std::string("maintoolbar_vehicle.button.") + kButtonNames[which];
    SCOPED_TRACE(name);
    auto* button = control<orvix::engine::GUI_button>(dialog, name.c_str());
    ASSERT_EQ(button, dialog->button(static_cast<MainToolbar::Button>(which)));
    // A sound of 0 sets no expectation for that button.
    if (MainToolbar::kSounds[which] != 0)
      EXPECT_EQ(button->getClickSound(), MainToolbar::kSounds[which]);
    game_.calls.clear();
    orvix::engine::GUIEvent click;
    click.type = orvix::engine::kEventClick;
    click.widget = button;
    EXPECT_EQ(dialog->ProcessMsg(&click), 2);
    // Stops the test before front() would read from an empty list.
    ASSERT_FALSE(game_.calls.empty());
    // The first call alone is compared, so an operation may be followed by further calls.
    EXPECT_EQ(game_.calls.front(), operations[which]);
  }
  // A right press marks the slot's entry pressed; the bar describes it.
  orvix::engine::GUIEvent press;
  press.type = orvix::engine::kEventRightDown;
  press.widget = dialog->cellGrid();
  press.data1 = 3;
  EXPECT_EQ(dialog->ProcessMsg(&press), 2);
  // The press is a bit in _cPress, so it is tested with a mask and other bits may be set.
  EXPECT_NE(dialog->actionBar()->getActionBarInfo(3)->_cPress & 2, 0);
  orvix::engine::SuPrompt content;
  dialog->setPromptTarget(dialog->cellGrid(), 3, 0);
  EXPECT_TRUE(dialog->OnPrompt(dialog->cellGrid(), &content));
  // Slot 1 holds skill 0 and so has no usable entry to describe; the prompt must decline it.
  dialog->setPromptTarget(dialog->cellGrid(), 1, 0);
  EXPECT_FALSE(dialog->OnPrompt(dialog->cellGrid(), &content));
}

}  // namespace
}  // namespace client::hud::test
