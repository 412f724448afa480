// The context menu dialog: entry placement and width, popping up with the
// flips at the screen's edges, the choice on the button press with both
// callbacks, tooltips per entry, Reset, the entry template, and the script
// class.
#include <algorithm>
#include <string>
#include <vector>

#include "orvix/engine/gui/popup_menu_dialog.h"
#include "script_fixture.h"

namespace popup_menu_dialog_tests {

using orvix::engine::CDlgMgr;
using orvix::engine::CDlgPopMenu;
using orvix::engine::GUIEvent;
using orvix::engine::SuPrompt;
using orvix::engine::Widget;
using orvix::test::ScriptDialogTest;

// The menu is one shared instance whose entries and callbacks last beyond a single test, so each
// test calls Reset before it adds entries of its own.
class PopMenu : public ScriptDialogTest {
 public:
  CDlgPopMenu& menu() { return *CDlgPopMenu::instance(); }

  // The entry buttons in the order of their y.
  std::vector<Widget*> buttons() {
    // The items are kept by name, which says nothing of their place. As entries are stacked
    // downwards, sorting by y gives the order in which they were added. The pointers are good
    // until the next Reset.
    std::vector<Widget*> all;
    for (const auto& [name, item] : menu().items()) all.push_back(item.button.get());
    std::sort(all.begin(), all.end(),
              [](const Widget* a, const Widget* b) { return a->getY() < b->getY(); });
    return all;
  }

  // The press of the left button on an entry, as the dialog manager hands
  // it on.
  int32_t press(Widget* button) {
    // Goes straight to ProcessMsg, past the manager. The answer is 2 when the press chose an entry
    // and 0 when the event is not for the menu.
    GUIEvent down = event(orvix::engine::kEventLeftDown, button);
    return menu().ProcessMsg(&down);
  }

