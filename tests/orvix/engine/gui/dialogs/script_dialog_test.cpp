// The script interface of GUI events and dialogs and the script-driven
// dialog: every hook with its script function, its fallback and its failure
// label; the layout's script files; the script classes and free functions.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_services.h"
#include "script_fixture.h"

namespace script_dialog_tests {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgLua;
using orvix::engine::CDlgMgr;
using orvix::engine::GUIEvent;
using orvix::engine::SuPrompt;
using orvix::engine::Widget;
using orvix::test::LayoutControl;
using orvix::test::ScriptDialogTest;
using orvix::test::WriteAttributeLayout;

// The dialogs are made by script, so the tests hold them twice: as a script global and as a C++
// pointer from the manager. The pointer is dead once the dialog is destroyed.
class ScriptDialogs : public ScriptDialogTest {
 public:
  // A script dialog "<name>Win" made by the script "CreateDlgLua" with the
  // tooltip text "tip", shown, as the global `name`.
  CDlgLua* makeScriptDialog(const std::string& name) {
    // The global is `name` while the dialog is registered as "<name>Win"; later lookups need the
    // second one.
    run(name + " = CreateDlgLua('" + name +
        "Win', 'Caption', 'tip', 10, 10, 100, 80, 0, 0, 8, 8, 3, false, false) " + name +
        ":Show(true, false)");
    // Gives null when the script made no such dialog or one of another class, so callers check it
    // before use.
    return dynamic_cast<CDlgLua*>(CDlgMgr::instance().findDialogByName((name + "Win").c_str()));
  }

  CDlgMgr& manager() { return CDlgMgr::instance(); }
};

TEST_F(ScriptDialogs, HooksWithoutFunctionsAnswerTheirFallbacks) {
  CDlgLua* dialog = makeScriptDialog("plain");
  ASSERT_NE(dialog, nullptr);
  Widget* window = dialog->getWindow();
  GUIEvent click = event(orvix::engine::kEventClick, window);
  // With no hook set a click counts as handled, 2, while keys are passed on with 0 and a drag is
  // allowed.
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(dialog->ProcessKeyDown(4), 0);
  EXPECT_EQ(dialog->ProcessKeyUp(4), 0);
  EXPECT_TRUE(dialog->onDragItemFromHere(window, window, 1, 2));
  SuPrompt content;
  EXPECT_TRUE(dialog->OnPrompt(window, &content));
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"tip");
  // A value that is no function is stored but never called.
  run("plain:SetOnGUIEvent(5) plain:SetOnKeyDown('text')");
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(dialog->ProcessKeyDown(4), 0);
  // Without OnGUIEvent the script dialog swallows the right click that
  // would close another dialog.
  GUIEvent right = event(orvix::engine::kEventRightClick, window);
  // Sent through the manager this time, since closing on a right click would happen there.
  EXPECT_EQ(manager().onGUIEvent(&right), 2);
  EXPECT_TRUE(dialog->isShow());
  EXPECT_FALSE(log_.contains("[LUA]error occurred"));
}

