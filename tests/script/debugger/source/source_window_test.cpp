// The source window on the GTK thread: showing files, the remembered view,
// the search, the keys, closing, and files outside the installation.
#include <gtest/gtest.h>

#include "source_window_fixture.h"
#include "support/gdk_key_event.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

// Numbering starts at 1 while the window counts rows from 0, so row i holds x(i+1): Lines(2) gives
// "x1 = 1\nx2 = 2\n", and row 150 of Lines(300) reads "x151 = 151".
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  return text;
}

TEST_F(SourceWindowTest, OpenShowsTheFileAtTheLine) {
  const std::string path = write("a.lua", "local a = 1\nfunction f()\n  return a\nend\n");
  // The line passed to open counts from 0, so 2 means "  return a". Engine stops count from 1,
  // which is why WindowFrontEnd subtracts one before it calls open.
  onGtk([&] { window_->open(path, 2); });
  EXPECT_EQ(shownText(), "local a = 1\nfunction f()\n  return a\nend\n");
  EXPECT_EQ(selection().line, 2);
  EXPECT_EQ(selection().length, 0);
  onGtk([&] {
    EXPECT_STREQ(gtk_widget_get_name(window_->window()), "104");
    EXPECT_STREQ(gtk_widget_get_name(GTK_WIDGET(window_->view())), "1011");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window_->window())), path.c_str());
    EXPECT_TRUE(gtk_widget_get_visible(window_->window()));
    EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(window_->view())));
    EXPECT_FALSE(window_->utf8());
  });
  // The index keeps the whole line as the key and its 0-based row as the value.
  EXPECT_EQ(host_.functions, (std::map<std::string, int>{{"function f()", 1}}));
  EXPECT_GE(host_.toggles, 1) << "the main window's toggle buttons follow";
}

TEST_F(SourceWindowTest, OpeningAFileAgainReturnsToWhereItWasLeft) {
  const std::string a = write("a.lua", Lines(300));
  const std::string b = write("b.lua", Lines(10));
  int top = -1;
  onGtk([&] {
    // The small window cannot hold 300 lines, so showing row 150 has to scroll and the first
    // visible row differs from both 0 and 150.
    gtk_window_resize(GTK_WINDOW(window_->window()), 400, 300);
    window_->open(a, 150);
    // GTK text views finish line heights and scrolling in idle work, so the first visible row is
    // read only after the pending work has run.
    GtkThread::settle();
    top = window_->firstVisibleLine();
    EXPECT_GT(top, 100);
    EXPECT_LE(top, 150) << "the line is in view";
    window_->open(b, 0);
    // The 0 given here must lose to the remembered view: if row 140 was on top when b was opened,
    // the caret ends on 140, not on 0 or on the earlier 150.
    window_->open(a, 0);
    GtkThread::settle();
    // The remembered row only has to be somewhere in view, from the first visible row up to but
    // not including first plus visible count; it need not be on top again.
    EXPECT_LE(window_->firstVisibleLine(), top);
    EXPECT_GT(window_->firstVisibleLine() + window_->visibleLines(), top);
  });
  EXPECT_EQ(selection().line, top) << "the caret goes to the line that was first in view";
}

