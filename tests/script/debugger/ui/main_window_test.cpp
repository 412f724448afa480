// The main window's check boxes and buttons, and the places of the windows
// around it, read back from the screen.
#include <gtest/gtest.h>

#include "ui_fixture.h"
#include "window_layout.h"

namespace orvix::test {
namespace {

using MainWindowTest = DebuggerWindowsTest;

// Each box is walked through a full round: shown and active, clicked off, clicked on again, then
// its window closed. The last pass then expects every box in kToggleIds to be clear.
TEST_F(MainWindowTest, CheckBoxesFollowTheWindows) {
  OnUi([&] {
    dui::MainWindow& main = state().main;
    const struct {
      int id;
      GtkWidget* window;
    } boxes[] = {{1013, state().files.window()},       {1014, pane_->window()},
                 {1015, state().breakpoints.window()}, {1022, state().watch.window()},
                 {1023, state().callStack.window()},   {1024, state().log.window()}};
    for (const auto& box : boxes) {
      SCOPED_TRACE(box.id);
      GtkToggleButton* check = GTK_TOGGLE_BUTTON(main.control(box.id));
      // Brings the box in line with its window before the first check; the later checks need no
      // such call, since the click itself must keep box and window in step.
      main.updateToggleButtons();
      EXPECT_TRUE(gtk_toggle_button_get_active(check));
      // The clicked signal runs its handlers before this call returns, so the effects can be
      // checked on the next lines.
      gtk_button_clicked(GTK_BUTTON(check));  // as a click of the user
      EXPECT_FALSE(gtk_widget_get_visible(box.window));
      EXPECT_FALSE(gtk_toggle_button_get_active(check));
      gtk_button_clicked(GTK_BUTTON(check));
      EXPECT_TRUE(gtk_widget_get_visible(box.window));
      EXPECT_TRUE(gtk_toggle_button_get_active(check));
      // Closing the window hides it and clears its box.
      gtk_window_close(GTK_WINDOW(box.window));
    }
  });
  // A pass of its own, because gtk_window_close only queues the close on the loop: inside the pass
  // above the windows would still be visible and their boxes set.
  OnUi([&] {
    for (int id : dui::MainWindow::kToggleIds) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(state().main.control(id))));
    }
    // The closes above left the windows hidden, so they are shown again.
    state().showAll(true);
  });
}

TEST_F(MainWindowTest, ButtonsReachTheSourceAndTheHelp) {
  OnUi([&] {
    // The order of the ids gives the order of the recorded calls: 1006 reloads, 1027 compiles
    // without running and 1026 compiles with execute set.
    for (int id : {1006, 1027, 1026}) gtk_button_clicked(GTK_BUTTON(state().main.control(id)));
    EXPECT_EQ(pane_->calls, (std::vector<std::string>{"reload", "compile", "execute"}));
    gtk_button_clicked(GTK_BUTTON(state().main.control(1025)));
    // Ends the lambda if no dialog was made, as the title and the response below need one.
    ASSERT_NE(state().help, nullptr);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(state().help)), "LuaDebug");
    gtk_dialog_response(GTK_DIALOG(state().help), GTK_RESPONSE_OK);
    EXPECT_EQ(state().help, nullptr) << "OK closes it";
    std::string title = gtk_window_get_title(GTK_WINDOW(state().main.window()));
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // the title must go on with a path that starts at the root.
    EXPECT_EQ(title.rfind("LuaDebug -- /", 0), 0u) << title;
    EXPECT_STREQ(gtk_widget_get_name(state().main.window()), "105");
  });
}

// Pure arithmetic on rectangles, with no display. The source goes below the main window, at y 50 +
// 90 = 140, and its bottom edge, 140 + 300 = 440, carries the files, watch and call stack windows.
// The watch overlaps the files by one pixel (100 + 260 - 1 = 359), and the call stack starts at
// the source's right edge, 100 + 500 = 600.
TEST(WindowLayoutTest, PlacesFollowTheMainAndSourceWindows) {
  dui::WindowPlaces places;
  places.main = {100, 50, 560, 90};
  // The old position must play no part in the result; only the size of the source counts.
  places.source = {999, 999, 500, 300};
  places.files = {0, 0, 260, 240};
  places.watch = {0, 0, 380, 200};
  places.callStack = {0, 0, 360, 180};
  places.breakpoints = {0, 0, 300, 180};
  places.log = {0, 0, 460, 300};
  dui::PlaceWindows(places);
  // Breakpoints sit 187 above the source's bottom edge, 440 - 187 = 253. The log starts at the
  // main window's right edge, 100 + 560 = 660, but at y 0 and not at the main window's 50.
  const struct {
    const char* what;
    dui::WindowRect rect;
    int x, y, width;
  } cases[] = {
      {"source", places.source, 100, 140, 500},
      {"files", places.files, 100, 440, 260},
      {"watch", places.watch, 359, 440, 380},
      {"call stack", places.callStack, 600, 440, 360},
      {"breakpoints", places.breakpoints, 600, 253, 300},
      {"log", places.log, 660, 0, 460},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rect.x, c.x);
    EXPECT_EQ(c.rect.y, c.y);
    EXPECT_EQ(c.rect.width, c.width) << "sizes stay";
  }
}

