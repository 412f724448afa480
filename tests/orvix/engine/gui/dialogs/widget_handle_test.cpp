// The script class "GUIWidget" run from Lua against real widgets: every
// member against every widget class for its neutral answer, against empty
// and destroyed handles, and the effects of the members on their own
// classes.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/node.h"
#include "script/math_script.h"
#include "script_fixture.h"
#include "support/gui_widget_members.h"

namespace widget_handle_tests {

using orvix::engine::CDlgMgr;
using orvix::engine::Widget;
using orvix::test::FontDialogTest;

// Name, widget class of each handle the tests give to scripts as the
// global of the same name.
const std::vector<std::pair<std::string, std::string>> kHandleWidgets = {
    {"hLabel", "label"},   {"hButton", "button"}, {"hCheck", "checkbox"},
    {"hList", "listbox"},  {"hEdit", "edit"},     {"hLog", "editlog"},
    {"hBar", "scrollbar"}, {"hWin", "window"},    {"hProgress", "progressbar"},
    {"hCell", "cell"},     {"hMap", "dotmap"},
};

// Fixture for the handle tests. Each widget of the table is created directly under the root,
// outside any dialog, and exists twice for a test: as a script global and as the C++ widget of the
// same name. The tests write through one side and read through the other, so a member that only
// echoes its own value back would not pass.
class WidgetHandles : public FontDialogTest {
 public:
  // The base set-up comes first because it supplies the script state, the sized root and the font
  // that the lines after it use.
  void SetUp() override {
    FontDialogTest::SetUp();
    // The script classes are registered once in a state that the tests share, so the math types
    // are added just when the global still reads nil.
    if (global("Vector4i") == "nil") orvix::script::regMathTypes(state());
    int32_t y = 0;
    for (const auto& [name, type] : kHandleWidgets) {
      // The rectangle is x, y, width, height. With a step of 45 and a height of 40 the widgets
      // stay 5 pixels apart; the eleventh starts at y 450 and ends at 490, inside the 600 pixel
      // high root.
      const int32_t rect[4] = {10, y, 120, 40};
      y += 45;
      ASSERT_TRUE(root_->createWidget(type.c_str(), name.c_str(), "", nullptr, rect, 3));
      // The global carries the widget's own name, for example hLabel = GetWidget('hLabel'), so a
      // test can use the same word in script text and in named().
      run(name + " = GetWidget('" + name + "')");
    }
    // Icon n of the grid's items is the texture "icon<n>" for n from 0 to 9.
    CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) -> std::string {
      // An empty name is the answer for an unknown icon, and the grid then puts no item. Icon 1
      // gives the rectangle 8, 0, 8, 8, which the item test reads back from the item's image.
      if (id < 0 || id > 9) return "";
      rect[0] = 8 * id;
      rect[1] = 0;
      rect[2] = rect[3] = 8;
      return "icon" + std::to_string(id);
    });
  }

  // Undoes the set-up in an order that matters: the call-out goes first as the dialog manager
  // outlives the test, then the script's handles, then the widgets, and the base last.
  void TearDown() override {
    CDlgMgr::instance().setIconCallout(nullptr);
    // Dropping the globals before the base tear-down lets the garbage collection run there reclaim
    // the handle objects.
    run("hLabel, hButton, hCheck, hList, hEdit, hLog, hBar, hWin, hProgress, hCell, hMap, "
        "hDead = nil");
    // The lookup is checked for null, so a widget that a test has already destroyed is passed
    // over.
    for (const auto& entry : kHandleWidgets)
      if (Widget* widget = named(entry.first.c_str())) root_->destroyWidget(widget);
    FontDialogTest::TearDown();
  }

  // Finds a widget by name as its concrete class. The dynamic cast gives null both when no widget
  // has the name and when the widget is of another class.
  template <class T>
  T* widget(const char* name) {
    return dynamic_cast<T*>(named(name));
  }

  // A widget of the type whose handle the script keeps as "hDead" after
  // the widget has been destroyed.
  void makeDeadHandle(const char* type = "label") {
    // The widget gets a fixed name that is free again once it is destroyed, so the helper can be
    // called repeatedly in one test; each call overwrites hDead. A failed ASSERT here leaves only
    // this helper, not the calling test.
    const int32_t rect[4] = {0, 0, 20, 20};
    root_->createWidget(type, "hDeadWidget", "", nullptr, rect, 3);
    run("hDead = GetWidget('hDeadWidget')");
    // Proves that the handle named a live widget first; otherwise an empty handle would pass for a
    // dead one.
    ASSERT_EQ(global("hDead:IsValid()"), "true");
    // The script still holds hDead at this point, so the lookup that follows also shows that a
    // handle does not keep its widget alive.
    root_->destroyWidget(named("hDeadWidget"));
    ASSERT_EQ(named("hDeadWidget"), nullptr) << "the destroyed " << type << " still lives";
  }

  // The texture names of the grid's items, "slot:name" in slot order.
  static std::string itemsOf(const orvix::engine::GUI_cell* grid) {
    // Each entry ends in a space, the last one too, so expected texts look like "0:icon1 2:icon3 "
    // and a grid without items gives an empty string.
    std::string out;
    for (const auto& [slot, item] : grid->items())
      out += std::to_string(slot) + ":" + item->getImageName() + " ";
    return out;
  }
};

// Guards the member table that the neutral-answer tests walk: a name listed twice or missing from
// the class would weaken them without any failure there.
TEST_F(WidgetHandles, TheTableNamesEveryMemberOnce) {
  // The text defines the MEMBERS table and the check functions as script globals. In an entry,
  // field 1 is the member's name and field 3 its kind.
  run(orvix::test::kGuiWidgetMembers);
  run("local seen, dup = {}, '' "
      "for _, m in ipairs(MEMBERS) do if seen[m[1]] then dup = dup .. m[1] end seen[m[1]] = true "
      "end duplicates = dup count = #MEMBERS");
  // The count is pinned, so adding or removing a table entry means changing this number as well.
  // Script values arrive as text, hence the quoted 124.
  EXPECT_EQ(global("count"), "124");
  EXPECT_EQ(global("duplicates"), "");
  // Every name is a member of the class.
  run("missing = '' for _, m in ipairs(MEMBERS) do "
      "  if m[3] ~= 'prop' and m[3] ~= 'read' and type(hLabel[m[1]]) ~= 'function' then "
      "    missing = missing .. m[1] .. ' ' end end");
  // Entries of kind 'prop' and 'read' are left out of the search, because indexing the handle with
  // them yields the property's value and not a function.
  EXPECT_EQ(global("missing"), "");
}

