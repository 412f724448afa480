// The main tool bar: each button's click reaches its game operation with
// the button's own click sound, the friend button only shows a waiting
// message, the ranking control by its exact name, the soul orb at 88 of 100
// in its colour and set by "setSoulOrb", the battle's disabled buttons; a
// tool bar with a skill grid numbers its slots and presses, uses and
// describes them through its bar, and leaves a left press to the mouse
// operations that target something.
#include "client/hud/toolbars/main_toolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/toolbars/soul_orb_node.h"
#include "hud_dialog_fixture.h"
#include "main_toolbar_layouts.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "recording_action_bar_world.h"
#include "recording_toolbar_game.h"

namespace hud_tests {
namespace {

using client::hud::CDlgMainToolbar;
using client::hud::MainToolbar;
using client::hud::test::MainToolbarButtonNames;
using client::hud::test::MainToolbarLayout;
using orvix::engine::GUIEvent;
using orvix::engine::Widget;

// Fields not set here keep the defaults of GUIEvent. For a click or press on a grid, data1 carries
// the slot number; for plain buttons it stays 0.
GUIEvent eventOn(uint32_t type, Widget* widget, uint32_t data1 = 0) {
  GUIEvent event;
  event.type = type;
  event.widget = widget;
  event.data1 = data1;
  return event;
}

// Puts recorders behind the tool bar's global hooks and calls ProcessMsg directly, so a test sees
// which operation an event reaches without real mouse input. The recorders are members of the
// fixture and are registered by address, so they have to be unregistered before the fixture dies.
class MainToolbarTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    // The layout has to be on disk before a test first calls Instance, which builds the tool bar
    // from it.
    writeLayout("maintoolbar.xml", MainToolbarLayout());
    client::hud::SetMainToolbarGame(&game);
    client::hud::SetActionBarWorld(&world);
    client::hud::SetSoulOrbKeeper(&keeper);
  }
  void TearDown() override {
    // The dialogs go first, while the game, the world and the keeper are still registered, so
    // nothing they call on their way out meets a cleared hook.
    CDlgMainToolbar::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    client::hud::SetSoulOrbKeeper(nullptr);
    client::hud::SetActionBarWorld(nullptr);
    client::hud::SetMainToolbarGame(nullptr);
    // Replaces whatever state the keeper gathered during the test before the base fixture is torn
    // down.
    keeper = client::hud::SoulOrbKeeper();
    HudDialogTest::TearDown();
  }
  Widget* control(CDlgMainToolbar* bar, const std::string& name) {
    return bar->findCtrl(name.c_str());
  }

  client::hud::test::RecordingToolbarGame game;
  client::hud::test::RecordingActionBarWorld world;
  client::hud::SoulOrbKeeper keeper;
};