// The windows are where the layout puts them: the screen's pixels there are
// each window's own.
TEST_F(MainWindowTest, ScreenShowsEachWindowAtItsPlace) {
  struct Shot {
    const char* what;
    GtkWidget* window;
  };
  std::vector<Shot> shots;
  OnUi([&] {
    // With the main window at the origin, the expected places below follow from window sizes
    // alone.
    gtk_window_move(GTK_WINDOW(state().main.window()), 0, 0);
    state().layout();
    shots = {{"source", pane_->window()},
             {"files", state().files.window()},
             {"watch", state().watch.window()},
             {"call stack", state().callStack.window()},
             {"breakpoints", state().breakpoints.window()},
             {"log", state().log.window()}};
  });
  // The windows map and draw on the loop's next passes.
  ASSERT_TRUE(WaitFor([&] {
    bool drawn = true;
    OnUi([&] {
      for (const Shot& shot : shots) {
        GdkWindow* gdk = gtk_widget_get_window(shot.window);
        // A window has no GdkWindow until it is realized, so null counts as not yet drawn.
        drawn = drawn && gdk && gdk_window_is_viewable(gdk);
      }
    });
    return drawn;
  }));
  // Viewable means mapped, not painted. Several passes give the loop room to draw, and each sync
  // waits until the display has handled the requests sent so far.
  for (int pass = 0; pass < 5; ++pass) OnUi([] { gdk_display_sync(gdk_display_get_default()); });
  OnUi([&] {
    int mainWidth = 0, mainHeight = 0;
    // Sizes are read back from GTK instead of repeating the requested ones, since a window may end
    // up larger than asked for.
    gtk_window_get_size(GTK_WINDOW(state().main.window()), &mainWidth, &mainHeight);
    int sourceHeight = 0, sourceWidth = 0;
    gtk_window_get_size(GTK_WINDOW(pane_->window()), &sourceWidth, &sourceHeight);
    int filesWidth = 0, filesHeight = 0;
    gtk_window_get_size(GTK_WINDOW(state().files.window()), &filesWidth, &filesHeight);
    const int sourceBottom = mainHeight + sourceHeight;
    // Paired with shots by index, so both lists must keep the same order and length. The offsets
    // are those of the layout test above, with the main window at 0, 0.
    const struct {
      int x, y;
    } expected[] = {{0, mainHeight},
                    {0, sourceBottom},
                    {filesWidth - 1, sourceBottom},
                    {sourceWidth, sourceBottom},
                    {sourceWidth, sourceBottom - 187},
                    {mainWidth, 0}};
    GdkWindow* root = gdk_get_default_root_window();
    for (size_t i = 0; i < shots.size(); ++i) {
      SCOPED_TRACE(shots[i].what);
      int x = 0, y = 0;
      gdk_window_get_origin(gtk_widget_get_window(shots[i].window), &x, &y);
      EXPECT_EQ(x, expected[i].x);
      EXPECT_EQ(y, expected[i].y);
      // A corner of the window, read from the screen at the expected place
      // and from the window itself.
      GdkPixbuf* screen = gdk_pixbuf_get_from_window(root, expected[i].x, expected[i].y, 24, 24);
      // Only the top left 24 by 24 pixels are compared, because windows may overlap further in:
      // with the layout test's numbers the watch spans 359 to 739 while the call stack starts at
      // 600.
      GdkPixbuf* own =
          gdk_pixbuf_get_from_window(gtk_widget_get_window(shots[i].window), 0, 0, 24, 24);
      ASSERT_TRUE(screen && own);
      const guchar* a = gdk_pixbuf_read_pixels(screen);
      const guchar* b = gdk_pixbuf_read_pixels(own);
      // Counts differing bytes, not pixels. Each buffer is stepped by its own rowstride, as rows
      // may be padded differently.
      int differing = 0;
      for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 24 * gdk_pixbuf_get_n_channels(screen); ++col)
          differing += a[row * gdk_pixbuf_get_rowstride(screen) + col] !=
                       b[row * gdk_pixbuf_get_rowstride(own) + col];
      EXPECT_EQ(differing, 0);
      g_object_unref(screen);
      g_object_unref(own);
    }
  });
}

}  // namespace
}  // namespace orvix::test