// Runs the whole table against each widget class. The check receives the class name to tell a
// widget's own members from foreign ones, and collects deviations as text, so an empty string
// means that none was found.
TEST_F(WidgetHandles, MembersOfOtherClassesAnswerNeutrallyOnEveryWidget) {
  run(orvix::test::kGuiWidgetMembers);
  for (const auto& [name, type] : kHandleWidgets) {
    run("faults = checkNeutral(" + name + ", '" + type + "', '" + name + "')");
    EXPECT_EQ(global("faults"), "") << type;
  }
}

// Covers the two ways a handle can name nothing: it never had a widget, or its widget was
// destroyed. The check gets nil as the class, since no member has a class of its own here.
TEST_F(WidgetHandles, EmptyAndDestroyedHandlesAnswerNeutrallyEverywhere) {
  run(orvix::test::kGuiWidgetMembers);
  makeDeadHandle();
  run("faults = checkNeutral(GUIWidget(), nil, 'empty')");
  EXPECT_EQ(global("faults"), "");
  run("faults = checkNeutral(hDead, nil, 'dead')");
  EXPECT_EQ(global("faults"), "");
  EXPECT_EQ(global("hDead:IsValid()"), "false");
  EXPECT_EQ(global("GUIWidget():IsValid()"), "false");
  // A destroyed widget's handle no longer names it and equals an empty one.
  EXPECT_EQ(global("hDead == GUIWidget()"), "true");
  // The counterpart of the comparison before it: a dead handle equals an empty one but not a
  // handle whose widget lives.
  EXPECT_EQ(global("hDead == hLabel"), "false");
}

// Repeats the dead-handle check for a grid and a dot map, whose members reach items and dots as
// well as the widget itself.
TEST_F(WidgetHandles, DestroyedGridsAndDotMapsAnswerNeutrally) {
  run(orvix::test::kGuiWidgetMembers);
  for (const char* type : {"cell", "dotmap"}) {
    makeDeadHandle(type);
    // The handle is dropped in the same script text, so the second round starts without the first
    // round's object.
    run("faults = checkNeutral(hDead, nil, 'dead " + std::string(type) + "') hDead = nil");
    EXPECT_EQ(global("faults"), "") << type;
  }
}

// Equality goes by the widget and not by the script object: a and b come from two separate
// GetWidget calls and copy from the copying constructor, yet they compare equal.
TEST_F(WidgetHandles, HandlesCompareByTheWidgetTheyName) {
  run("a, b = GetWidget('hList'), GetWidget('hList') copy = GUIWidget(a)");
  EXPECT_EQ(global("a == b"), "true");
  EXPECT_EQ(global("copy == a"), "true");
  EXPECT_EQ(global("a == hEdit"), "false");
  EXPECT_EQ(global("GUIWidget() == GUIWidget()"), "true");
  EXPECT_EQ(global("copy:GetName()"), "hList");
  // The four constants are joined into one text, so "0123" fixes NORMAL as 0, ACCOUNT as 1,
  // PASSWORD as 2 and NUMBER as 3.
  EXPECT_EQ(global("EDITMODE.EDITMODE_NORMAL .. EDITMODE.EDITMODE_ACCOUNT .. "
                   "EDITMODE.EDITMODE_PASSWORD .. EDITMODE.EDITMODE_NUMBER"),
            "0123");
}

// Shows how the two colour properties relate and that the plain fields reach the widget's own
// getters.
TEST_F(WidgetHandles, CaptionColoursAndPlainFields) {
  Widget* label = named("hLabel");
  run("hLabel.Caption = 'Hello' hLabel.ColorRGB = 0x00FF00");
  EXPECT_EQ(label->getCaption(), "Hello");
  EXPECT_EQ(global("hLabel.Caption"), "Hello");
  int32_t r = 0, g = 0, b = 0, a = 0;
  label->getColor(&r, &g, &b, &a);
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({0, 255, 0, 255}));
  // Color packs red, green, blue and alpha from the highest byte down: red 0, green 255, blue 0
  // and alpha 255 read as 00ff00ff.
  EXPECT_EQ(global("string.format('%08x', hLabel.Color)"), "00ff00ff");
  run("hLabel.Color = 0x11223344 hLabel.OutlineColor = 0xAABBCCDD");
  // ColorRGB is the packed colour without its lowest byte, so 11223344 reads as 112233 and the
  // alpha 44 is left out.
  EXPECT_EQ(global("string.format('%06x', hLabel.ColorRGB)"), "112233");
  EXPECT_EQ(global("string.format('%08x', hLabel.OutlineColor)"), "aabbccdd");
  run("hLabel.Prompt = 'tip' hLabel.ExInfo = 'extra' hLabel.WindowZ = 5 hLabel.CapAlignH = 0 "
      "hLabel.AcceptDrag = true hLabel.fAngel = 0.5 hLabel.Shader = 'gui_teambutton'");
  EXPECT_EQ(label->getPrompt(), "tip");
  EXPECT_EQ(label->getExInfo(), "extra");
  EXPECT_EQ(label->getWindowZ(), 5);
  EXPECT_EQ(label->getCapAlignH(), 0);
  EXPECT_TRUE(label->acceptsDrag());
  EXPECT_FLOAT_EQ(label->getAngle(), 0.5f);
  EXPECT_EQ(label->getShader(), "gui_teambutton");
  // An empty shader name restores the default.
  run("hLabel.Shader = ''");
  EXPECT_EQ(label->getShader(), "GUI");
  EXPECT_EQ(global("hLabel.Shader"), "GUI");
  // Here nil is accepted and stored as an empty text, whereas Caption refuses nil, as the test of
  // refused values shows.
  run("hLabel.ExInfo = nil");
  EXPECT_EQ(label->getExInfo(), "");
  // Clearing the flag also moves the widget into its disabled state, not just the value the script
  // reads back.
  run("hLabel.Enable = false");
  EXPECT_EQ(global("hLabel.Enable"), "false");
  EXPECT_EQ(label->getState(), orvix::engine::kStateDisabled);
}

