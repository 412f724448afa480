// The source window with the engine and the running game: breakpoints set
// in the gutter stop the script, the arrow marks the stop (read back from
// the screen), edited files are saved and run in the game's state, and
// files changed by another program are offered for reloading.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "file_watch.h"
#include "gutter_marks.h"
#include "source_window_fixture.h"
#include "support/cannot_run.h"

namespace orvix::test {
namespace {

using script::debugger::kGo;

// The pixels of the view's gutter as the X server shows them.
class GutterShot {
 public:
  // Call on the GTK thread, since drawNow runs the main loop there. The drawing has to come first
  // because the picture is read from the screen; when the view cannot be drawn, picture_ stays
  // null and taken() is false.
  explicit GutterShot(GtkTextView* view) : view_(view) {
    if (!GtkThread::drawNow(GTK_WIDGET(view))) return;
    GdkWindow* gutter = gtk_text_view_get_window(view, GTK_TEXT_WINDOW_LEFT);
    width_ = gdk_window_get_width(gutter);
    height_ = gdk_window_get_height(gutter);
    picture_ = gdk_pixbuf_get_from_window(gutter, 0, 0, width_, height_);
    // Each shot writes to the same path, so the file holds the last one taken.
    if (const char* keep = std::getenv("ORVIX_KEEP_SHOTS"))
      gdk_pixbuf_save(picture_, keep, "png", nullptr, nullptr);
  }
  ~GutterShot() {
    if (picture_) g_object_unref(picture_);
  }
  bool taken() const { return picture_ != nullptr; }
  int width() const { return width_; }

  // The top and height of a 0-based line in the gutter.
  void row(int line, int* top, int* height) const {
    // The line's y counts from the start of the text, and the conversion takes the scroll position
    // off. A line above the visible part therefore gets a negative top, and the first visible one,
    // when fully shown, gets 0.
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view_), &at, line);
    int y = 0;
    gtk_text_view_get_line_yrange(view_, &at, &y, height);
    gtk_text_view_buffer_to_window_coords(view_, GTK_TEXT_WINDOW_LEFT, 0, y, nullptr, top);
  }
  unsigned pixel(int x, int y) const {
    // Rows can be padded, so the step between them is the rowstride and not width times channels.
    // The result is 0xRRGGBB without alpha: bytes FF 00 00 give 0xFF0000. x and y must lie inside
    // the picture, as they are not checked here.
    const guchar* p = gdk_pixbuf_get_pixels(picture_) + y * gdk_pixbuf_get_rowstride(picture_) +
                      x * gdk_pixbuf_get_n_channels(picture_);
    return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
  }
  // The box of the pixels of one colour in a line's row; width 0 when none.
  GdkRectangle box(int line, unsigned colour) const {
    // Only exact matches count, so blended edge pixels fall outside the box. The row is cut to the
    // picture because a line may be partly scrolled out.
    int top = 0, height = 0;
    row(line, &top, &height);
    // The limits start inside out, so the first match sets all four, and right stays -1 when there
    // is none. Both ends are included: columns 10 to 21 give a width of 12.
    int left = width_, right = -1, upper = height_, lower = -1;
    for (int y = std::max(0, top); y < std::min(height_, top + height); ++y)
      for (int x = 0; x < width_; ++x)
        if (pixel(x, y) == colour) {
          left = std::min(left, x), right = std::max(right, x);
          upper = std::min(upper, y), lower = std::max(lower, y);
        }
    if (right < 0) return {0, 0, 0, 0};
    return {left, upper, right - left + 1, lower - upper + 1};
  }

 private:
  GtkTextView* view_;
  int width_ = 0, height_ = 0;
  GdkPixbuf* picture_ = nullptr;
};

// Serves both as the text of the file and as the chunk that runs, so that the line numbers of the
// two agree.
const char kLoop[] =
    "total = 0\n"            // 1
    "for i = 1, 3 do\n"      // 2
    "  total = total + i\n"  // 3
    "end\n"                  // 4
    "done = total\n";        // 5