TEST_F(SourceWindowTest, AFileOutsideTheInstallationIsNotShown) {
  const std::string inside = write("a.lua", "inside = 1\n");
  // A mount of a foreign folder, and a path of the disk that climbs out of
  // the installation's folder.
  TempDir foreign;
  foreign.write("b.lua", "outside = 1\n");
  q5Kernel_CreateDirectory("/out");
  ASSERT_TRUE(q5Kernel_MountVFS("/out", orvix::kernel::VFS_TYPE_PHYSICS, foreign.path().c_str()));
  // The fixture takes the working folder as the installation, so a folder made in its parent is
  // reached by "../<name>/c.lua" and lies just outside.
  TempDir sibling(std::filesystem::current_path().parent_path());
  sibling.write("c.lua", "outside = 2\n");
  const std::string climbing = "../" + sibling.path().filename().string() + "/c.lua";
  for (const std::string& path : {std::string("/out/b.lua"), climbing}) {
    // Cleared in each round, so the message for the first path cannot satisfy the check for the
    // second.
    log_.clear();
    onGtk([&] {
      window_->open(inside, 0);
      window_->open(path, 0);
      // The window takes over the refused path as its current file even though the text of the
      // earlier file stays.
      EXPECT_EQ(window_->currentFile(), path);
    });
    EXPECT_EQ(shownText(), "inside = 1\n") << "the text stays as it was";
    EXPECT_TRUE(log_.contains("lies outside the installation folder")) << path;
  }
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/out");
  onGtk([&] { window_->open("/rt/missing.lua", 0); });
  EXPECT_EQ(shownText(), "inside = 1\n");
  EXPECT_TRUE(log_.contains("[LuaDebug] cannot read /rt/missing.lua."));
}

TEST_F(SourceWindowTest, FindNextGoesOnFromTheCaretAndWraps) {
  const std::string path = write("a.lua", "one two\nthree two\nfour\n");
  onGtk([&] {
    window_->open(path, 0);
    EXPECT_TRUE(window_->findNext("two"));
  });
  EXPECT_EQ(selection().line, 0);
  EXPECT_EQ(selection().column, 4);
  EXPECT_EQ(selection().length, 3);
  // The first hit selected columns 4 to 7 of row 0. The search has to go on behind it, or the same
  // "two" would be found again instead of the one at row 1, column 6.
  onGtk([&] { EXPECT_TRUE(window_->findNext("two")); });
  EXPECT_EQ(selection().line, 1);
  EXPECT_EQ(selection().column, 6);
  onGtk([&] {
    // The caret in the middle of the only occurrence: found again after
    // the wrap.
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    GtkTextIter at;
    // Column 2 lies between "fo" and "ur", so the rest of row 2 has no match; the search passes
    // rows 0 and 1 and then reads row 2 from its start.
    gtk_text_buffer_get_iter_at_line_offset(buffer, &at, 2, 2);
    gtk_text_buffer_place_cursor(buffer, &at);
    EXPECT_TRUE(window_->findNext("four"));
    EXPECT_FALSE(window_->findNext("five"));
    EXPECT_FALSE(window_->findNext(""));
    EXPECT_FALSE(window_->findNext(std::string(5000, 'x'))) << "a text no line can hold";
  });
  // The three failed searches left the selection on "four".
  EXPECT_EQ(selection().line, 2);
  EXPECT_EQ(selection().column, 0);
  EXPECT_EQ(selection().length, 4);
}

TEST_F(SourceWindowTest, WordAtTheCaretOrTheSelection) {
  const std::string path = write("a.lua", "local speed_2 = base.value\n");
  onGtk([&] {
    window_->open(path, 0);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    GtkTextIter at, end;
    gtk_text_buffer_get_iter_at_line_offset(buffer, &at, 0, 9);
    gtk_text_buffer_place_cursor(buffer, &at);
    EXPECT_EQ(window_->wordAtCaret(), "speed_2");
    // Columns 16 to 26 cover "base.value". A selection is returned whole, dot included, whereas
    // the word at a caret would end at the dot.
    gtk_text_buffer_get_iter_at_line_offset(buffer, &at, 0, 16);
    gtk_text_buffer_get_iter_at_line_offset(buffer, &end, 0, 26);
    gtk_text_buffer_select_range(buffer, &at, &end);
    EXPECT_EQ(window_->wordAtCaret(), "base.value");
  });
}