// Property writes are matched by type without Lua's usual conversions, and a mismatch raises a
// script error before the widget is touched.
TEST_F(WidgetHandles, AValueOfAnotherTypeIsRefusedAndChangesNothing) {
  Widget* label = named("hLabel");
  run("hLabel.Caption = 'Kept' hLabel.Color = 0x11223344 hLabel.WindowZ = 2");
  // Several cases would convert easily in plain Lua or C++: the number 5 to a caption, 1 to a true
  // flag, true to a number. They are refused all the same.
  const char* const assignments[] = {"hLabel.Caption = 5",      "hLabel.Caption = nil",
                                     "hLabel.Color = 'red'",    "hLabel.Show = 1",
                                     "hLabel.WindowZ = true",   "hLabel.fAngel = {}",
                                     "hLabel.Shader = hButton", "hLabel.Enable = 'yes'"};
  for (const char* assignment : assignments) {
    SCOPED_TRACE(assignment);
    // The assignment is wrapped in pcall so that the error becomes a value the test can examine
    // instead of ending the script text.
    run(std::string("ok, message = pcall(function() ") + assignment + " end)");
    EXPECT_EQ(global("ok"), "false");
    // The last argument of string.find turns pattern matching off, so the message is searched as
    // plain text.
    EXPECT_EQ(global("string.find(message, 'No matching overload found', 1, true) ~= nil"), "true")
        << global("message");
  }
  // These are the values written before the loop, which shows that no refused assignment was
  // applied in part.
  EXPECT_EQ(label->getCaption(), "Kept");
  EXPECT_EQ(global("string.format('%08x', hLabel.Color)"), "11223344");
  EXPECT_EQ(label->getWindowZ(), 2);
  EXPECT_TRUE(label->isShown());
  EXPECT_EQ(label->getShader(), "GUI");
  // A script's own field on a handle is kept beside the members.
  run("hLabel.note = 'mine' hLabel.Caption = hLabel.note");
  // The text joins three facts: the field reads 'mine', the handle still answers GetName with
  // hLabel, and the same field on another widget's handle is nil.
  EXPECT_EQ(global("hLabel.note .. hLabel:GetName() .. type(hButton.note)"), "minehLabelnil");
  EXPECT_EQ(label->getCaption(), "mine");
}

// Reading and writing Show are not symmetric: the read takes the ancestors into account, the write
// sets the widget's own flag only. A script that hides a parent therefore reads false from a child
// whose own flag is still true.
TEST_F(WidgetHandles, ShowReadsTheWholeAncestryAndWritesTheOwnFlag) {
  const int32_t rect[4] = {5, 5, 30, 20};
  Widget* child =
      root_->createWidget("label", "hChild", "", widget<orvix::engine::GUI_window>("hWin"), rect, 3)
          .get();
  ASSERT_NE(child, nullptr);
  run("hChild = GetWidget('hChild') hWin.Show = false");
  // The C++ getter reports the child's own flag, which hiding the window leaves alone; the script
  // property on the next line reads false for the same child.
  EXPECT_TRUE(child->isShown());
  EXPECT_EQ(global("hChild.Show"), "false");
  run("hWin.Show = true");
  EXPECT_EQ(global("hChild.Show"), "true");
  run("hChild.Show = false hChild = nil");
  EXPECT_FALSE(child->isShown());
  // The child is not in the table that TearDown walks, so the test destroys it itself, after the
  // script has dropped its handle.
  root_->destroyWidget(child);
}

// Covers the members that exchange a Vector4i with the script, some by value and some by filling
// the record that is passed in.
TEST_F(WidgetHandles, RecordsOfGeometryAndStateColours) {
  Widget* button = named("hButton");
  // The conversions change their argument in place. p starts as 3, 4 and becomes screen
  // coordinates; q starts from that result and has to come back to 3, 4.
  run("hButton.Border = Vector4i(1, 2, 3, 4) hButton.ClipRegion = Vector4i(5, 6, 7, 8) "
      "p = Vector4i(3, 4, 0, 0) hButton:Client2Screen(p) "
      "q = Vector4i(p.x, p.y, 0, 0) hButton:Screen2Client(q) "
      "r = Vector4i(0, 0, 0, 0) hButton:GetScreenRect(r)");
  EXPECT_EQ(std::vector<int32_t>(button->getBorder(), button->getBorder() + 4),
            std::vector<int32_t>({1, 2, 3, 4}));
  EXPECT_EQ(std::vector<int32_t>(button->getClipRect(), button->getClipRect() + 4),
            std::vector<int32_t>({5, 6, 7, 8}));
  // The expected point is computed by the widget itself rather than written as numbers, so the
  // check does not depend on where the set-up placed the button.
  int32_t x = 3, y = 4;
  button->clientToScreen(&x, &y);
  EXPECT_EQ(global("p.x .. ',' .. p.y"), std::to_string(x) + "," + std::to_string(y));
  EXPECT_EQ(global("q.x .. ',' .. q.y"), "3,4");
  int32_t screen[4];
  button->getScreenRect(screen);
  EXPECT_EQ(global("r.x .. ',' .. r.y .. ',' .. r.z .. ',' .. r.w"),
            std::to_string(screen[0]) + "," + std::to_string(screen[1]) + "," +
                std::to_string(screen[2]) + "," + std::to_string(screen[3]));

  // All five states at once, then half their opacity; red, green and blue
  // stay.
  run("hButton:setWidgetColor(Vector4i(10, 20, 30, 255), 6) hButton:setWidgetAlpha(128)");
  // The states are numbered 0 to 4, and index 6 addresses them together. The alpha of 255 given
  // with the colour is then replaced by 128 in each state.
  for (int32_t state = 0; state < 5; ++state) {
    int32_t colour[4];
    ASSERT_TRUE(button->getWidgetColor(state, colour));
    EXPECT_EQ(std::vector<int32_t>(colour, colour + 4), std::vector<int32_t>({10, 20, 30, 128}))
        << state;
    const std::string read = "c = hButton:getWidgetColor(" + std::to_string(state) + ")";
    run(read);
    EXPECT_EQ(global("c.x .. ',' .. c.y .. ',' .. c.z .. ',' .. c.w"), "10,20,30,128");
  }
  // A state outside 0..4 reads a zero record; setting one outside 0..4 and
  // 6 changes nothing.
  run("c = hButton:getWidgetColor(7) hButton:setWidgetColor(Vector4i(1, 1, 1, 1), 5) "
      "d = hButton:getWidgetColor(-1)");
  // Six digits are joined, four from c and two from d, so a zero record is shown for an index
  // above the range and for one below it.
  EXPECT_EQ(global("c.x .. c.y .. c.z .. c.w .. d.x .. d.w"), "000000");
  int32_t colour[4];
  button->getWidgetColor(2, colour);
  // Red is still 10 in state 2, so the write with index 5 did not reach this state with its 1, 1,
  // 1, 1.
  EXPECT_EQ(colour[0], 10);
  // This alpha is read back through the widget's main colour, unlike setWidgetAlpha, whose effect
  // was read from the colours of the states.
  run("hButton:setAlpha(40)");
  int32_t r = 0, g = 0, b = 0, a = 0;
  button->getColor(&r, &g, &b, &a);
  EXPECT_EQ(a, 40);
}