TEST_F(SourceWindowTest, ABreakpointSetInTheGutterStopsTheScriptUnderTheArrow) {
  const std::string path = write("loop.lua", kLoop);
  // Locals are destroyed in reverse order, also when a failed ASSERT leaves the test early.
  // Declared after front, this thread would be joined while the script may still be waiting at a
  // stop.
  std::jthread game;  // joined after the front end has let the script go
  WindowFrontEnd front(window_.get());
  WindowFrontEnd::engine().enable(true);
  onGtk([&] {
    // The window goes to the screen's corner so that its gutter is on screen; pixels outside the
    // screen cannot be read back.
    gtk_window_move(GTK_WINDOW(window_->window()), 0, 0);
    window_->open(path, 0);
    // A click in the breakpoint column of lines 3 and 5.
    for (int index : {2, 4}) {
      GtkTextIter at;
      gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view())),
                                       &at, index);
      GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
      g_signal_emit_by_name(window_->view(), "line-mark-activated", &at, click);
      gdk_event_free(click);
    }
  });
  ASSERT_EQ(BreakEngine::instance().breakpoints().size(), 2u);
  EXPECT_EQ(BreakEngine::instance().breakpoints()[0].file, path);
  EXPECT_EQ(BreakEngine::instance().breakpoints()[0].line, 3);

  // The script runs on a thread of its own, as it will block at each stop while this thread plays
  // the user. Its name is the path of the open file, which is also what the breakpoints hold.
  game = runScript(kLoop, path);
  ASSERT_EQ(front.waitForStop(), 3);
  onGtk([&] {
    GtkThread::settle();
    EXPECT_EQ(selection().line, 2) << "the caret at the stop";
    GutterShot shot(GTK_TEXT_VIEW(window_->view()));
    // Inside the lambda a failed ASSERT leaves only the lambda. It keeps the pixel checks from
    // reading a missing picture, and the test then goes on to release the script.
    ASSERT_TRUE(shot.taken());
    // The arrow: 12 by 12 pixels, centred in its line, in the gutter's
    // right-hand square of one line height.
    const GdkRectangle arrow = shot.box(2, script::debugger::ui::kArrowColour);
    int top = 0, height = 0;
    shot.row(2, &top, &height);
    // Prints the arrow's row as hex colours, one text line per pixel row, to show why a box came
    // out wrong.
    if (std::getenv("ORVIX_KEEP_SHOTS")) {
      for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < shot.width(); ++x) printf("%06x ", shot.pixel(x, y));
        printf("\n");
      }
    }
    EXPECT_GE(arrow.width, 8);
    EXPECT_LE(arrow.width, 12);
    EXPECT_GE(arrow.height, 6);
    EXPECT_LE(arrow.height, 12);
    // Both centres are rounded down by the integer division, so a small difference is allowed.
    // With top 34 and height 17 the line's centre is 42, and an arrow 12 high at y 36 meets it
    // exactly.
    EXPECT_LE(std::abs((arrow.y + arrow.height / 2) - (top + height / 2)), 2)
        << "centred in its line";
    // The square is as wide as a line is high and ends at the gutter's right edge. In a gutter of
    // 50 pixels with lines of 17, the arrow must start at 29 or later.
    EXPECT_GE(arrow.x, shot.width() - window_->lineHeight() - 4)
        << "in the gutter's right-hand square";
    // The dot of the other breakpoint, and none on the lines between.
    const GdkRectangle dot = shot.box(4, 0xFF0000);
    EXPECT_GE(dot.width, window_->lineHeight() / 2);
    EXPECT_GE(dot.x, shot.width() - window_->lineHeight() - 4);
    // Index 3 is the loop's end line, which has neither a breakpoint nor the stop.
    EXPECT_EQ(shot.box(3, 0xFF0000).width, 0);
    EXPECT_EQ(shot.box(3, script::debugger::ui::kArrowColour).width, 0);
  });
  WindowFrontEnd::engine().command(kGo);
  EXPECT_EQ(front.waitForStop(), 3) << "the loop's second round";
  onGtk([&] { window_->gutterClicked(2); });  // off again
  WindowFrontEnd::engine().command(kGo);
  EXPECT_EQ(front.waitForStop(), 5);
  WindowFrontEnd::engine().command(kGo);
  // The script has to be over before its error text is read and before the gutter is checked for a
  // leftover arrow.
  game.join();
  EXPECT_EQ(scriptError_, "");
  onGtk([&] {
    GtkThread::settle();
    GutterShot shot(GTK_TEXT_VIEW(window_->view()));
    EXPECT_EQ(shot.box(4, script::debugger::ui::kArrowColour).width, 0)
        << "no arrow once the script runs";
  });
}