TEST_F(ScriptDialogs, HooksCallTheirScriptFunctions) {
  CDlgLua* dialog = makeScriptDialog("hooked");
  ASSERT_NE(dialog, nullptr);
  Widget* window = dialog->getWindow();
  // The functions write to one shared list, so the final check covers the order of the hooks as
  // well as their arguments.
  run("calls = {} "
      "local function note(text) calls[#calls + 1] = text end "
      "hooked:SetOnGUIEvent(function(e) note('event' .. e.Type) return e.Type == 3 and 2 or 0 end) "
      "hooked:SetOnKeyDown(function(key) note('down' .. key) return key * 2 end) "
      "hooked:SetOnKeyUp(function(key) note('up' .. key) return 7 end) "
      "hooked:SetOnResize(function() note('resize') end) "
      "hooked:SetOnDestroy(function() note('destroy') end) "
      "hooked:SetOnDragItemFromHere(function(from, to, low, high) "
      "  note('drag ' .. from:GetName() .. ' ' .. tostring(to:IsValid()) .. ' ' .. low .. ' ' .. "
      "high) "
      "  return false end) "
      "hooked:SetOnPrompt(function(widget, d1, d2, prompt) "
      "  note('prompt ' .. widget:GetName() .. ' ' .. d1 .. ' ' .. d2) "
      "  prompt:setColor(4278190335) prompt:add('scripted') return true end)");
  GUIEvent click = event(orvix::engine::kEventClick, window);
  GUIEvent press = event(orvix::engine::kEventLeftDown, window);
  // A click has type 3, for which the script answers 2, and a left press has type 11, for which it
  // answers 0. Both numbers come back unchanged.
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(dialog->ProcessMsg(&press), 0);
  EXPECT_EQ(dialog->ProcessKeyDown(21), 42);
  EXPECT_EQ(dialog->ProcessKeyUp(3), 7);
  dialog->OnResize(true);
  // The missing target reaches the script as a handle whose IsValid is false, not as nil, so the
  // function can call methods on it without a check.
  EXPECT_FALSE(dialog->onDragItemFromHere(window, nullptr, 5, 6));
  // The two numbers are stored on the dialog and handed to the prompt hook as d1 and d2 by the
  // next OnPrompt.
  dialog->setPromptTarget(window, 11, 12);
  SuPrompt content;
  EXPECT_TRUE(dialog->OnPrompt(window, &content));
  // One line, not two: when the script answers true, its content stands in place of the control's
  // own "tip".
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"scripted");
  // 4278190335 in the script is 0xFF0000FF.
  EXPECT_EQ(content.lines[0].colour, 0xFF0000FFu);
  // Clears the script's reference before the dialog is destroyed. The destroy hook still runs, as
  // the last entry of the list shows.
  run("hooked = nil");
  manager().destroyDialogByName("hookedWin");
  EXPECT_EQ(global("table.concat(calls, ',')"),
            "event3,event11,down21,up3,resize,drag hookedWin false 5 6,prompt hookedWin 11 12,"
            "destroy");
  EXPECT_FALSE(log_.contains("[LUA]error occurred"));
}

// Each hook whose function fails: the label in the log line and the
// neutral answer.
TEST_F(ScriptDialogs, FailingHooksLogTheirLabelAndAnswerNeutrally) {
  CDlgLua* dialog = makeScriptDialog("broken");
  ASSERT_NE(dialog, nullptr);
  Widget* window = dialog->getWindow();
  run("local function fail() error('broken hook') end "
      "broken:SetOnGUIEvent(fail) broken:SetOnKeyDown(fail) broken:SetOnKeyUp(fail) "
      "broken:SetOnResize(fail) broken:SetOnDestroy(fail) broken:SetOnDragItemFromHere(fail) "
      "broken:SetOnPrompt(fail) broken:SetOnInitDlg(fail)");
  GUIEvent click = event(orvix::engine::kEventClick, window);
  SuPrompt content;
  // The call checks its own answer, as the hooks differ in arguments and result; the loop checks
  // the label in the log.
  struct Case {
    const char* label;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"CDlgLua::ProcessMsg", [&] { EXPECT_EQ(dialog->ProcessMsg(&click), 0); }},
      {"CDlgLua::ProcessKeyDown", [&] { EXPECT_EQ(dialog->ProcessKeyDown(9), 0); }},
      {"CDlgLua::ProcessKeyUp", [&] { EXPECT_EQ(dialog->ProcessKeyUp(9), 0); }},
      {"CDlgLua::OnResize", [&] { dialog->OnResize(true); }},
      {"CDlgLua::onDragItemFromHere",
       [&] { EXPECT_TRUE(dialog->onDragItemFromHere(window, window, 0, 0)); }},
      // The control's own tooltip text still shows.
      {"CDlgLua::OnPrompt",
       [&] {
         EXPECT_TRUE(dialog->OnPrompt(window, &content));
         // Inside a lambda this assertion leaves just the lambda, so the loop goes on to its log
         // check.
         ASSERT_EQ(content.lines.size(), 1u);
         EXPECT_EQ(content.lines[0].text, u"tip");
       }},
      {"CDlgLua::onInitDlg", [&] { dialog->onInitDlg(); }},
      {"CDlgLua::OnDestroy", [&] { dialog->OnDestroy(); }},
  };
  for (const Case& c : cases) {
    // Without this a label logged by an earlier case could satisfy the check of a later one.
    log_.clear();
    c.call();
    EXPECT_TRUE(
        log_.contains(std::string("[LUA]error occurred when call ") + c.label + ". bug: [string") &&
        log_.contains("broken hook !"))
        << c.label;
  }
  // Answers of the wrong kind fail the call too.
  run("broken:SetOnGUIEvent(function() end) "
      "broken:SetOnKeyDown(function() return 'two' end) "
      "broken:SetOnDragItemFromHere(function() return 1 end) "
      "broken:SetOnPrompt(function() return false end)");
  log_.clear();
  // The function returns nothing where a number is needed: this is logged like an error in the
  // script and answered with 0.
  EXPECT_EQ(dialog->ProcessMsg(&click), 0);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgLua::ProcessMsg. bug:"));
  EXPECT_EQ(dialog->ProcessKeyDown(9), 0);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call CDlgLua::ProcessKeyDown. bug:"));
  // The number 1 is not taken as a boolean, so the drag stays allowed, as it is when the hook
  // fails.
  EXPECT_TRUE(dialog->onDragItemFromHere(window, window, 0, 0));
  // The prompt still holds the line from the table above; without clearing it the count below
  // would be 2.
  content.clear();
  EXPECT_TRUE(dialog->OnPrompt(window, &content));
  EXPECT_EQ(content.lines.size(), 1u);
  // Removes the failing hook, so that it is not called again when the dialog is destroyed later.
  run("broken:SetOnDestroy(nil)");
}