  std::vector<int32_t> windowRect() { return rectOf(menu().getWindow()); }
};

TEST_F(PopMenu, EntriesStackAndTakeTheWidestCaptionsWidth) {
  CDlgPopMenu::Reset();
  CDlgPopMenu::AddMenuItem("Trade", 1, true, false, nullptr);
  CDlgPopMenu::AddMenuItem("Invite", 2, true, false, nullptr);
  CDlgPopMenu::AddMenuItem("Follow", 3, true, false, nullptr);
  // A byte of caption takes 10 pixels here: "Invite" and "Follow" have six, so 60, and "Trade" has
  // five, so 50.
  EXPECT_EQ(menu().maxWidth(), 60);
  std::vector<Widget*> entries = buttons();
  ASSERT_EQ(entries.size(), 3u);
  // Before the menu pops up an entry still has its own caption's width, 50 for "Trade". Popup then
  // widens the entries to the common 60.
  EXPECT_EQ(rectOf(entries[0]), (std::vector<int32_t>{0, 0, 50, 20}));
  CDlgPopMenu::Popup(30, 40);
  EXPECT_TRUE(CDlgPopMenu::isShown());
  EXPECT_EQ(CDlgMgr::instance().getPopupDialog(), &menu());
  EXPECT_EQ(windowRect()[0], 30);
  EXPECT_EQ(windowRect()[1], 40);
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(rectOf(entries[i]), (std::vector<int32_t>{0, 20 * static_cast<int32_t>(i), 60, 20}));
  CDlgPopMenu::hide();
  EXPECT_FALSE(CDlgPopMenu::isShown());
  // Hiding gives back the manager's popup place, which Popup had taken.
  EXPECT_EQ(CDlgMgr::instance().getPopupDialog(), nullptr);
}

TEST_F(PopMenu, PopupFlipsAtTheScreensEdges) {
  CDlgPopMenu::Reset();
  // Ten bytes: 100 pixels wide; three entries: 60 high.
  for (uint32_t id = 0; id < 3; ++id)
    CDlgPopMenu::AddMenuItem("0123456789", id, true, false, nullptr);
  struct Case {
    int32_t x, y, left, top;
  };
  // The edges follow from the last two cases: 220 + 100 = 320 and 180 + 60 = 240 still fit, one
  // pixel more does not. A menu that does not fit opens to the other side of the point, so 221
  // gives 221 - 100 = 121 and 181 gives 181 - 60 = 121. Negative positions become 0.
  for (const Case& c : {Case{310, 100, 210, 100}, Case{100, 200, 100, 140}, Case{-5, -7, 0, 0},
                        Case{220, 180, 220, 180}, Case{221, 181, 121, 121}}) {
    // The menu stays shown between the cases, so this also covers popping up again at another
    // place.
    CDlgPopMenu::Popup(c.x, c.y);
    EXPECT_EQ(windowRect()[0], c.left) << c.x;
    EXPECT_EQ(windowRect()[1], c.top) << c.y;
  }
  // No entries: nothing shows.
  CDlgPopMenu::hide();
  CDlgPopMenu::Reset();
  CDlgPopMenu::Popup(10, 10);
  EXPECT_FALSE(CDlgPopMenu::isShown());
}

TEST_F(PopMenu, APressCallsTheNativeThenTheScriptCallbackAndHides) {
  CDlgPopMenu::Reset();
  CDlgPopMenu::AddMenuItem("Trade", 11, true, false, nullptr);
  CDlgPopMenu::AddMenuItem("Invite", 22, false, false, nullptr);
  std::vector<std::string> calls;
  // The function refers to a local of this test and stays with the menu until a Reset, so a later
  // test must not press an entry before it has reset the menu.
  CDlgPopMenu::setCallback([&](uint32_t id) { calls.push_back("native " + std::to_string(id)); });
  run("menuCalls = '' CDlgPopMenu.SetLuaCallback(function(id) menuCalls = menuCalls .. id end)");
  CDlgPopMenu::Popup(10, 10);
  std::vector<Widget*> entries = buttons();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_FALSE(entries[1]->isEnabled()) << "added disabled";
  // A press passed straight to the dialog counts as a choice even on the disabled entry:
  // ProcessMsg does not look at the enabled state.
  EXPECT_EQ(press(entries[1]), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"native 22"});
  EXPECT_EQ(global("menuCalls"), "22");
  EXPECT_FALSE(CDlgPopMenu::isShown());
  EXPECT_EQ(menu().items().size(), 2u) << "the entries stay after a choice";
  // Events of other kinds or other widgets are not the menu's.
  CDlgPopMenu::Popup(10, 10);
  // The choice is made on the button press, so a click on an entry is left alone, and so is a
  // press on the menu's own window.
  GUIEvent click = event(orvix::engine::kEventClick, entries[0]);
  EXPECT_EQ(menu().ProcessMsg(&click), 0);
  GUIEvent other = event(orvix::engine::kEventLeftDown, menu().getWindow());
  EXPECT_EQ(menu().ProcessMsg(&other), 0);
  EXPECT_TRUE(CDlgPopMenu::isShown());
  // A failing script callback is logged; the menu still hides.
  run("CDlgPopMenu.SetLuaCallback(function(id) error('menu broke') end)");
  EXPECT_EQ(press(entries[0]), 2);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgPopMenu::ProcessMsg. bug:"));
  EXPECT_TRUE(log_.contains("menu broke"));
  EXPECT_FALSE(CDlgPopMenu::isShown());
  // The native callback ran for the second press too, so an error in the script function does not
  // cost the native side its call.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PopMenu, TooltipsBelongToTheirEntriesAndResetDropsEverything) {
  CDlgPopMenu::Reset();
  SuPrompt tip;
  // The colour is set before the text, because a line takes the colour that holds when it is
  // added.
  tip.setColor(0xFF00FF00u);
  tip.addString("trade with");
  // This entry is disabled, and its tooltip must still be answered.
  CDlgPopMenu::AddMenuItem("Trade", 1, false, false, &tip);
  CDlgPopMenu::AddMenuItem("Plain", 2, true, false, nullptr);
  std::vector<Widget*> entries = buttons();
  SuPrompt content;
  // The receiving prompt is white, yet the line below comes out in the tip's green: lines bring
  // their colour along.
  content.setColor(0xFFFFFFFFu);
  EXPECT_TRUE(menu().OnPrompt(entries[0], &content));
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"trade with");
  EXPECT_EQ(content.lines[0].colour, 0xFF00FF00u);
  SuPrompt none;
  EXPECT_FALSE(menu().OnPrompt(entries[1], &none));
  EXPECT_TRUE(none.lines.empty());

  // Reset removes the buttons and the callbacks set before it.
  int called = 0;
  CDlgPopMenu::setCallback([&](uint32_t) { ++called; });
  // The name is copied out now, since Reset removes the button and entries[0] must not be used
  // after it.
  const std::string oldName = entries[0]->GetObjectName();
  CDlgPopMenu::Reset();
  EXPECT_TRUE(menu().items().empty());
  EXPECT_EQ(menu().maxWidth(), 0);
  EXPECT_EQ(named(oldName.c_str()), nullptr);
  CDlgPopMenu::AddMenuItem("Again", 5, true, false, nullptr);
  // With both callbacks gone the press is still taken and answered with 2.
  EXPECT_EQ(press(buttons()[0]), 2);
  EXPECT_EQ(called, 0);
}