TEST_F(SourceWindowTest, KeysGoWhereTheDebuggerSends) {
  const std::string path = write("a.lua", "local abc = 1\nb = 2\nc = 3\n");
  const struct {
    guint keyval, state;
    bool taken;
    const char* call;  // what the host saw, empty for none
  } cases[] = {
      {GDK_KEY_F1, 0, true, "help"},
      {GDK_KEY_F3, 0, true, "find again"},
      {GDK_KEY_F5, GDK_SHIFT_MASK, true, "terminate"},
      {GDK_KEY_f, GDK_CONTROL_MASK, true, "find 1"},
      {GDK_KEY_g, GDK_CONTROL_MASK, true, "find 0"},
      {GDK_KEY_m, GDK_MOD1_MASK, true, "find 2"},
      {GDK_KEY_w, GDK_MOD1_MASK, true, "variable abc"},
      {GDK_KEY_f, 0, false, ""},
      {GDK_KEY_F2, 0, false, ""},
  };
  onGtk([&] {
    window_->open(path, 0);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    GtkTextIter at;
    // Column 7 is inside "abc" (columns 6 to 8), which is the name the Alt+W case expects the host
    // to get.
    gtk_text_buffer_get_iter_at_line_offset(buffer, &at, 0, 7);
    gtk_text_buffer_place_cursor(buffer, &at);
    for (const auto& c : cases) {
      // Without this, a key that calls nothing would be compared with the call of the key before
      // it.
      host_.calls.clear();
      EXPECT_EQ(window_->onKey(KeyPress(c.keyval, c.state)), c.taken) << gdk_keyval_name(c.keyval);
      EXPECT_EQ(host_.calls.empty() ? "" : host_.calls.back(), c.call) << gdk_keyval_name(c.keyval);
    }
    // F9 switches the breakpoint of the caret's line.
    gtk_text_buffer_get_iter_at_line(buffer, &at, 1);
    gtk_text_buffer_place_cursor(buffer, &at);
    EXPECT_TRUE(window_->onKey(KeyPress(GDK_KEY_F9)));
    // Guards the index below; a failure leaves only the lambda, and the checks after it still run.
    ASSERT_EQ(BreakEngine::instance().breakpoints().size(), 1u);
    EXPECT_EQ(BreakEngine::instance().breakpoints()[0].file, path);
    EXPECT_EQ(BreakEngine::instance().breakpoints()[0].line, 2);
    EXPECT_TRUE(window_->onKey(KeyPress(GDK_KEY_F9)));
    EXPECT_TRUE(BreakEngine::instance().breakpoints().empty());
    // Tab in the edit inserts a tab character instead of moving the focus.
    EXPECT_TRUE(window_->onKey(KeyPress(GDK_KEY_Tab)));
    EXPECT_FALSE(window_->onKey(KeyPress(GDK_KEY_F7, GDK_CONTROL_MASK)))
        << "F7 goes on to its window";
  });
  // The caret still stood at the start of row 1 after F9, so the tab lands before "b".
  EXPECT_EQ(shownText(), "local abc = 1\n\tb = 2\nc = 3\n");
  EXPECT_TRUE(log_.contains("Compile success -- " + path) ||
              log_.contains("has not been switched on"));
}

TEST_F(SourceWindowTest, ClosingHidesTheWindow) {
  const std::string path = write("a.lua", "x = 1\n");
  onGtk([&] {
    window_->open(path, 0);
    // Read after open, which may update the buttons itself, so that only the update made by
    // closing is counted.
    const int toggles = host_.toggles;
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
    // otherwise the widget's reference would be released.
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_->window())));
    // Delivers the close request at once. GTK destroys a window whose delete event nobody handles,
    // so the checks below also need the widget to outlive it.
    gtk_main_do_event(close);
    gdk_event_free(close);
    EXPECT_FALSE(gtk_widget_get_visible(window_->window()));
    EXPECT_EQ(host_.toggles, toggles + 1);
    window_->open({}, 0);
    EXPECT_TRUE(gtk_widget_get_visible(window_->window())) << "open shows it again";
  });
}

}  // namespace
}  // namespace orvix::test