TEST_F(WidgetHandles, PriorityIsTheSceneNodes) {
  // The property is kept on the scene node behind the widget, so the test goes through the node to
  // see the value arrive.
  auto* node = dynamic_cast<orvix::engine::Node*>(named("hButton")->getNode());
  ASSERT_NE(node, nullptr);
  run("hButton.Priority = 12");
  EXPECT_EQ(node->attribPriority(), 12);
  EXPECT_EQ(global("hButton.Priority"), "12");
}

// Focus belongs to the root and not to the single widget. Reading compares the handle's widget
// with the holder, while writing false clears the focus whoever holds it.
TEST_F(WidgetHandles, FocusIsSetAndClearedThroughAnyHandle) {
  Widget* edit = named("hEdit");
  run("hEdit.Edit_Focus = true");
  EXPECT_EQ(root_->getFocus(), edit);
  EXPECT_EQ(global("hEdit.Edit_Focus"), "true");
  EXPECT_EQ(global("hLabel.Edit_Focus"), "false");
  // A handle of another widget clears the focus the edit box holds.
  run("hLabel.Edit_Focus = false");
  EXPECT_EQ(root_->getFocus(), nullptr);
}

// Follows a list through its editing calls, then its colours, style and scroll bar, and ends with
// answers of handles that are not list boxes.
TEST_F(WidgetHandles, ListBoxMembers) {
  auto* list = widget<orvix::engine::GUI_listbox>("hList");
  // The list grows to one, three; the insertion at 1 makes it one, two, three; 'gone' is added at
  // index 3 and deleted again; index 2 then becomes THREE. Three rows remain with row 1 selected.
  run("hList:ListBox_AddItem('one') hList:ListBox_AddItem('three') "
      "hList:ListBox_InsertItem(1, 'two') hList:ListBox_AddItem('gone') hList:ListBox_DelItem(3) "
      "hList:ListBox_ChangeItem(2, 'THREE') hList.ListBox_Select = 1");
  EXPECT_EQ(global("hList:ListBox_GetItemCount()"), "3");
  EXPECT_EQ(global("hList:ListBox_GetText(0) .. hList:ListBox_GetText(1) .. "
                   "hList:ListBox_GetText(2)"),
            "onetwoTHREE");
  EXPECT_EQ(global("hList:ListBox_SelectCap()"), "two");
  EXPECT_EQ(list->getSelect(), 1);
  // An index past the last row gives an empty text and no script error.
  EXPECT_EQ(global("hList:ListBox_GetText(9)"), "");
  run("hList:ListBox_SetSelectNoScroll(2)");
  EXPECT_EQ(global("hList.ListBox_Select"), "2");
  run("hList:ListBox_SetItemColor(0, Vector4i(9, 8, 7, 6)) c = hList:ListBox_GetItemColor(0)");
  EXPECT_EQ(global("c.x .. c.y .. c.z .. c.w"), "9876");
  run("hList.ListBox_SelColor = Vector4i(1, 2, 3, 4) hList.ListBox_UnselColor = Vector4i(5, 6, 7, "
      "8) hList.ListBox_AutoChangeSelColor = false hList.ListBox_SelStyle = 'chosen'");
  EXPECT_EQ(std::vector<int32_t>(list->getSelectColor(), list->getSelectColor() + 4),
            std::vector<int32_t>({1, 2, 3, 4}));
  EXPECT_EQ(std::vector<int32_t>(list->getUnselectColor(), list->getUnselectColor() + 4),
            std::vector<int32_t>({5, 6, 7, 8}));
  EXPECT_FALSE(list->getAutoChangeSelColor());
  EXPECT_EQ(list->getSelectStyle(), "chosen");
  run("hList.ListBox_SelStyle = nil");
  EXPECT_EQ(list->getSelectStyle(), "");
  run("bar = hList:ListBox_GetScrollBar() hList:ListBox_SetScrollBarOn(true)");
  EXPECT_EQ(global("bar:IsValid()"), "true");
  EXPECT_TRUE(list->isScrollBarShown());
  // Asking for the scroll bar again and copying the handle still gives a handle equal to the
  // first, as both name the same bar.
  EXPECT_EQ(global("bar == GUIWidget(hList:ListBox_GetScrollBar())"), "true");
  run("hList:ListBox_ClearItem() bar = nil");
  EXPECT_EQ(list->getItemCount(), 0);
  // A button's handle reads a zero colour record.
  run("c = hButton:ListBox_GetItemColor(0)");
  EXPECT_EQ(global("c.x .. c.y .. c.z .. c.w"), "0000");
  // The neutral answer is not false for each member: a widget that is no grid reports its slots as
  // locked.
  EXPECT_EQ(global("hLabel:Cell_IsLocked(0)"), "true");
}

