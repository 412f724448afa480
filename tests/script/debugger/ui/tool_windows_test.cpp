// The tool windows without a stop: the watch list's cells, the file list,
// the find window, the log window and the keys every window passes on.
#include <gtest/gtest.h>

#include "orvix/kernel/codepage.h"
#include "support/gdk_key_event.h"
#include "ui_fixture.h"

namespace orvix::test {
namespace {

using ToolWindowsTest = DebuggerWindowsTest;

TEST_F(ToolWindowsTest, WatchCellsEditByTheirColumn) {
  OnUi([&] {
    dui::WatchWindow& watch = state().watch;
    auto type = [&](int x, int y, const std::string& text) {
      watch.clickCell(x, y);
      if (!gtk_widget_get_visible(watch.editor())) return false;
      gtk_entry_set_text(GTK_ENTRY(watch.editor()), text.c_str());
      return watch.onEditorKey(KeyPress(GDK_KEY_Return));
    };
    int row = watch.rowHeight();
    int w0 = 50, w1 = 220;
    EXPECT_TRUE(type(5, 0, "alpha"));
    EXPECT_TRUE(type(5, row + 2, "beta"));
    ASSERT_EQ(ui().watches().entries().size(), 2u);
    // The type column of an existing row: the text becomes its value text.
    watch.clickCell(w0 + w1 + 5, row + 2);
    EXPECT_TRUE(gtk_widget_get_visible(watch.editor()));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(watch.editor())), "unknown");
    EXPECT_EQ(watch.editColumn(), 2);
    gtk_entry_set_text(GTK_ENTRY(watch.editor()), "typed");
    EXPECT_TRUE(watch.onEditorKey(KeyPress(GDK_KEY_Return)));
    EXPECT_EQ(ui().watches().entries()[1].value, "typed");
    // Below the last row: the value column does nothing, the name column
    // opens an empty editor for a new watch.
    watch.clickCell(w0 + 5, 5 * row);
    EXPECT_FALSE(gtk_widget_get_visible(watch.editor()));
    watch.clickCell(5, 5 * row);
    EXPECT_TRUE(gtk_widget_get_visible(watch.editor()));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(watch.editor())), "");
    EXPECT_EQ(watch.editRow(), 2);
    EXPECT_TRUE(watch.onEditorKey(KeyPress(GDK_KEY_Escape)));
    EXPECT_FALSE(gtk_widget_get_visible(watch.editor()));
    // A name with control characters is refused, a long one cut to 259
    // bytes; an emptied name removes its row.
    EXPECT_TRUE(type(5, 5 * row, "bad\tname"));
    EXPECT_EQ(ui().watches().entries().size(), 2u);
    EXPECT_TRUE(type(5, 5 * row, std::string(300, 'x')));
    ASSERT_EQ(ui().watches().entries().size(), 3u);
    EXPECT_EQ(ui().watches().entries()[2].name, std::string(259, 'x'));
    EXPECT_TRUE(type(5, 0, ""));
    ASSERT_EQ(ui().watches().entries().size(), 2u);
    EXPECT_EQ(ui().watches().entries()[0].name, "beta");
    EXPECT_FALSE(watch.onEditorKey(KeyPress(GDK_KEY_a))) << "other keys go to the editor";
  });
  EXPECT_GE(CountLines(log_,
                       "[ScriptDebugger] a watch name must be 1 to 259 characters without control "
                       "characters.\r\n"),
            1);
}