TEST_F(SourceWindowTest, ADotShowsOnTheFirstVisibleLineAndNotAboveIt) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "v" + std::to_string(i) + " = 0\n";
  const std::string path = write("long.lua", text);
  // Set in the engine before the file is opened, so the window has to pick up breakpoints that
  // already exist.
  BreakEngine::instance().toggleBreakpoint(path, 100);  // just above the view
  BreakEngine::instance().toggleBreakpoint(path, 101);  // its first line
  onGtk([&] {
    gtk_window_resize(GTK_WINDOW(window_->window()), 400, 300);
    window_->open(path, 100);
    GtkThread::settle();
    // Put line index 100 (number 101) at the top.
    GtkTextIter at;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    gtk_text_buffer_get_iter_at_line(buffer, &at, 100);
    // With alignment switched on and set to 0.0 the line goes to the upper edge, even if it is
    // already visible somewhere else.
    gtk_text_view_scroll_to_iter(GTK_TEXT_VIEW(window_->view()), &at, 0.0, TRUE, 0.0, 0.0);
    GtkThread::settle();
    ASSERT_EQ(window_->firstVisibleLine(), 100);
    window_->repaintGutter();
    GtkThread::settle();
    GutterShot shot(GTK_TEXT_VIEW(window_->view()));
    int top = 0, height = 0;
    shot.row(100, &top, &height);
    EXPECT_EQ(top, 0);
    EXPECT_GT(shot.box(100, 0xFF0000).width, 0);
    // Index 101 has no breakpoint. Red here would mean that the dots had slipped down a line, for
    // example by counting from the hidden line above.
    EXPECT_EQ(shot.box(101, 0xFF0000).width, 0);
  });
}

TEST_F(SourceWindowTest, AnEditedFileIsSavedAndRunInTheRunningGame) {
  // The signature is a literal of its own because a hex escape takes in every hex digit that
  // follows: joined to the text, \xBF would swallow the f of function.
  const std::string path = write("tick.lua",
                                 "\xEF\xBB\xBF"
                                 "function tick() return 1 end\n");
  WindowFrontEnd front(window_.get());
  WindowFrontEnd::engine().enable(true);
  // tick exists before the game thread starts, so its first call already finds a function that
  // returns 1.
  ASSERT_TRUE(manager_->DoString("function tick() return 1 end"));
  // The game calls tick every frame until it sees the new definition.
  std::atomic<bool> seen{false};
  // Ends the loop when the new definition never arrives, so that the join returns and the check of
  // seen reports the failure.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::jthread game([&] {
    while (!seen && std::chrono::steady_clock::now() < end) {
      lua_getglobal(L, "tick");
      if (lua_pcall(L, 0, 1, 0) == 0 && lua_tonumber(L, -1) == 2) seen = true;
      // lua_pcall leaves one value in both cases, the result or the error message, so one pop
      // keeps the stack level from frame to frame.
      lua_pop(L, 1);
    }
  });
  onGtk([&] {
    window_->open(path, 0);
    EXPECT_TRUE(window_->utf8());
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    const char edited[] = "function tick() return 2 end -- \xC3\xA9\n";
    // Replacing the text marks the buffer as modified, which is what makes the next call save it.
    // The two bytes C3 A9 are one character outside ASCII, there to show that such text reaches
    // the file unchanged.
    gtk_text_buffer_set_text(buffer, edited, -1);
    window_->compileExecute(true);
    EXPECT_TRUE(window_->savedByDebugger());
    EXPECT_FALSE(gtk_text_buffer_get_modified(buffer));
  });
  game.join();
  EXPECT_TRUE(seen);
  // Opened as binary so that the signature and line ends are compared byte for byte.
  std::ifstream saved(disk("tick.lua"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}),
            "\xEF\xBB\xBF"
            "function tick() return 2 end -- \xC3\xA9\n")
      << "saved with its signature";
  EXPECT_TRUE(log_.contains("=================== Begin compile/execute =================== "));
  EXPECT_TRUE(log_.contains("Execute success -- " + path));
  EXPECT_TRUE(log_.contains("=================== End compile/execute =================== "));
  EXPECT_EQ(L, manager_->getCurrentState()) << "the manager's state is back";
}

