// The tab control's selections and clicks as a table of steps over three
// tabs, its two log lines, and the dialog group's tab clicks calling the
// group table's show with the key (good, missing and raising groups).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "client/hud/common/tab_control.h"
#include "client/hud/settings/group_dialog.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace hud_tests {
namespace {

using client::hud::DlgTabControl;
using orvix::engine::GUI_checkbox;

// The tab callback is a plain function here and carries no state, so it records into a static
// list. SetUp empties it, and tests clear it again between steps.
std::vector<int32_t>& tabCalls() {
  static std::vector<int32_t> calls;
  return calls;
}
void recordTab(int32_t id) { tabCalls().push_back(id); }

// Five checkboxes at x = 10, 40, 70, 100 and 130, plus one button that belongs to no tab, for
// clicks that must be left alone.
std::string TabLayout() {
  LayoutControl window{"window", "testgroup", {10, 10, 300, 100}, {}, "", "default"};
  for (int i = 0; i < 5; ++i)
    window.children.push_back({"checkbox",
                               "testgroup.checkbox.tab" + std::to_string(i),
                               {10 + 30 * i, 10, 16, 16},
                               {},
                               "",
                               ""});
  window.children.push_back({"button", "testgroup.button.other", {10, 50, 60, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// A member of a group: its tabs 0..4 under the keys 0..4.
class TestGroupDialog : public client::hud::CGroupDialog {
 public:
  // UINT32_MAX marks the slot as not yet allocated. The first Instance() call allocates it, and
  // later calls reuse it to find the same dialog.
  static inline uint32_t slot = UINT32_MAX;
  static TestGroupDialog* Instance() {
    if (slot == UINT32_MAX) CDlgSingleton::allocRegistrySlot(&slot);
    return CDlgSingleton::instanceOf<TestGroupDialog>();
  }
  bool OnCreate(bool show, bool topMost) override {
    return Create(client::hud::FamilyLayoutPath("testgroup.xml").c_str(), show, topMost);
  }
  // Fills groupTabs once the controls exist. The index is the key the group's show receives, so
  // the box named tab3 has to sit at index 3.
  void onInitDlg() override {
    for (int i = 0; i < 5; ++i)
      groupTabs[i] = findCtrl(("testgroup.checkbox.tab" + std::to_string(i)).c_str());
  }
};

class TabGroupTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("testgroup.xml", TabLayout());
    tabCalls().clear();
    // Makes setDialogGroup callable from Lua; the group test sets its tables through it.
    client::hud::RegisterGroupDialogScripts(LuaManager::getInstance()->getCurrentState());
  }
  void TearDown() override {
    // The Lua global member refers to the dialog, so it is cleared before destroyAll() takes the
    // dialog away.
    LuaManager::getInstance()->DoString("group = nil shown = nil member = nil");
    orvix::engine::CDlgMgr::instance().destroyAll();
    HudDialogTest::TearDown();
  }
  GUI_checkbox* tab(TestGroupDialog* dialog, int i) {
    return dynamic_cast<GUI_checkbox*>(
        dialog->findCtrl(("testgroup.checkbox.tab" + std::to_string(i)).c_str()));
  }
  // Gives the boxes as one string in tab order, so "010" means that only the box of tab 1 is
  // checked.
  std::string checked(TestGroupDialog* dialog, int count) {
    std::string boxes;
    for (int i = 0; i < count; ++i) boxes += tab(dialog, i)->isChecked() ? '1' : '0';
    return boxes;
  }
  // Sends the click to the tab control if one is given and otherwise to the dialog, so the
  // argument that isn't used may be null.
  int32_t click(orvix::engine::Widget* widget, DlgTabControl* tabs, TestGroupDialog* dialog) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    return tabs != nullptr ? tabs->processMsg(&event) : dialog->ProcessMsg(&event);
  }
  orvix::test::CaptureAppender log_;
};

// The steps run in order on one control, each starting from the selection the last one left. The
// callback runs when the selection moves to an id that has a tab: repeating 1 only checks its box
// again, and 7 becomes the selected id with every box unchecked and no call.
TEST_F(TabGroupTest, TheTabsSelectOneIdAtATime) {
  TestGroupDialog* dialog = TestGroupDialog::Instance();
  DlgTabControl tabs("TestTabs");
  for (int i = 0; i < 3; ++i) tabs.addTab(i, tab(dialog, i));
  tabs.defaultId = 0;
  // A default is set already, yet -1 on a fresh control doesn't take it, so no box is checked.
  tabs.select(-1);  // right after construction: nothing at all
  EXPECT_EQ(checked(dialog, 3), "000");
  tabs.setCallback(recordTab);
  const struct {
    const char* name;
    int32_t select;
    bool recheckFirst;  // the box of 1 unchecked by its own click first
    std::string boxes;
    int32_t selected;
    std::vector<int32_t> calls;
  } steps[] = {
      {"select 1", 1, false, "010", 1, {1}},
      {"select 1 again after its click", 1, true, "010", 1, {}},
      {"-1 takes the default", -1, false, "100", 0, {0}},
      {"an id without a tab", 7, false, "000", 7, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    tabCalls().clear();
    // Imitates what a click on an already checked box does to it; select(1) has to put the check
    // back although the id is unchanged.
    if (s.recheckFirst) tab(dialog, 1)->setChecked(false);
    tabs.select(s.select);
    EXPECT_EQ(checked(dialog, 3), s.boxes);
    EXPECT_EQ(tabs.selectedId(), s.selected);
    EXPECT_EQ(tabCalls(), s.calls);
  }
  // Without a default, -1 unchecks every box and calls nothing.
  DlgTabControl plain("Plain");
  // This control takes over the same three boxes, which the last step above left unchecked.
  for (int i = 0; i < 3; ++i) plain.addTab(i, tab(dialog, i));
  plain.setCallback(recordTab);
  plain.select(2);
  // Drops the call made by select(2), so the empty list below speaks for -1 alone.
  tabCalls().clear();
  plain.select(-1);
  EXPECT_EQ(checked(dialog, 3), "000");
  EXPECT_EQ(plain.selectedId(), -1);
  EXPECT_TRUE(tabCalls().empty());
}

// Adding an id twice logs a line and keeps the later box; adding a null box logs its own line. Of
// the clicks that follow, only the one on the box now held for 3 selects anything.
TEST_F(TabGroupTest, ClicksSelectTheirTabAndAddTabLogs) {
  TestGroupDialog* dialog = TestGroupDialog::Instance();
  DlgTabControl tabs("TestTabs");
  tabs.addTab(0, tab(dialog, 0));
  tabs.addTab(3, tab(dialog, 1));
  tabs.addTab(3, tab(dialog, 2));  // replaces the box of 3
  tabs.addTab(4, nullptr);
  EXPECT_TRUE(log_.contains("[DlgTabControl::addTab]:Dlg(TestTabs) select ID(3) already exists!"));
  EXPECT_TRUE(log_.contains("[DlgTabControl::addTab]:Dlg(TestTabs) pCheckbox(4) is NULL!"));
  tabs.setCallback(recordTab);
  EXPECT_EQ(click(tab(dialog, 1), &tabs, nullptr), 0) << "the replaced box is no tab";
  EXPECT_EQ(click(tab(dialog, 2), &tabs, nullptr), 2);
  EXPECT_EQ(tabs.selectedId(), 3);
  // A widget that is no tab gives 0 and leaves 3 selected, so the callback list still holds a
  // single entry.
  EXPECT_EQ(click(dialog->findCtrl("testgroup.button.other"), &tabs, nullptr), 0);
  EXPECT_EQ(tabs.selectedId(), 3);
  EXPECT_EQ(tabCalls(), std::vector<int32_t>{3});
}

TEST_F(TabGroupTest, AGroupTabClickAsksTheGroupTableToShowIt) {
  TestGroupDialog* dialog = TestGroupDialog::Instance();
  auto run = [](const char* chunk) { return LuaManager::getInstance()->DoString(chunk); };
  // Stored as the base type, the one whose setDialogGroup the scripts call; TestGroupDialog itself
  // isn't registered here.
  luabind::globals(LuaManager::getInstance()->getCurrentState())["member"] =
      static_cast<client::hud::CGroupDialog*>(dialog);

  // Before the group is set: consumed and logged.
  EXPECT_EQ(click(tab(dialog, 3), nullptr, dialog), 2);
  // With no group set, the click still returns 2, so a missing group shows up only in the log.
  EXPECT_TRUE(log_.contains("[GroupDialog::ProcessMsg] - _objDialogGroup"));

  // The recorder stores the key only if self is the group table, and -1 otherwise. Tab 3 must
  // therefore leave exactly {3}, which proves both the key and the method-style call.
  ASSERT_TRUE(
      run("shown = {} group = { show = function(self, key) shown[#shown + 1] = "
          "(self == group) and key or -1 end } member:setDialogGroup(group)"));
  EXPECT_EQ(click(tab(dialog, 3), nullptr, dialog), 2);
  ASSERT_TRUE(run("assert(#shown == 1 and shown[1] == 3)"));
  EXPECT_EQ(click(dialog->findCtrl("testgroup.button.other"), nullptr, dialog), 0);

  // Each script replaces the group with a faulty one: a table without show, then a show that
  // raises. The click is consumed in both cases, and the Lua error ends in the log instead of
  // reaching the caller.
  const struct {
    const char* script;
    const char* logged;
  } groups[] = {
      {"member:setDialogGroup({})", "[GroupDialog::ProcessMsg] - _objDialogGroup:show"},
      {"member:setDialogGroup({ show = function() error('broken') end })",
       "[LUA]error occurred when call [GroupDialog::ProcessMsg]"},
  };
  for (const auto& g : groups) {
    // Empties the log so that each expected line has to come from this group's click.
    log_.clear();
    ASSERT_TRUE(run(g.script));
    EXPECT_EQ(click(tab(dialog, 0), nullptr, dialog), 2);
    EXPECT_TRUE(log_.contains(g.logged)) << g.script;
  }
}

}  // namespace
}  // namespace hud_tests