TEST_F(ToolWindowsTest, FileListFiltersLoadedChunksAndOpensThem) {
  ASSERT_TRUE(manager_->DoBuffer("x = 1", 5, "/scripts/Alpha.lua"));
  ASSERT_TRUE(manager_->DoBuffer("x = 2", 5, "/scripts/alpha.lua"));
  ASSERT_TRUE(manager_->DoBuffer("x = 3", 5, "/scripts/beta.lua"));
  ASSERT_TRUE(manager_->DoBuffer("x = 4", 5, "../outside.lua"));
  OnUi([&] {
    dui::FileListWindow& files = state().files;
    files.refill();
    gtk_entry_set_text(GTK_ENTRY(files.filter()), "ALPHA");
    EXPECT_EQ(Rows(files.list()), (std::vector<std::string>{"/scripts/alpha.lua"}))
        << "names differing in case are one entry, the filter is lower-cased";
    gtk_entry_set_text(GTK_ENTRY(files.filter()), "");
    EXPECT_EQ(Rows(files.list()), (std::vector<std::string>{"../outside.lua", "/scripts/alpha.lua",
                                                            "/scripts/beta.lua"}));
    // Shift+Alt+O from the log window focuses the filter.
    EXPECT_TRUE(
        PressKey(state().log.window(), GDK_KEY_O, GdkModifierType(GDK_SHIFT_MASK | GDK_MOD1_MASK)));
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(files.window())), files.filter());
    // Down wraps from the last row to the first; Enter opens the selection.
    files.list().select(2);
    EXPECT_TRUE(files.onKey(KeyPress(GDK_KEY_Down), files.filter()));
    EXPECT_EQ(files.list().selected(), 0);
    EXPECT_TRUE(files.onKey(KeyPress(GDK_KEY_Up), files.list().view()));
    EXPECT_EQ(files.list().selected(), 2);
    EXPECT_TRUE(files.onKey(KeyPress(GDK_KEY_Return), files.filter()));
    EXPECT_EQ(pane_->opened, (std::vector<std::string>{"/scripts/beta.lua:0"}));
    EXPECT_FALSE(files.onKey(KeyPress(GDK_KEY_Return), nullptr))
        << "Enter elsewhere is not the list's";
    // A name that leads out of the installation folder is not opened.
    files.list().select(0);
    files.openSelected();
    EXPECT_EQ(pane_->opened.size(), 1u);
  });
  EXPECT_EQ(log_.lines().empty(), false);
  bool refused = false;
  for (const std::string& line : log_.messages())
    refused |=
        line.find("../outside.lua lies outside the installation folder") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(ToolWindowsTest, FindWindowGoesToLinesFunctionsAndText) {
  OnUi([&] {
    dui::FindWindow& find = state().find;
    EXPECT_FALSE(find.visible()) << "starts hidden";
    find.show(0);
    EXPECT_TRUE(find.visible());
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(find.window())), find.lineField());
    gtk_entry_set_text(GTK_ENTRY(find.lineField()), "12abc");
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Return), find.lineField()));
    EXPECT_EQ(pane_->opened.back(), ":11");
    EXPECT_FALSE(find.visible());

    pane_->word = "absent";
    find.show(1);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(find.findField())), "absent")
        << "the word at the caret";
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Return), find.findField()));
    EXPECT_TRUE(find.visible()) << "text not found keeps the window open";
    gtk_entry_set_text(GTK_ENTRY(find.findField()), "present");
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Return), find.findField()));
    EXPECT_FALSE(find.visible());

    find.setFunctions(
        {{"function Alpha()", 3}, {"local function beta()", 9}, {"function gamma_BETA()", 20}});
    find.show(2);
    gtk_entry_set_text(GTK_ENTRY(find.functionFilter()), "BETA");
    EXPECT_EQ(Rows(find.functionList()),
              (std::vector<std::string>{"function gamma_BETA()", "local function beta()"}));
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Up), find.functionFilter()));
    EXPECT_EQ(find.functionList().selected(), 1) << "Up from the first row goes to the last";
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Return), find.functionFilter()));
    EXPECT_EQ(pane_->opened.back(), ":9");
    EXPECT_FALSE(find.visible());
    find.show(2);
    EXPECT_TRUE(find.onKey(KeyPress(GDK_KEY_Escape), find.functionList().view()));
    EXPECT_FALSE(find.visible());
    find.show(7);
    EXPECT_FALSE(find.visible()) << "another mode does nothing";
  });
}

TEST_F(ToolWindowsTest, LogWindowKeepsItsLastLines) {
  OnUi([&] {
    state().log.flush();  // what the process logged so far goes first
    GtkWidget* edit = Named(state().log.window(), "1028");
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(edit)), "", 0);
    for (int i = 1; i <= 250; ++i)
      state().log.queue(("line " + std::to_string(i) + "\r\n").c_str());
    state().log.flush();
    std::string text = state().log.text();
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    // Trimmed to 200 whenever a line makes more than 210.
    EXPECT_EQ(lines.size(), 206u);
    EXPECT_EQ(lines.front(), "line 45");
    EXPECT_EQ(lines.back(), "line 250");
  });
}

// Log lines come in the internal code page; the window shows them as text,
// and a byte no code page knows as a replacement, never as a lost line.
TEST_F(ToolWindowsTest, LogWindowShowsLinesOfTheInternalCodePage) {
  const int page = kernel::GetInternalCodePage();
  kernel::SetInternalCodePage(936);
  OnUi([&] {
    state().log.flush();
    GtkWidget* edit = Named(state().log.window(), "1028");
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(edit)), "", 0);
    state().log.queue("\xD6\xD0\r\n");
    state().log.queue("after\r\n");
    state().log.flush();
    EXPECT_EQ(state().log.text(), "\xE4\xB8\xAD\nafter\n");
  });
  kernel::SetInternalCodePage(page);
}

TEST_F(ToolWindowsTest, DebuggerKeysReachTheSourceFromEveryWindow) {
  OnUi([&] {
    // The recording pane takes its window's keys through the debugger's
    // dispatch, as the real one does.
    for (GtkWidget* window : {state().log.window(), state().callStack.window()}) {
      EXPECT_TRUE(state().onKey(window, KeyPress(GDK_KEY_F9)));
      EXPECT_TRUE(PressKey(window, GDK_KEY_F5));
    }
    EXPECT_EQ(pane_->calls, (std::vector<std::string>{"F9", "F5", "F9", "F5"}));
    EXPECT_FALSE(state().onKey(state().log.window(), KeyPress(GDK_KEY_F6)));
  });
}

}  // namespace
}  // namespace orvix::test