TEST_F(ScriptDialogs, AThousandFailingCallsLeaveTheStackHeight) {
  CDlgLua* dialog = makeScriptDialog("stack");
  ASSERT_NE(dialog, nullptr);
  run("stack:SetOnGUIEvent(function() error('always') end) "
      "stack:SetOnKeyDown(function() return nil end)");
  lua_State* L = state();
  // The height is taken before the calls. One slot left behind per call would show as 1000 more at
  // the end.
  const int top = lua_gettop(L);
  GUIEvent click = event(orvix::engine::kEventClick, dialog->getWindow());
  // Two calls a round take two ways to fail: an error thrown by the script, and a nil where a
  // number is expected.
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(dialog->ProcessMsg(&click), 0);
    EXPECT_EQ(dialog->ProcessKeyDown(1), 0);
  }
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptDialogs, LayoutScriptFilesRunInOrderOncePerLoad) {
  // The scripts append to the global `order`, so it has to exist before the layout is loaded.
  writeFile("first.lua", "order[#order + 1] = 'first'\n");
  // This file finds its dialog by name and sets hooks on it while the load is running, so the
  // files must run after the dialog has its name and before the load and init hooks are called.
  writeFile("second.lua",
            "order[#order + 1] = 'second'\n"
            "local dialog = GetDlgLua('filesWin')\n"
            "dialog:SetOnXmlLoad(function(root) order[#order + 1] = 'xml ' .. "
            "root:GetAttribute('id') end)\n"
            "dialog:SetOnInitDlg(function() order[#order + 1] = 'init' end)\n");
  writeFile("third.lua", "order[#order + 1] = 'third'\n");
  LayoutControl window{"window", "filesWin", {10, 10, 100, 80}, {0, 0, 8, 8}};
  // The middle element names no file and is skipped; it leaves no empty entry in scriptFiles().
  window.innerXml = "<lua file=\"/gui/first.lua\"/><lua/><lua file=\"/gui/second.lua\"/>";
  writeLayout("files.xml", WriteAttributeLayout({window}));
  run("order = {} files = LoadGUI('/gui/files.xml')");
  EXPECT_EQ(global("table.concat(order, ',')"), "first,second,xml filesWin,init");
  // rawequal compares identity without metamethods: both functions must give the very same script
  // object, not two wrappers around one dialog.
  EXPECT_EQ(global("rawequal(files, GetDlgLua('filesWin'))"), "true");
  auto* dialog = dynamic_cast<CDlgLua*>(manager().findDialogByName("filesWin"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->scriptFiles(), (std::vector<std::string>{"/gui/first.lua", "/gui/second.lua"}));
  EXPECT_FALSE(dialog->isShow());  // loading hides the script dialog

  // Loading another layout into the same dialog runs its own file alone.
  LayoutControl other{"window", "filesWin", {10, 10, 100, 80}, {0, 0, 8, 8}};
  other.innerXml = "<lua file=\"/gui/third.lua\"/>";
  const std::string otherFile = writeLayout("files2.xml", WriteAttributeLayout({other}));
  run("order = {}");
  ASSERT_TRUE(dialog->load(otherFile.c_str(), false));
  // The hooks set by second.lua are still on the dialog and run again, although that file itself
  // did not.
  EXPECT_EQ(global("table.concat(order, ',')"), "third,xml filesWin,init");
  // The file list is replaced by a load, not extended.
  EXPECT_EQ(dialog->scriptFiles(), (std::vector<std::string>{"/gui/third.lua"}));
  run("files = nil");
}

TEST_F(ScriptDialogs, DialogFunctionsAnswerTheSameObjectOrNil) {
  EXPECT_EQ(global("GetDlgLua('neverMade')"), "nil");
  EXPECT_EQ(global("LoadGUI('/gui/missing.xml')"), "nil");
  makeScriptDialog("found");
  EXPECT_EQ(global("rawequal(found, GetDlgLua('foundWin'))"), "true");
  // The last argument is the parent; an empty GUIWidget() stands for none.
  run("btn = found:CreateCtrl('button', 'foundBtn', 'Press', 'btip', 5, 5, 30, 20, 0, 0, 0, 0, 3, "
      "GUIWidget())");
  EXPECT_EQ(global("btn:GetName()"), "foundBtn");
  // A parent that is no container: the control goes into the window.
  run("inner = found:CreateCtrl('label', 'foundLabel', '', '', 1, 1, 10, 10, 0, 0, 0, 0, 3, btn)");
  Widget* label = named("foundLabel");
  ASSERT_NE(label, nullptr);
  // The window is cast to Container so that both sides of the comparison have the same pointer
  // type.
  EXPECT_EQ(label->getParent(), static_cast<orvix::engine::Container*>(
                                    manager().findDialogByName("foundWin")->getWindow()));
  // GetDlgBase is given a control's name and answers the dialog that owns it, again as the same
  // script object.
  EXPECT_EQ(global("rawequal(GetDlgBase('foundBtn'), found)"), "true");
  EXPECT_EQ(global("rawequal(GetDlgBase('foundBtn'), GetDlgBase('foundLabel'))"), "true");
  EXPECT_EQ(global("GetDlgBase('noSuchWidget')"), "nil");
  EXPECT_EQ(global("found:GetCtrl('foundBtn'):GetName()"), "foundBtn");
  // Lookups of widgets answer an invalid handle for an unknown name, where lookups of dialogs
  // answer nil. Such a handle can still be used: its GetName gives an empty string.
  EXPECT_EQ(global("found:GetCtrl('nothing'):IsValid()"), "false");
  EXPECT_EQ(global("found:GetWindow():GetName()"), "foundWin");
  EXPECT_EQ(global("GetWidget('foundBtn'):IsValid()"), "true");
  EXPECT_EQ(global("GetWidget('nothing'):IsValid()"), "false");
  EXPECT_EQ(global("GetWidget('nothing'):GetName()"), "");
  run("found.AlwaysShow = true");
  EXPECT_EQ(global("found.AlwaysShow"), "true");
  run("found:SetPosition(40, 50)");
  // The move changes x and y and keeps the size of 100 x 80.
  EXPECT_EQ(rectOf(named("foundWin")), (std::vector<int32_t>{40, 50, 100, 80}));

  log_.clear();
  // No argument and an empty handle are both refused with false, but with log lines of their own,
  // so a script's author can tell which it was.
  EXPECT_EQ(global("found:DelCtrl()"), "false");
  EXPECT_TRUE(log_.contains("[luaDelWidget]: pWidget is null! "));
  EXPECT_EQ(global("found:DelCtrl(GUIWidget())"), "false");
  EXPECT_TRUE(log_.contains("[luaDelWidget]: pWidget->_pWidget is null! "));
  EXPECT_EQ(global("found:DelCtrl(inner)"), "true");
  EXPECT_EQ(named("foundLabel"), nullptr);
  EXPECT_EQ(global("inner:IsValid()"), "false");  // the handle tells a destroyed widget

  run("DestroyDlg('foundWin')");
  EXPECT_EQ(global("GetDlgLua('foundWin')"), "nil");
  // Destroying the dialog takes its controls along, and the handle the script still holds turns
  // invalid.
  EXPECT_EQ(global("btn:IsValid()"), "false");
  run("found, btn, inner = nil, nil, nil");
}

TEST_F(ScriptDialogs, GuiEventsReachScriptHandlersFirst) {
  CDlgLua* dialog = makeScriptDialog("routed");
  ASSERT_NE(dialog, nullptr);
  Widget* window = dialog->getWindow();
  run("seen = {} "
      "routed:SetOnGUIEvent(function(e) seen[#seen + 1] = 'dialog' .. e.Type return 2 end) "
      "function handler(e) seen[#seen + 1] = 'handler' .. e.Type .. ' ' .. e.Data1 .. ' ' .. "
      "e.Data2 .. ' ' .. e:GetWidget():GetName() "
      "  if e.Type == 3 then return 2 end if e.Type == 5 then error('bad handler') end end");
  luabind::object handler;
  ASSERT_TRUE(LuaManager::getInstance()->getLuaObj(handler, "handler", LUA_TFUNCTION));
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  // Registered for the window's name; the second name is the key under which the handler is
  // replaced at the end of the test.
  dispatcher.regGUIEventHandler("routedWin", "test", handler);
  GUIEvent click = event(orvix::engine::kEventClick, window, 7, 8);
  GUIEvent press = event(orvix::engine::kEventLeftDown, window, 1, 2);
  GUIEvent twice = event(orvix::engine::kEventDoubleClick, window, 0, 0);
  // The handler answers 2 for the click, so the event stops there and the dialog's own hook does
  // not see it.
  EXPECT_EQ(manager().onGUIEvent(&click), 2);
  // For the press the handler returns nothing, so the event goes on and the 2 is the dialog's
  // answer.
  EXPECT_EQ(manager().onGUIEvent(&press), 2);
  log_.clear();
  // A handler that fails is logged and counts as not having handled the event: the dialog still
  // gets it.
  EXPECT_EQ(manager().onGUIEvent(&twice), 2);
  EXPECT_TRUE(log_.contains("bad handler"));
  EXPECT_EQ(global("table.concat(seen, ',')"),
            "handler3 7 8 routedWin,handler11 1 2 routedWin,dialog11,handler5 0 0 routedWin,"
            "dialog5");
  // An empty object goes in under the same names, so that this test's function does not stay
  // registered.
  dispatcher.regGUIEventHandler("routedWin", "test", luabind::object());
}

TEST_F(ScriptDialogs, Data1AsWidgetIsTheEventsOwnReference) {
  CDlgLua* dialog = makeScriptDialog("drops");
  ASSERT_NE(dialog, nullptr);
  Widget* window = dialog->getWindow();
  run("names = {} drops:SetOnGUIEvent(function(e) local w = e:GetData1AsWidget() "
      "names[#names + 1] = tostring(w:IsValid()) .. ':' .. w:GetName() return 2 end)");
  // The drop carries the widget's serial in data1 and the widget itself in data1Widget; the script
  // gets the latter.
  GUIEvent drop = event(orvix::engine::kEventDrop, window, window->getSerial(), 0);
  drop.data1Widget = window;
  EXPECT_EQ(dialog->ProcessMsg(&drop), 2);
  // A number in data1 is never taken as a widget.
  GUIEvent click = event(orvix::engine::kEventClick, window,
                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), 0);
  // Here data1 holds the window's address cast to a number, but data1Widget is not set. The script
  // must get an invalid handle, not a widget made from the number.
  EXPECT_EQ(dialog->ProcessMsg(&click), 2);
  EXPECT_EQ(global("table.concat(names, ',')"), "true:dropsWin,false:");
}