TEST_F(PopMenu, TemplatesMakeTheEntriesEachUnderItsOwnName) {
  CDlgPopMenu::Reset();
  EXPECT_FALSE(CDlgPopMenu::loadTemplate("/gui/absent.xml"));
  EXPECT_TRUE(log_.contains("CDlgPopMenu::loadTemplate(/gui/absent.xml),open failed.\r\n"));
  // A file that opens but holds just a comment has no root element, which is reported apart from a
  // file that does not open.
  const std::string empty = writeFile("empty.xml", "<!-- nothing -->");
  EXPECT_FALSE(CDlgPopMenu::loadTemplate(empty.c_str()));
  EXPECT_TRUE(log_.contains("CDlgPopMenu::loadTemplate(/gui/empty.xml),no root element.\r\n"));
  EXPECT_FALSE(menu().hasTemplate());
  CDlgPopMenu::AddMenuItem("Plain", 1, true, false, nullptr);
  ASSERT_EQ(buttons().size(), 1u);
  // Without a template the entries are plain buttons.
  EXPECT_STREQ(buttons()[0]->GetClassName(), "GUI_button");

  // A template that carries a name: each entry still gets its own control.
  CDlgPopMenu::Reset();
  const std::string file = writeFile(
      "entry.xml",
      "<label id=\"menuTplEntry\" caption=\"tpl\"><rect value=\"5,5,30,14\" align=\"0,0,8,8\"/>"
      "</label>");
  ASSERT_TRUE(CDlgPopMenu::loadTemplate(file.c_str()));
  CDlgPopMenu::AddMenuItem("One", 1, true, false, nullptr);
  CDlgPopMenu::AddMenuItem("Two", 2, true, false, nullptr);
  std::vector<Widget*> entries = buttons();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[0], entries[1]);
  EXPECT_STREQ(entries[0]->GetClassName(), "GUI_label");
  EXPECT_EQ(entries[0]->getCaption(), "One");
  // Place and height are the menu's, 20 and 20, not the template's 5 and 14. The width of 30 fits
  // both the template and the three-byte caption.
  EXPECT_EQ(rectOf(entries[1]), (std::vector<int32_t>{0, 20, 30, 20}));
  // No entry keeps the template's name; otherwise the second one would meet the first under it.
  EXPECT_EQ(named("menuTplEntry"), nullptr);
}

// Hiding the menu gives up the popup place only when the menu holds it:
// another dialog in that place stays shown.
TEST_F(PopMenu, HidingTheMenuLeavesAnotherPopupInPlace) {
  run("otherPopup = CreateDlgLua('otherPopup', '', '', 10, 10, 50, 50, 0, 0, 8, 8, 3, false, "
      "false) otherPopup:Show(true, false)");
  orvix::engine::CDlgBase* other = CDlgMgr::instance().findDialogByName("otherPopup");
  ASSERT_NE(other, nullptr);
  CDlgPopMenu::Reset();
  CDlgPopMenu::AddMenuItem("Trade", 1, true, false, nullptr);
  // Put into the popup place by hand, while the menu has entries but is not shown.
  CDlgMgr::instance().setPopupDialog(other);
  CDlgPopMenu::hide();
  EXPECT_EQ(CDlgMgr::instance().getPopupDialog(), other);
  EXPECT_TRUE(other->isShow());
  // Popping up takes the place and hides the other one.
  CDlgPopMenu::Popup(10, 10);
  EXPECT_EQ(CDlgMgr::instance().getPopupDialog(), &menu());
  EXPECT_FALSE(other->isShow());
  // Lets go of the script's reference to the dialog.
  run("otherPopup = nil");
}

TEST_F(PopMenu, ScriptsDriveTheMenuThroughTheClassTable) {
  // The second entry leaves the tooltip argument out, which scripts may do.
  run("CDlgPopMenu.Reset() "
      "local tip = GUIPrompt() tip:add('hint') "
      "CDlgPopMenu.AddMenuItem('Alpha', 7, true, false, tip) "
      "CDlgPopMenu.AddMenuItem('Beta', 8, true, false) "
      "chosen = -1 CDlgPopMenu.SetLuaCallback(function(id) chosen = id end) "
      "CDlgPopMenu.Popup(300, 10)");
  EXPECT_TRUE(CDlgPopMenu::isShown());
  // "Alpha" is the widest at 50 pixels: 300 + 50 = 350 passes the edge at 320, so the left side is
  // 250.
  EXPECT_EQ(windowRect()[0], 300 - 50) << "near the right edge the menu opens to the left";
  std::vector<Widget*> entries = buttons();
  ASSERT_EQ(entries.size(), 2u);
  SuPrompt content;
  EXPECT_TRUE(menu().OnPrompt(entries[0], &content));
  press(entries[0]);
  EXPECT_EQ(global("chosen"), "7");
  // Drops the script function along with the entries before the test ends.
  run("CDlgPopMenu.Reset()");
}

}  // namespace popup_menu_dialog_tests