TEST_F(SourceWindowTest, AnErrorJumpsToItsLine) {
  const std::string path = write("bad.lua", "a = 1\nb = 2\nc = = 3\n");
  const std::string fails = write("fails.lua", "local x = 1\nerror('stop here')\n");
  WindowFrontEnd front(window_.get());
  WindowFrontEnd::engine().enable(true);
  onGtk([&] {
    window_->open(path, 0);
    window_->compileExecute(false);
  });
  EXPECT_EQ(selection().line, 2);
  // The match starts at the closing bracket because Lua shortens long chunk names, which makes the
  // part before it depend on the path's length.
  EXPECT_TRUE(log_.contains("]:3: unexpected symbol near '='"));
  EXPECT_FALSE(log_.contains("Compile success"));
  onGtk([&] {
    window_->open(fails, 0);
    window_->compileExecute(false);
  });
  EXPECT_TRUE(log_.contains("Compile success -- " + fails)) << "compiling does not run it";
  onGtk([&] { window_->compileExecute(true); });
  EXPECT_EQ(selection().line, 1);
  EXPECT_TRUE(log_.contains("]:2: stop here"));
  // A failed compile, a compile without a run and a failed run must each leave nothing behind on
  // the debug thread's stack.
  EXPECT_EQ(lua_gettop(BreakEngine::instance().debugThread()), 0);
}

// Waits (on the test's thread) until the GTK thread sees the condition;
// false after 20 seconds.
bool WaitOnGtk(const std::function<bool()>& condition) {
  // The condition is evaluated on the GTK thread because it reads widgets. Between two rounds that
  // thread is free to handle events, which is how the condition can become true. Called on the GTK
  // thread itself, the loop would keep those events waiting.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool met = false;
  while (!met && std::chrono::steady_clock::now() < end) {
    GtkThread::instance().run([&] { met = condition(); });
    if (!met) std::this_thread::yield();
  }
  return met;
}

TEST_F(SourceWindowTest, AFileChangedByAnotherProgramIsOfferedForReloading) {
  const std::string first = write("first.lua", "first = 1\n");
  const std::string path = write("watched.lua", "old = 1\n");
  onGtk([&] {
    window_->open(first, 0);
    window_->open(path, 0);
  });
  // A change of the file left before is not offered; the change of the
  // shown one is.
  disk_.write("first.lua", "first = 2\n");
  disk_.write("watched.lua", "new = 2\n");
  ASSERT_TRUE(WaitOnGtk([&] { return window_->reloadQuestion() != nullptr; }));
  onGtk([&] {
    GtkWidget* question = window_->reloadQuestion();
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(question)), "luaDebug");
    gchar* text = nullptr;
    // g_object_get hands out a copy of the string, which the caller has to free.
    g_object_get(question, "text", &text, nullptr);
    EXPECT_STREQ(text, "File changed, do you want reload it?");
    g_free(text);
    // The response signal is handled within this call, so the question is already gone on the next
    // line and the new text is loaded when the lambda ends.
    gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_YES);
    EXPECT_EQ(window_->reloadQuestion(), nullptr);
  });
  EXPECT_EQ(shownText(), "new = 2\n");

  // After a save by the debugger an outside change is not offered until
  // the file is loaded again. A watch of the test's own sees the change
  // arrive.
  std::atomic<int> arrived{0};
  std::unique_ptr<script::debugger::ui::FileWatch> probe;
  onGtk([&] {
    // The watch is made and destroyed on the GTK thread, where its callback runs too; the counter
    // is atomic because the test's thread polls it.
    probe = std::make_unique<script::debugger::ui::FileWatch>([&] { ++arrived; });
    probe->follow(disk("watched.lua"));
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view())), "mine = 3\n",
                             -1);
    window_->compileExecute(false);
    EXPECT_TRUE(window_->savedByDebugger());
  });
  // The save itself changes the file. Its event is awaited first so that it is not taken for the
  // outside change counted from before.
  ASSERT_TRUE(WaitOnGtk([&] { return arrived > 0; })) << "our own save";
  const int before = arrived;
  disk_.write("watched.lua", "theirs = 4\n");
  ASSERT_TRUE(WaitOnGtk([&] { return arrived > before; }));
  onGtk([&] {
    // The probe seeing the change does not mean that the window's own watch has handled it.
    // Settling gives it the chance to ask, so the null below means that it chose not to.
    GtkThread::settle();
    EXPECT_EQ(window_->reloadQuestion(), nullptr);
    // Loading the file again clears the mark of the debugger's own save, and the view takes the
    // text written from outside.
    window_->reload();  // F4
    EXPECT_FALSE(window_->savedByDebugger());
    probe.reset();
  });
  EXPECT_EQ(shownText(), "theirs = 4\n");
}