// Checks the edit box's limits and mode first, then the life of the script callback: set, refused
// replacement, failing replacement.
TEST_F(WidgetHandles, EditMembersAndTheTextChangeCallback) {
  auto* edit = widget<orvix::engine::GUI_edit>("hEdit");
  run("hEdit.Edit_MultiLine = true hEdit.Edit_AutoReturn = true hEdit.Edit_MaxLength = 40 "
      "hEdit.Edit_MaxBytes = 60 hEdit:Edit_SetEditMode(EDITMODE.EDITMODE_PASSWORD)");
  EXPECT_TRUE(edit->isMultiLine());
  EXPECT_TRUE(edit->getAutoReturn());
  EXPECT_EQ(edit->getMaxLength(), 40);
  EXPECT_EQ(edit->getMaxBytes(), 60);
  // EDITMODE_PASSWORD is 2 in the script's table, and the widget stores that same number.
  EXPECT_EQ(edit->getEditMode(), 2);
  EXPECT_EQ(global("hEdit.Edit_MaxLength .. ',' .. hEdit.Edit_MaxBytes"), "40,60");

  run("changes = 0 hEdit:Edit_SetTestChangeLuaCallback(function() changes = changes + 1 end)");
  edit->insertChar(u'a');
  edit->insertChar(u'b');
  // Each inserted character calls the callback once, so two insertions count 2.
  EXPECT_EQ(global("changes"), "2");

  // A value that is no function is reported and keeps the callback.
  run("hEdit:Edit_SetTestChangeLuaCallback(5)");
  // The 3 in the message is Lua's type number for a number, the type of the value 5 that was
  // passed.
  EXPECT_TRUE(
      log_.contains("[GUIWidget::Edit_SetTestChangeLuaCallback]: nObjType(3) is not function! "));
  edit->insertChar(u'c');
  // The third insertion still counts, which shows that the refused value did not displace the
  // earlier callback.
  EXPECT_EQ(global("changes"), "3");
  // A failing callback is logged with its label; the edit goes on.
  run("hEdit:Edit_SetTestChangeLuaCallback(function() error('broken') end)");
  edit->insertChar(u'd');
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call GUI_edit::textChangeLuaCallback. bug:"));
  // The count stays at 3 because the failing function has taken the counting one's place; its
  // error ends up in the log and does not leave insertChar.
  EXPECT_EQ(global("changes"), "3");
  // With false the call removes the selection; with true it selects the text entered above, which
  // is why characters have to be present by now.
  run("hEdit:Edit_SelectAll(false)");
  EXPECT_FALSE(edit->hasSelection());
  run("hEdit:Edit_SelectAll(true)");
  EXPECT_TRUE(edit->hasSelection());
  run("bar = hEdit:Edit_GetScrollBar() hEdit:Edit_ShowScrollBar(true)");
  EXPECT_EQ(global("bar:IsValid()"), "true");
  EXPECT_TRUE(edit->isScrollBarShown());
  run("bar = nil");
}

// The measured size of the log's text belongs to its scene node. The test needs the fixture's
// font, since the width has to come out above zero.
TEST_F(WidgetHandles, EditLogLinesWidthAndHeightComeFromItsNode) {
  auto* log = widget<orvix::engine::GUI_editlog>("hLog");
  run("hLog.EditLog_AutoWordwrap = false hLog.EditLog_MaxLine = 30 "
      "hLog:EditLog_AddLine('first line of the log') hLog:EditLog_AddLine('second')");
  EXPECT_FALSE(log->getAutoWordwrap());
  EXPECT_EQ(log->getMaxLines(), 30);
  ASSERT_EQ(log->lines().size(), 2u);
  auto* node = dynamic_cast<orvix::engine::GUIVNode_editlog*>(log->getNode());
  ASSERT_NE(node, nullptr);
  // Brings the node up to date with the two added lines before its measurements are read and
  // compared.
  node->syncFromWidget();
  ASSERT_GT(node->linesWidth(), 0);
  // Were width and height equal, a mix-up of the two script properties would go unnoticed, so the
  // test first makes sure that they differ.
  ASSERT_NE(node->linesWidth(), node->linesHeight());
  EXPECT_EQ(global("hLog.EditLog_LinesWidth"), std::to_string(node->linesWidth()));
  EXPECT_EQ(global("hLog.EditLog_LinesHeight"), std::to_string(node->linesHeight()));
  run("hLog.EditLog_AutoScroll = false hLog.EditLog_CanvasX = 3");
  EXPECT_FALSE(log->getAutoScroll());
  EXPECT_EQ(log->getCanvasX(), 3);
  EXPECT_EQ(global("hLog.EditLog_CanvasX"), "3");
}

// Takes four smaller classes in turn, each written from the script and read from the widget.
TEST_F(WidgetHandles, ScrollBarWindowCheckBoxAndProgressBar) {
  auto* bar = widget<orvix::engine::GUI_scrollbar>("hBar");
  // The maximum is written before the position, so that 4 already lies within the range when it is
  // set.
  run("hBar.ScrollBar_Max = 10 hBar.ScrollBar_Position = 4");
  EXPECT_EQ(bar->getMax(), 10);
  EXPECT_EQ(bar->getPosition(), 4);
  EXPECT_EQ(global("hBar.ScrollBar_Position .. '/' .. hBar.ScrollBar_Max"), "4/10");
  bool posted = false;
  // The event is looked up by type and by widget, as the root's list can also hold events of other
  // widgets.
  for (const auto& event : root_->events())
    if (event.type == 14 && event.widget.get() == bar) posted = true;
  EXPECT_TRUE(posted) << "the position change posts its event";

  auto* window = widget<orvix::engine::GUI_window>("hWin");
  run("hWin.Window_AutoScroll = false hWin.Window_CanvasY = 6 hWin:Window_ShowScrollBar(true) "
      "wbar = hWin:Window_GetScrollBar()");
  EXPECT_FALSE(window->getAutoScroll());
  EXPECT_EQ(window->getCanvasY(), 6);
  EXPECT_TRUE(window->isScrollBarShown());
  // The expression yields the result of IsValid once the name is known not to be empty, so "true"
  // confirms both.
  EXPECT_EQ(global("wbar:GetName() ~= '' and wbar:IsValid()"), "true");
  run("wbar = nil");

  auto* box = widget<orvix::engine::GUI_checkbox>("hCheck");
  run("hCheck.CheckBox_Checked = true hCheck.CheckBox_AutoCheck = false");
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(box->getAutoCheck());

  auto* progress = widget<orvix::engine::GUI_progressbar>("hProgress");
  // The range 0 to 50 is in place before the position 20 is given.
  run("hProgress:Progressbar_setMin(0) hProgress:Progressbar_setMax(50) "
      "hProgress:Progressbar_setPosition(20)");
  EXPECT_EQ(progress->getMin(), 0);
  EXPECT_EQ(progress->getMax(), 50);
  EXPECT_EQ(progress->getValue(), 20);
  EXPECT_EQ(global("hProgress:Progressbar_getMax() .. ',' .. hProgress:Progressbar_getPosition()"),
            "50,20");
}