TEST_F(MainToolbarTest, EachButtonReachesItsGameOperationWithItsSound) {
  CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
  ASSERT_NE(bar->getWindow(), nullptr);
  // One row per button: the control's name in the layout, the one call its click must make, and
  // the number its getClickSound must return.
  struct Row {
    const char* name;
    const char* operation;
    int32_t sound;
  };
  const Row rows[] = {
      {"maintoolbar.button.item", "OnDlgMainToolbarBtnItem", 15},
      {"maintoolbar.button.quest", "OnDlgMainToolbarBtnQuest", 16},
      {"maintoolbar.button.team", "OnDlgMainToolbarBtnTeam", 17},
      {"maintoolbar.button.guild", "OnDlgMainToolbarBtnGuild", 0},
      {"maintoolbar.button.system", "OnDlgMainToolbarBtnSystem", 19},
      {"maintoolbar.button.skill", "OnDlgMainToolbarBtnSkill", 15},
      {"maintoolbar.button.bellbird", "OnDlgMainToolbarBtnBrellBird", 15},
      {"maintoolbar.button.charater", "OnDlgMainToolbarBtnCharater", 15},
      {"maintoolbar.ball_button.soulexp", "OnDlgMainToolbarBtnSoulExp", 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so the comparison below also fails if a click makes a second call or
    // reaches another button's operation.
    game.calls.clear();
    Widget* button = control(bar, row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getClickSound(), row.sound);
    GUIEvent click = eventOn(orvix::engine::kEventClick, button);
    // ProcessMsg answers 2 for an event the tool bar takes and 0 for one it leaves alone.
    EXPECT_EQ(bar->ProcessMsg(&click), 2);
    EXPECT_EQ(game.calls, std::vector<std::string>{row.operation});
  }
  // The friend button is not in the table because its click can make two calls; the next test
  // covers them.
  EXPECT_EQ(control(bar, "maintoolbar.button.friend")->getClickSound(), 18);
  EXPECT_TRUE(bar->button(MainToolbar::kGuild)->isEnabled());
}

TEST_F(MainToolbarTest, TheFriendButtonOnlyShowsAWaitingMessage) {
  CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
  GUIEvent click = eventOn(orvix::engine::kEventClick, bar->button(MainToolbar::kFriend));
  EXPECT_EQ(bar->ProcessMsg(&click), 2);
  // The order matters: the waiting message is tried first, and the community call follows when
  // there was none. With waitingMessage set, the first call stands alone.
  EXPECT_EQ(game.calls,
            (std::vector<std::string>{"P2PchatShowNewMsg", "OnDlgMainToolbarBtnCommunity"}));
  game.calls.clear();
  game.waitingMessage = true;
  EXPECT_EQ(bar->ProcessMsg(&click), 2);
  EXPECT_EQ(game.calls, std::vector<std::string>{"P2PchatShowNewMsg"});
}

TEST_F(MainToolbarTest, OtherEventsAndControlsAreHandledAsTheTableSays) {
  CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
  Widget* system = bar->button(MainToolbar::kSystem);
  Widget* item = bar->button(MainToolbar::kItem);
  // Entering and leaving are taken on the system button but left alone on the item button, so the
  // answer depends on the control as well as on the event type.
  for (uint32_t type : {orvix::engine::kEventMouseEnter, orvix::engine::kEventMouseLeave}) {
    GUIEvent onSystem = eventOn(type, system);
    GUIEvent onItem = eventOn(type, item);
    EXPECT_EQ(bar->ProcessMsg(&onSystem), 2);
    EXPECT_EQ(bar->ProcessMsg(&onItem), 0);
  }
  // The ranking control is known by its name; a click elsewhere is taken.
  GUIEvent rank = eventOn(orvix::engine::kEventClick, control(bar, "maintoolbar.button.rank"));
  EXPECT_EQ(bar->ProcessMsg(&rank), 2);
  GUIEvent window = eventOn(orvix::engine::kEventClick, bar->getWindow());
  EXPECT_EQ(bar->ProcessMsg(&window), 2);
  EXPECT_TRUE(game.calls.empty());
  // No grid, no bar: presses, tooltips and the bar's refreshes do nothing.
  for (uint32_t type : {orvix::engine::kEventLeftDown, orvix::engine::kEventRightDown,
                        orvix::engine::kEventDoubleClick}) {
    GUIEvent press = eventOn(type, item);
    EXPECT_EQ(bar->ProcessMsg(&press), 0);
  }
  // This layout has no cell control, so neither the grid nor its bar is made. The calls below must
  // cope with both being null.
  EXPECT_EQ(bar->cellGrid(), nullptr);
  EXPECT_EQ(bar->skillBar(), nullptr);
  bar->clearBar();
  bar->refreshBar();
  orvix::engine::SuPrompt content;
  EXPECT_FALSE(bar->OnPrompt(item, &content));
  EXPECT_EQ(bar->ProcessMsg(nullptr), 0);
}

TEST_F(MainToolbarTest, TheSoulOrbDrawsItsBarAtEightyEightOfAHundred) {
  CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
  orvix::engine::GUI_progressbar* orb = bar->soulOrbBar();
  ASSERT_NE(orb, nullptr);
  EXPECT_EQ(orb->getMax(), 100);
  // Nothing has called setSoulOrb yet, so 88 of 100 is what the tool bar sets while it is being
  // built.
  EXPECT_EQ(orb->getValue(), 88);
  EXPECT_EQ(orb->getNode(), client::hud::SoulOrbNode());
  int32_t colour[4] = {0, 0, 0, 0};
  ASSERT_TRUE(orb->getWidgetColor(0, colour));
  EXPECT_EQ(std::vector<int32_t>(colour, colour + 4), (std::vector<int32_t>{184, 0, 178, 217}));
  // The value comes first, then the maximum. 250 lies above the old maximum of 100, so a value cut
  // off at the old limit would fail the check below.
  bar->setSoulOrb(250, 1000);
  EXPECT_EQ(orb->getMax(), 1000);
  EXPECT_EQ(orb->getValue(), 250);
}

TEST_F(MainToolbarTest, MissingControlsAreSkipped) {
  // A copy, because the name list is a static shared by reference and two more names are added
  // here.
  std::vector<std::string> names = MainToolbarButtonNames();
  names.push_back("maintoolbar.soulorb");
  names.push_back("maintoolbar.ball_button.soulexp");
  for (const std::string& without : names) {
    SCOPED_TRACE(without);
    // The old tool bar has to go before the layout is rewritten, or Instance would hand back the
    // one built from the previous layout.
    CDlgMainToolbar::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    writeLayout("maintoolbar.xml", MainToolbarLayout(without));
    CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
    ASSERT_NE(bar->getWindow(), nullptr);
    // Both calls touch controls that may be the missing one: the orb here, the item, team, guild
    // or skill button in the next line.
    bar->setSoulOrb(1, 2);
    bar->disableButtons();
    GUIEvent click = eventOn(orvix::engine::kEventClick, bar->getWindow());
    EXPECT_EQ(bar->ProcessMsg(&click), 2);
  }
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(MainToolbarTest, ABattleDisablesItemTeamGuildAndSkill) {
  CDlgMainToolbar* bar = CDlgMainToolbar::Instance();
  bar->disableButtons();
  for (MainToolbar::Button which :
       {MainToolbar::kItem, MainToolbar::kTeam, MainToolbar::kGuild, MainToolbar::kSkill})
    EXPECT_FALSE(bar->button(which)->isEnabled()) << which;
  // These four must stay usable. The bellbird and soul-swap buttons are not checked either way.
  for (MainToolbar::Button which :
       {MainToolbar::kQuest, MainToolbar::kSystem, MainToolbar::kFriend, MainToolbar::kCharater})
    EXPECT_TRUE(bar->button(which)->isEnabled()) << which;
}

// ---- a tool bar with a skill grid ----

struct RecordedBar : client::hud::ToolbarSkillBar {
  // Not owned, and it must be set before the first call since every method writes through it. The
  // slot is written into the text, so one list comparison checks calls, order and slots together.
  std::vector<std::string>* calls = nullptr;
  void addCell(orvix::engine::GUI_cell*) override { calls->push_back("addCell"); }
  void clearActionBarInfo() override { calls->push_back("clearActionBarInfo"); }
  void clearCell() override { calls->push_back("clearCell"); }
  void updateAll() override { calls->push_back("updateAll"); }
  bool createPrompt(int32_t slot, orvix::engine::SuPrompt*) override {
    calls->push_back("createPrompt " + std::to_string(slot));
    return true;
  }
  void use(int32_t slot) override { calls->push_back("use " + std::to_string(slot)); }
  void setActionBarMouseDown(int32_t slot) override {
    calls->push_back("setActionBarMouseDown " + std::to_string(slot));
  }
};

class GridToolbar : public MainToolbar {
 public:
  explicit GridToolbar(std::vector<std::string>* record) : record_(record) {}
  void onInitDlg() override {
    // The names are matched by position and must be in place before the base onInitDlg looks the
    // controls up. Ten entries are null and skipped; the eleventh names the grid.
    controlNames_ = {nullptr, nullptr, nullptr, nullptr, nullptr,    nullptr,
                     nullptr, nullptr, nullptr, nullptr, "grid.cell"};
    MainToolbar::onInitDlg();
  }

 protected:
  // Hands the base class a recording bar, which it then owns; the vector behind it stays with the
  // test and has to outlive the tool bar.
  std::unique_ptr<client::hud::ToolbarSkillBar> makeSkillBar() override {
    auto bar = std::make_unique<RecordedBar>();
    bar->calls = record_;
    return bar;
  }

 private:
  std::vector<std::string>* record_;
};

TEST_F(MainToolbarTest, AGridsSlotsAreNumberedPressedUsedAndDescribed) {
  LayoutControl window{"window", "grid.window", {0, 0, 200, 40}, {}, "", "default"};
  // Eight slots of 20 by 20 in one row, hence 160 wide, numbered from 0 to 7.
  LayoutControl grid{"cell", "grid.cell", {2, 2, 8 * 20, 20}, {}, "", "items"};
  grid.attributes = {{"cellwidth", "20"}, {"cellheight", "20"}, {"count", "8"}};
  window.children.push_back(grid);
  writeLayout("grid.xml", orvix::test::WriteAttributeLayout({window}));
  std::vector<std::string> calls;
  auto* bar = new GridToolbar(&calls);
  ASSERT_TRUE(bar->Create("/data/gui/grid.xml", true, false));
  ASSERT_NE(bar->cellGrid(), nullptr);
  ASSERT_NE(bar->skillBar(), nullptr);
  // The bar is given the grid once as a whole, not once for each of its eight slots.
  EXPECT_EQ(calls, std::vector<std::string>{"addCell"});
  calls.clear();

  Widget* cells = bar->cellGrid();
  GUIEvent click = eventOn(orvix::engine::kEventClick, cells, 3);
  GUIEvent right = eventOn(orvix::engine::kEventRightDown, cells, 5);
  GUIEvent left = eventOn(orvix::engine::kEventLeftDown, cells, 2);
  EXPECT_EQ(bar->ProcessMsg(&click), 2);
  EXPECT_EQ(bar->ProcessMsg(&right), 2);
  EXPECT_EQ(bar->ProcessMsg(&left), 2);
  // With these mouse operations a left press answers 0 and does not reach the bar, while a right
  // press still does. The four rounds therefore add four entries for slot 5 and none for slot 2.
  for (int32_t operation : {18, 14, 15, 16}) {
    world.mouseOp = operation;
    EXPECT_EQ(bar->ProcessMsg(&left), 0) << operation;
    EXPECT_EQ(bar->ProcessMsg(&right), 2) << operation;
  }
  // An operation outside that group leaves the left press with the bar, which adds the second
  // entry for slot 2.
  world.mouseOp = 11;
  EXPECT_EQ(bar->ProcessMsg(&left), 2);
  // Sets the slot that OnPrompt describes: slot 6 here gives "createPrompt 6" in the record.
  bar->setPromptTarget(cells, 6, 0);
  orvix::engine::SuPrompt content;
  EXPECT_TRUE(bar->OnPrompt(cells, &content));
  bar->refreshBar();
  // Hiding the tool bar clears the bar's information first and its cells second, the last two
  // entries expected below.
  bar->Show(false, false);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"use 3", "setActionBarMouseDown 5", "setActionBarMouseDown 2",
                                      "setActionBarMouseDown 5", "setActionBarMouseDown 5",
                                      "setActionBarMouseDown 5", "setActionBarMouseDown 5",
                                      "setActionBarMouseDown 2", "createPrompt 6", "updateAll",
                                      "clearActionBarInfo", "clearCell"}));
  // Destroyed here, while the vector the bar records into is still alive. Calls made during
  // destruction come after the comparison and are not checked.
  orvix::engine::CDlgMgr::instance().destroyDialog(bar);
}

}  // namespace
}  // namespace hud_tests
