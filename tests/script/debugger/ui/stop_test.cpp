// The debugger opened on a running script: a stop at a breakpoint shows
// the call stack and the watches, the run buttons step and go, and closing
// the debugger lets a held script go on.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace orvix::test {
namespace {

using script::debugger::kBreak;
using script::debugger::kGo;

const char kScript[] =
    "local function twice(v)\n"  // 1
    "  local doubled = v * 2\n"  // 2
    "  return doubled\n"         // 3
    "end\n"                      // 4
    "local start = 20\n"         // 5
    "out = twice(start)\n"       // 6
    "out = out + 1\n";           // 7

using StopTest = DebuggerWindowsTest;

TEST_F(StopTest, BreakpointStopsStepsAndFillsTheWindows) {
  ASSERT_TRUE(Run("EnableDebug(true)"));
  ASSERT_TRUE(engine().enabled());
  engine().toggleBreakpoint("t.lua", 2);
  RunOnGameThread(kScript);
  ASSERT_TRUE(WaitForStopAt(2));

  OnUi([&] {
    EXPECT_EQ(Rows(state().breakpoints.list()), (std::vector<std::string>{"O { t.lua Line 2 }"}));
    std::vector<std::string> frames = Rows(state().callStack.list());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "Lua: local twice() {t.lua Line 2}");
    EXPECT_EQ(frames[1], "main:  () {t.lua Line 6}");
    EXPECT_EQ(state().callStack.list().selected(), 0);
    EXPECT_EQ(pane_->opened.back(), "t.lua:1") << "the stop line, as a 0-based index";
    // A watch typed into the new-entry row: the argument of the stopped frame.
    state().watch.clickCell(2, 0);
    gtk_entry_set_text(GTK_ENTRY(state().watch.editor()), "v");
    GdkEventKey enter{};
    enter.type = GDK_KEY_PRESS;
    enter.keyval = GDK_KEY_Return;
    EXPECT_TRUE(state().watch.onEditorKey(enter));
    auto entries = ui().watches().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, "20");
    EXPECT_EQ(entries[0].scope, 'l');
    // The locals of the frame go to the log.
    gtk_button_clicked(GTK_BUTTON(Named(state().watch.window(), "1030")));
    // Run buttons while stopped.
    EXPECT_FALSE(gtk_widget_get_sensitive(state().main.control(1016)));
    EXPECT_TRUE(gtk_widget_get_sensitive(state().main.control(1017)));
    EXPECT_TRUE(gtk_widget_get_sensitive(state().main.control(1020)));
    gtk_button_clicked(GTK_BUTTON(state().main.control(1020)));  // step
  });
  EXPECT_EQ(CountLines(log_, "name = v\t type = number\t value = 20\r\n"), 1);
  ASSERT_TRUE(WaitForStopAt(3));
  OnUi([&] {
    auto entries = ui().watches().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, "20") << "evaluated again at the new stop";
    // The caller's frame, picked in the call stack, shows its variables.
    state().callStack.list().select(1);
    state().callStack.onFrameActivated();
    EXPECT_EQ(ui().watches().level(), 1);
    EXPECT_EQ(pane_->opened.back(), "t.lua:5");
    gtk_button_clicked(GTK_BUTTON(state().main.control(1017)));  // go
  });
  ASSERT_TRUE(JoinGame());
  EXPECT_EQ(Global("out"), "41");
  ASSERT_TRUE(WaitFor([] { return !engine().paused(); }));
  OnUi([&] {
    EXPECT_TRUE(Rows(state().callStack.list()).empty()) << "no frames once the script goes on";
    EXPECT_TRUE(gtk_widget_get_sensitive(state().main.control(1016)));
    EXPECT_FALSE(gtk_widget_get_sensitive(state().main.control(1020)));
  });
  // Every log line reaches the log window.
  OnUi([&] { state().log.flush(); });
  OnUi([&] {
    EXPECT_NE(state().log.text().find("break [t.lua]{Line: 2, level: "), std::string::npos);
  });
}

TEST_F(StopTest, BreakWhileRunningDisablesBreakAtOnce) {
  ASSERT_TRUE(Run("EnableDebug(true)"));
  OnUi([&] {
    gtk_button_clicked(GTK_BUTTON(state().main.control(1016)));
    EXPECT_EQ(engine().stepMode(), kBreak);
    EXPECT_FALSE(gtk_widget_get_sensitive(state().main.control(1016)));
    EXPECT_TRUE(gtk_widget_get_sensitive(state().main.control(1017)));
    EXPECT_FALSE(gtk_widget_get_sensitive(state().main.control(1020)));
  });
  RunOnGameThread(kScript);
  ASSERT_TRUE(WaitFor([] { return engine().paused() && engine().currentLine() > 0; }))
      << "the first line run stops";
  EXPECT_LE(engine().currentLine(), 5);
  OnUi([&] { gtk_button_clicked(GTK_BUTTON(state().main.control(1017))); });
  ASSERT_TRUE(JoinGame());
}

TEST_F(StopTest, ClosingTheDebuggerLetsAHeldScriptGoOn) {
  ASSERT_TRUE(Run("EnableDebug(true)"));
  engine().toggleBreakpoint("t.lua", 7);
  RunOnGameThread(kScript);
  ASSERT_TRUE(WaitForStopAt(7));
  OnUi([&] { gtk_window_close(GTK_WINDOW(state().main.window())); });
  ASSERT_TRUE(JoinGame());
  EXPECT_EQ(Global("out"), "41");
  EXPECT_FALSE(engine().enabled());
  OnUi([&] {
    EXPECT_FALSE(state().main.visible());
    EXPECT_FALSE(state().watch.visible());
  });
  // Switched on again, the windows come back.
  ASSERT_TRUE(Run("EnableDebug(true)"));
  OnUi([&] { EXPECT_TRUE(state().main.visible()); });
}

}  // namespace
}  // namespace orvix::test