// Covers the members that need a dialog's layout record: a control created through a dialog has
// one, a widget put directly on the root has none.
TEST_F(WidgetHandles, LayoutRecordMembersWorkThroughTheOwnerDialog) {
  run("dlg = CreateDlgLua('handleDlg', 'Caption', '', 10, 10, 200, 150, 0, 0, 8, 8, 3, false, "
      "false) "
      "ok = dlg:CreateCtrl('button', 'handleBtn', 'B', '', 5, 6, 40, 20, 0, 0, 8, 8, 3) "
      "btn = GetWidget('handleBtn')");
  ASSERT_EQ(global("btn:IsValid()"), "true");
  // The record's x and z are the left edge and the width passed to CreateCtrl, 5 and 40. In the
  // alignment record z is the third of the values 0, 0, 8, 8.
  EXPECT_EQ(global("btn:GetCtrlRect().x .. ',' .. btn:GetCtrlRect().z"), "5,40");
  EXPECT_EQ(global("btn:GetCtrlAlign().z"), "8");
  // Passing nil gives a new rectangle without an alignment; the later call passes a zero record,
  // after which the alignment reads 0.
  run("btn:SetCtrlRect(Vector4i(12, 14, 50, 22), nil)");
  Widget* button = named("handleBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getWidth(), 50);
  EXPECT_EQ(global("btn:GetCtrlRect().y"), "14");
  run("btn:SetCtrlRect(Vector4i(12, 14, 50, 22), Vector4i(0, 0, 0, 0))");
  EXPECT_EQ(global("btn:GetCtrlAlign().z"), "0");
  EXPECT_EQ(global("btn:ResetCtrlRect()"), "true");
  EXPECT_EQ(global("btn:SetImage(nil, 0, 0, 1, 1)"), "false");
  // The answer is true although the test creates no file of that name, so it does not tell whether
  // an image was loaded.
  EXPECT_EQ(global("btn:SetImage('/gui/none.dds', 0, 0, 1, 1)"), "true");
  run("btn:SetOwnerDlgPromptDirty(true)");
  // The flag is set on the dialog that owns the button, which is where a refresh of the tooltip is
  // noticed.
  EXPECT_TRUE(button->getOwnerDialog()->isPromptDirty());
  // A widget outside any dialog has no record.
  EXPECT_EQ(global("hButton:GetCtrlRect()"), "nil");
  // hButton was created directly on the root, so there is no layout record to return and nothing
  // to reset.
  EXPECT_EQ(global("hButton:ResetCtrlRect()"), "false");
  // The dialog's destruction leaves the handle empty, not dangling.
  run("DestroyDlg('handleDlg') dlg = nil");
  // Clears out the manager's dialogs before the handle is examined, so that the button is gone by
  // then.
  CDlgMgr::instance().destroyAll();
  EXPECT_EQ(global("btn:IsValid()"), "false");
  // Reading through the emptied handle gives an empty text and no error, the same neutral answer
  // an empty handle gives.
  EXPECT_EQ(global("btn.Caption"), "");
  run("btn.Caption = 'x' btn = nil");
}

// Drives the grid's layout numbers from the script and checks the limits of the item count and the
// event of a selection.
TEST_F(WidgetHandles, CellPropertiesDriveTheGrid) {
  auto* grid = widget<orvix::engine::GUI_cell>("hCell");
  ASSERT_NE(grid, nullptr);
  run(orvix::test::kGuiWidgetMembers);
  // The check function writes the class's properties and reads them back in the script; the lines
  // after it compare against the grid itself.
  run("faults = checkReadBack(hCell, 'cell', 'hCell')");
  EXPECT_EQ(global("faults"), "");

  // Each dimension is set on its own, keeping the other.
  run("hCell.Cell_ItemWidth = 20");
  EXPECT_EQ(grid->getItemWidth(), 20);
  // The height still reads 4, the value it had before the width was written, so setting one does
  // not reset the other.
  EXPECT_EQ(grid->getItemHeight(), 4);
  run("hCell.Cell_ItemHeight = 16 hCell.Cell_ColSpacing = 2 hCell.Cell_RowSpacing = 3 "
      "hCell.Cell_FrameWidth = 1 hCell.Cell_FrameHeight = 2 hCell.Cell_ItemCount = 12 "
      "hCell.Cell_CanDrag = false hCell.Cell_ShowSelect = false");
  EXPECT_EQ(grid->getItemWidth(), 20);
  EXPECT_EQ(grid->getItemHeight(), 16);
  EXPECT_EQ(grid->getColSpacing(), 2);
  EXPECT_EQ(grid->getRowSpacing(), 3);
  EXPECT_EQ(grid->getFrameWidth(), 1);
  EXPECT_EQ(grid->getFrameHeight(), 2);
  EXPECT_EQ(grid->getItemCount(), 12);
  EXPECT_FALSE(grid->getCanDrag());
  EXPECT_FALSE(grid->isShowSelect());
  // Rows and columns are the grid's layout of the 120 x 40 widget.
  const int32_t columns = grid->getColCount(), rows = grid->getRowCount();
  EXPECT_GT(columns, 1);
  EXPECT_EQ(global("hCell.Cell_Col"), std::to_string(columns));
  // Rows and columns are compared with the grid's own results, so the test does not repeat the
  // layout's arithmetic.
  EXPECT_EQ(global("hCell.Cell_Row"), std::to_string(rows));
  // A count above what drop events carry is cut; a negative one ignored.
  run("hCell.Cell_ItemCount = 70000");
  EXPECT_EQ(grid->getItemCount(), orvix::engine::GUI_cell::kMaxItemCount);
  run("hCell.Cell_ItemCount = -5");
  // The ignored -5 leaves the count where the cut of 70000 had put it, at the maximum.
  EXPECT_EQ(global("hCell.Cell_ItemCount"), std::to_string(orvix::engine::GUI_cell::kMaxItemCount));

  // The selection posts event 15 with the new and the old slot.
  run("hCell.Cell_Select = 5");
  EXPECT_EQ(grid->getSelect(), 5);
  bool selected = false;
  for (const auto& event : root_->events())
    if (event.type == 15 && event.widget.get() == grid && event.data1 == 5 && event.data2 == 1)
      selected = true;
  EXPECT_TRUE(selected) << "event 15 (5, 1) for the grid";

  run("bar = hCell:Cell_GetScrollBar() hCell:Cell_ShowScrollBar(true)");
  EXPECT_TRUE(grid->isScrollBarShown());
  EXPECT_EQ(global("bar:IsValid()"), "true");
  EXPECT_EQ(global("bar:GetName()"), grid->getScrollBar()->GetObjectName());
  run("hCell:Cell_ShowScrollBar(false) bar = nil");
  EXPECT_FALSE(grid->isScrollBarShown());
}

// Works through one grid of four slots in sequence: items, icon highlight, drag flag, locks,
// labels, cool-downs and removal. Later steps build on the items that earlier ones left, so moving
// a block changes what the next one finds.
TEST_F(WidgetHandles, CellItemMembersWorkOnTheItemsOfTheirSlots) {
  auto* grid = widget<orvix::engine::GUI_cell>("hCell");
  ASSERT_NE(grid, nullptr);
  // Slots 0 to 3 belong to the grid from here on; slot 4 serves below as the first one past the
  // end.
  run("hCell.Cell_ItemCount = 4");
  // Icons come through the dialog manager's call-out; an icon it does not
  // know puts nothing, a negative slot is the first free one, and a slot
  // past the count keeps its item hidden.
  run("hCell:Cell_SetItem(0, 1) hCell:Cell_SetItem(2, 3) hCell:Cell_SetItem(1, 42)");
  // Slot 1 stays empty because the call-out answers an empty name for icon 42, whose number lies
  // above 9.
  EXPECT_EQ(itemsOf(grid), "0:icon1 2:icon3 ");
  run("hCell:Cell_SetItem(-1, 5) hCell:Cell_SetItem(4, 6)");
  // Slot 0 is taken, so the negative slot resolves to 1, the lowest free one. The item for slot 4
  // is stored too, beyond the count of 4.
  EXPECT_EQ(itemsOf(grid), "0:icon1 1:icon5 2:icon3 4:icon6 ");
  EXPECT_FALSE(grid->items().at(4)->isShown());
  // Scripts cannot reach the item past the count even though the grid's own map still holds it.
  EXPECT_EQ(global("hCell:Cell_GetItem(4):IsValid()"), "false");
  run("hCell:Cell_RemoveItem(1) hCell:Cell_RemoveItem(4)");
  EXPECT_EQ(itemsOf(grid), "0:icon1 2:icon3 ");
  orvix::engine::GUI_cell_data* item = grid->getItemAt(0);
  ASSERT_NE(item, nullptr);
  // The negative image rectangle makes the item show the icon's rectangle.
  EXPECT_EQ(item->getImageRect(0)[0], 8.0f);
  EXPECT_EQ(item->getImageRect(0)[2], 8.0f);

  run("a, b = hCell:Cell_GetItem(0), hCell:Cell_GetItem(0)");
  // Two calls for the same slot give two handles that compare equal, since both name one item.
  EXPECT_EQ(global("a:IsValid() and a == b"), "true");
  EXPECT_EQ(global("a:GetName()"), item->GetObjectName());
  EXPECT_EQ(global("hCell:Cell_GetItem(1):IsValid()"), "false");
  EXPECT_EQ(global("hCell:Cell_GetItem(-1):IsValid()"), "false");

  // The icon handle names the item's highlight overlay, whose shader the
  // shine switches.
  orvix::engine::Widget* highlight = item->getHighlight();
  ASSERT_NE(highlight, nullptr);
  // The overlay's usual shader is remembered here, so that switching the shine off can be checked
  // without assuming its name.
  const std::string plainShader = highlight->getShader();
  run("icon = hCell:Cell_GetIcon(0)");
  EXPECT_EQ(global("icon:GetName()"), highlight->GetObjectName());
  EXPECT_EQ(global("hCell:Cell_GetIcon(1):IsValid()"), "false");
  run("hCell:Cell_SetShine(0, true)");
  EXPECT_EQ(highlight->getShader(), "gui_teambutton");
  EXPECT_EQ(global("icon.Shader"), "gui_teambutton");
  // Slot 1 holds no item, so the shine has nothing to act on there, and the call passes without
  // effect.
  run("hCell:Cell_SetShine(0, false) hCell:Cell_SetShine(1, true) icon = nil");
  EXPECT_EQ(highlight->getShader(), plainShader);

  // The drag flag of a slot's item; an empty slot reads false.
  EXPECT_EQ(global("hCell:Cell_IsItemCanDrag(0)"), "true");
  run("hCell:Cell_SetItemCanDrag(0, false) hCell:Cell_SetItemCanDrag(1, true)");
  EXPECT_FALSE(item->canDrag());
  EXPECT_EQ(global("hCell:Cell_IsItemCanDrag(0)"), "false");
  // Allowing the drag on an empty slot is not remembered: it still reads false.
  EXPECT_EQ(global("hCell:Cell_IsItemCanDrag(1)"), "false");

  // Locks keep the drag permission given with them.
  run("hCell:Cell_Lock(0, true, true)");
  // The last argument of the lock call is the drag permission. It turns the flag of slot 0 back
  // on, which the step before had switched off, so a locked item can still be dragged.
  EXPECT_TRUE(grid->isLocked(0));
  EXPECT_TRUE(item->canDrag());
  EXPECT_TRUE(item->getLockImage()->isShown());
  EXPECT_EQ(global("hCell:Cell_IsLocked(0)"), "true");
  EXPECT_EQ(global("hCell:Cell_IsLocked(2)"), "false");
  run("hCell:Cell_Lock(0, false, true)");
  EXPECT_FALSE(grid->isLocked(0));
  EXPECT_FALSE(item->getLockImage()->isShown());
  run("hCell:Cell_LockAll(true, false)");
  EXPECT_TRUE(grid->isLocked(0));
  EXPECT_TRUE(grid->isLocked(2));
  // Locking with false as the last argument withdraws the drag permission from the items as well,
  // here seen on slot 2.
  EXPECT_FALSE(grid->getItemAt(2)->canDrag());
  run("hCell:Cell_LockAll(false, true)");
  // The expression is false only if both slots are unlocked.
  EXPECT_EQ(global("hCell:Cell_IsLocked(0) or hCell:Cell_IsLocked(2)"), "false");

  // The three corner labels; the top-left one only for slots of the grid.
  run("hCell:Cell_SetItemTextLT(1, '12') hCell:Cell_SetItemTextRT(0, 'x3') "
      "hCell:Cell_SetItemTextRB(0, 'new') hCell:Cell_SetItemTextLT(4, 'no') "
      "hCell:Cell_SetItemTextLT(-1, 'no') hCell:Cell_SetItemTextRT(1, 'no')");
  // The top-left label belongs to the grid's slot and not to an item, so slot 1 has one although
  // it is empty. The other two labels hang on the item.
  ASSERT_NE(grid->getLabelLT(1), nullptr);
  EXPECT_EQ(grid->getLabelLT(1)->getCaption(), "12");
  EXPECT_EQ(grid->getLabelLT(4), nullptr);
  EXPECT_EQ(grid->getLabelLT(-1), nullptr);
  EXPECT_EQ(item->getLabelRT()->getCaption(), "x3");
  EXPECT_TRUE(item->getLabelRT()->isShown());
  EXPECT_EQ(item->getLabelRB()->getCaption(), "new");
  run("hCell:Cell_SetItemTextRB(0, '')");
  // An empty text hides the label, where a text such as 'new' had made it visible.
  EXPECT_FALSE(item->getLabelRB()->isShown());

  // Cool-downs in seconds: started, ended, cleared; a zero total hides.
  run("hCell:Cell_CooldownStart(0, 10.0, 4.0) hCell:Cell_CooldownStart(2, 6.0, 1.5)");
  // The total comes before the elapsed time in the script call: slot 0 has run 4 of 10 seconds,
  // slot 2 has run 1.5 of 6.
  orvix::engine::GUI_cooldown* first = item->existingCooldown();
  orvix::engine::GUI_cooldown* third = grid->getItemAt(2)->existingCooldown();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(first->isShown());
  EXPECT_FLOAT_EQ(first->getTotal(), 10.0f);
  EXPECT_FLOAT_EQ(first->getElapsed(), 4.0f);
  EXPECT_FLOAT_EQ(third->getTotal(), 6.0f);
  run("hCell:Cell_CooldownEnd(0)");
  // Ending the cool-down of slot 0 leaves the one of slot 2 running; the clearing call that
  // follows stops that one too.
  EXPECT_FALSE(first->isShown());
  EXPECT_TRUE(third->isShown());
  run("hCell:Cell_CooldownClear()");
  EXPECT_FALSE(third->isShown());
  run("hCell:Cell_CooldownStart(2, 0, 0)");
  EXPECT_FALSE(third->isShown());

  run("hCell:Cell_RemoveItem(2) hCell:Cell_RemoveItem(3)");
  // Slot 3 was already empty, so removing its item changes nothing, and only slot 0 remains.
  EXPECT_EQ(itemsOf(grid), "0:icon1 ");
  run("hCell:Cell_ClearItem()");
  EXPECT_EQ(itemsOf(grid), "");
  // The script's handle a has named this item since before the clearing, and it stays valid
  // because the item object lives on without a slot.
  EXPECT_EQ(global("a:IsValid()"), "true") << "a cleared item is kept for reuse";
  run("a, b = nil");

  // Without a call-out no icon is put.
  CDlgMgr::instance().setIconCallout(nullptr);
  run("hCell:Cell_SetItem(0, 1)");
  // Icon 1 was accepted earlier in this test, so the empty grid is due to the removed call-out and
  // not to the icon number.
  EXPECT_EQ(itemsOf(grid), "");
}

// Covers the map area, the camera and the dots, and that rejected values leave the earlier
// settings in force.
TEST_F(WidgetHandles, DotMapMembersPlaceMoveAndRemoveDots) {
  auto* map = widget<orvix::engine::GUI_dotmap>("hMap");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(global("hMap:Dotmap_SetMap('/gui/map.dds', 0, 0, 100, 80)"), "true");
  EXPECT_FLOAT_EQ(map->getMapArea()[2], 100.0f);
  EXPECT_FLOAT_EQ(map->getMapArea()[3], 80.0f);
  EXPECT_EQ(global("hMap:Dotmap_SetMap('/gui/map.dds', 0, 0, 0, 80)"), "false");
  // A map of width 0 is refused as a whole, so the area keeps its width of 100.
  EXPECT_FLOAT_EQ(map->getMapArea()[2], 100.0f);
  EXPECT_EQ(global("hMap:Dotmap_SetCamera(50, 40, 60, 20)"), "true");
  EXPECT_FLOAT_EQ(map->getViewWidth(), 60.0f);
  EXPECT_FLOAT_EQ(map->getEffectiveX(), 50.0f);
  EXPECT_EQ(global("hMap:Dotmap_SetCamera(50, 40, -1, 20)"), "false");
  // 0/0 is NaN in Lua. It is refused just as the negative width is, and the view stays 60 wide.
  EXPECT_EQ(global("hMap:Dotmap_SetCamera(0/0, 40, 60, 20)"), "false");
  EXPECT_FLOAT_EQ(map->getViewWidth(), 60.0f);

  // The dot gets the id 3 and stands at 50, 40, the point the camera looks at.
  run("dot = hMap:Dotmap_AddDot(3, 50, 40, 6, 6, 'mark', 'a tip')");
  orvix::engine::GUI_dot* dot = map->getDot(3);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(global("dot:IsValid()"), "true");
  EXPECT_EQ(global("dot:GetName()"), dot->GetObjectName());
  EXPECT_EQ(global("dot.Prompt"), "a tip");
  EXPECT_TRUE(dot->isShown());
  // The view's centre is the widget's: the 6 x 6 dot is centred there.
  EXPECT_EQ(dot->getRect()[0], 60 - 3);
  EXPECT_EQ(dot->getRect()[1], 20 - 3);

  // No dot has the id 9, so the second call has nothing to move. The view spans 20 to 80 across
  // and 30 to 50 down, so 65, 45 is inside it.
  run("hMap:Dotmap_SetDotPosition(3, 65, 45) hMap:Dotmap_SetDotPosition(9, 1, 1)");
  EXPECT_FLOAT_EQ(dot->getWorldX(), 65.0f);
  EXPECT_FLOAT_EQ(dot->getWorldY(), 45.0f);
  // Outside the view the dot hides.
  run("hMap:Dotmap_SetDotPosition(3, 5, 5)");
  // The point 5, 5 lies outside that span in both directions; the dot is hidden but stays in the
  // map.
  EXPECT_FALSE(dot->isShown());

  // A second dot of the same id replaces the first, whose handle dies.
  run("again = hMap:Dotmap_AddDot(3, 50, 40, 4, 4, 'mark', '')");
  EXPECT_EQ(map->dotCount(), 1u);
  // Using an id again destroys the earlier dot, so a script has to take the handle returned by the
  // new call.
  EXPECT_EQ(global("dot:IsValid()"), "false");
  EXPECT_EQ(global("again:IsValid()"), "true");
  EXPECT_EQ(global("hMap:Dotmap_DelDot(3)"), "true");
  // The second deletion finds no dot of that id and says so with false, without a script error.
  EXPECT_EQ(global("hMap:Dotmap_DelDot(3)"), "false");
  EXPECT_EQ(map->dotCount(), 0u);
  EXPECT_EQ(global("again:IsValid()"), "false");
  run("dot, again = nil");
}

}  // namespace widget_handle_tests