TEST_F(ScriptDialogs, ADialogDestroysItselfFromItsEventHook) {
  CDlgLua* dialog = makeScriptDialog("selfish");
  ASSERT_NE(dialog, nullptr);
  // The hook destroys the dialog whose hook is running, so the manager has to come through the
  // call without using a dialog that is gone.
  run("gone = 0 selfish:SetOnDestroy(function() gone = gone + 1 end) "
      "selfish:SetOnGUIEvent(function(e) DestroyDlg('selfishWin') return 2 end)");
  // After the event below the dialog pointer must not be used; the checks work on the count and
  // the script side.
  const size_t before = manager().dialogCount();
  GUIEvent click = event(orvix::engine::kEventClick, dialog->getWindow());
  EXPECT_EQ(manager().onGUIEvent(&click), 2);
  EXPECT_EQ(manager().dialogCount(), before - 1);
  // The destroy hook ran once, although the destruction began inside another hook of the same
  // dialog.
  EXPECT_EQ(global("gone"), "1");
  EXPECT_EQ(global("GetDlgLua('selfishWin')"), "nil");
  run("selfish = nil");
}

TEST_F(ScriptDialogs, GuiScaleIsClampedAndNonFiniteValuesRefused) {
  struct Case {
    double given;
    float expected;
    bool logged;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The order of the rows matters: NaN and infinity leave the scale as it was, and they expect 4
  // because the rows before them set 4. Finite values are clamped to 0.25..4, so 0 gives 0.25 and
  // 100 gives 4, with a log line; exactly 4 passes without one.
  const std::vector<Case> cases = {
      {1.5, 1.5f, false}, {0.0, 0.25f, true},         {-3.0, 0.25f, true}, {100.0, 4.0f, true},
      {4.0, 4.0f, false}, {std::nan(""), 4.0f, true}, {inf, 4.0f, true},   {0.5, 0.5f, false}};
  for (const Case& c : cases) {
    log_.clear();
    orvix::engine::ScriptSetGUIScale(c.given);
    EXPECT_FLOAT_EQ(orvix::engine::GetGUIScale(), c.expected) << c.given;
    EXPECT_EQ(log_.contains("[SetGUIScale]"), c.logged) << c.given;
  }
  // The script function leads to the same scale as the direct call above.
  run("SetGUIScale(2)");
  EXPECT_FLOAT_EQ(orvix::engine::GetGUIScale(), 2.0f);
}

TEST_F(ScriptDialogs, PromptContentFromScripts) {
  // A line keeps the colour that holds when it is added: "one" gets the starting white and "two"
  // gets 255. The later setColor does not touch the first line.
  run("p = GUIPrompt() p:add('one') p:setColor(255) p:add('two') p._Rect = {3, 4, 5, 6} "
      "r = p._Rect");
  // The rectangle comes back as a table counted from 1, so r[1] is rect[0] on the C++ side.
  EXPECT_EQ(global("r[1] .. ',' .. r[2] .. ',' .. r[3] .. ',' .. r[4]"), "3,4,5,6");
  // The prompt belongs to the script; this pointer is good while the global p holds it.
  SuPrompt* prompt = luabind::object_cast<SuPrompt*>(luabind::globals(state())["p"]);
  ASSERT_NE(prompt, nullptr);
  ASSERT_EQ(prompt->lines.size(), 2u);
  EXPECT_EQ(prompt->lines[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(prompt->lines[1].colour, 255u);
  run("p:clear()");
  EXPECT_TRUE(prompt->lines.empty());
  // Clearing also puts the colour back to white, but keeps the rectangle: rect[2] is still 5.
  EXPECT_EQ(prompt->colour, 0xFFFFFFFFu);
  EXPECT_EQ(prompt->rect[2], 5);
  run("p, r = nil, nil");
}

}  // namespace script_dialog_tests