TEST_F(SourceWindowTest, AWatchFollowsOneNameOfItsFolder) {
  write("one.lua", "1");
  write("two.lua", "2");
  std::atomic<int> calls{0};
  std::unique_ptr<script::debugger::ui::FileWatch> watch;
  onGtk([&] {
    watch = std::make_unique<script::debugger::ui::FileWatch>([&] { ++calls; });
    watch->follow(disk("one.lua"));
    // The file on disk is two.lua, so the call expected below also shows that the name is compared
    // without regard to case.
    watch->follow(disk("TWO.LUA"));  // the same folder: the monitor stays
    EXPECT_TRUE(watch->watching());
  });
  // Changes arrive in order: once the second file's is seen, the first
  // file's has passed without a call.
  disk_.write("one.lua", "changed");
  disk_.write("two.lua", "changed");
  ASSERT_TRUE(WaitOnGtk([&] { return calls > 0; }));
  onGtk([&] {
    GtkThread::settle();
    // One call in total: the change of one.lua caused none and that of two.lua just one.
    EXPECT_EQ(calls, 1);
    watch->follow(disk_.file("missing-folder/x.lua"));
    EXPECT_FALSE(watch->watching());
    // Destroyed on the GTK thread, before the counter that its callback refers to goes out of
    // scope.
    watch.reset();
  });
  EXPECT_TRUE(
      log_.contains("[LuaDebug] cannot watch the folder " + disk_.file("missing-folder") + "."));
}

TEST_F(SourceWindowTest, AFileWithoutTheSignatureIsSavedAsTheEditHoldsIt) {
  // The line ends are mixed on purpose: turning them into one kind, either way, would change the
  // saved bytes.
  const std::string path = write("plain.lua", "a = 1\r\nb = 2\n");
  WindowFrontEnd front(window_.get());
  WindowFrontEnd::engine().enable(true);
  onGtk([&] {
    window_->open(path, 0);
    EXPECT_FALSE(window_->utf8());
    window_->compileExecute(false);
    EXPECT_FALSE(window_->savedByDebugger()) << "not edited: not saved";
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    // Adds to the end instead of replacing the text, so the first two lines in the file are still
    // those that were loaded.
    gtk_text_buffer_insert(buffer, &end, "c = 3\n", -1);
    window_->compileExecute(false);
    EXPECT_TRUE(window_->savedByDebugger());
  });
  std::ifstream saved(disk("plain.lua"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "a = 1\r\nb = 2\nc = 3\n");
}

TEST_F(SourceWindowTest, ARealF9PressSwitchesTheBreakpoint) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    ORVIX_TEST_CANNOT_RUN("xdotool is not installed");
  const std::string path = write("keys.lua", "a = 1\nb = 2\n");
  // The debugger offers every key press of its windows to the source
  // window's handler first.
  onGtk([&] {
    g_signal_connect(window_->window(), "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer self) -> gboolean {
                       // The handler's result goes back to GTK, where TRUE ends the handling of
                       // the key and FALSE passes it on to the window's own.
                       return static_cast<SourceWindow*>(self)->onKey(*event);
                     }),
                     window_.get());
    window_->open(path, 1);
    gtk_window_present(GTK_WINDOW(window_->window()));
    GtkThread::settle();
  });
  // xdotool sends the key to whichever window has the focus, so the press must wait until this one
  // is active.
  ASSERT_TRUE(
      WaitOnGtk([&] { return gtk_window_is_active(GTK_WINDOW(window_->window())) != FALSE; }));
  ASSERT_EQ(std::system("xdotool key F9"), 0);
  // The key comes back through the X server some time after xdotool has ended, so the breakpoint
  // is polled for.
  ASSERT_TRUE(WaitOnGtk([&] { return !BreakEngine::instance().breakpoints().empty(); }));
  EXPECT_EQ(BreakEngine::instance().breakpoints()[0].line, 2);
}

}  // namespace
}  // namespace orvix::test
