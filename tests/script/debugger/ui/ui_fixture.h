// Helpers of the debugger window tests: the windows started on the shared
// display, a game thread that runs a script (and may be held at a stop),
// a source pane that records what it is asked, key presses and widgets
// found by their names.
#pragma once

#include <gtest/gtest.h>
#include <lauxlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "debugger_fixture.h"
#include "debugger_ui.h"
#include "ui_state.h"

namespace orvix::test {

namespace dui = script::debugger::ui;

// Stands in for the source window: a plain window named "104" that
// remembers the calls.
class RecordingPane : public dui::SourcePane {
 public:
  RecordingPane() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window_, "104");
    gtk_window_set_default_size(GTK_WINDOW(window_), 500, 300);
  }
  ~RecordingPane() override { gtk_widget_destroy(window_); }
  GtkWidget* window() override { return window_; }
  void open(const std::string& path, int index) override {
    opened.push_back(path + ":" + std::to_string(index));
  }
  void repaintGutter() override { ++repaints; }
  void reload() override { calls.push_back("reload"); }
  void compile(bool execute) override { calls.push_back(execute ? "execute" : "compile"); }
  bool findNext(const std::string& text) override {
    calls.push_back("find " + text);
    return text == "present";
  }
  std::string wordAtCaret() override { return word; }
  bool onKey(const GdkEventKey& event) override {
    if (event.keyval != GDK_KEY_F9 && event.keyval != GDK_KEY_F5) return false;
    calls.push_back(event.keyval == GDK_KEY_F9 ? "F9" : "F5");
    return true;
  }

  std::vector<std::string> opened, calls;
  std::string word;
  int repaints = 0;

 private:
  GtkWidget* window_;
};

class DebuggerWindowsTest : public DebuggerTest {
 protected:
  void SetUp() override {
    DebuggerTest::SetUp();
    ASSERT_TRUE(ui().start());
    OnUi([] {});  // the workspace written for the breakpoints just cleared
    std::remove(dui::Workspace::DefaultPath().c_str());
    engine().attach(&ui().state());
    OnUi([&] {
      state().loadWorkspace(dui::Workspace::DefaultPath());
      auto pane = std::make_unique<RecordingPane>();
      pane_ = pane.get();
      state().source = std::move(pane);
      state().showAll(true);  // an earlier test may have switched the debugger off
      state().layout();
    });
  }
  void TearDown() override {
    engine().command(script::debugger::kGo);
    engine().enable(false);
    if (game_.joinable()) game_.join();
    OnUi([&] { state().source.reset(); });
    DebuggerTest::TearDown();
    OnUi([] {});  // the workspace written for the last change
    std::remove(dui::Workspace::DefaultPath().c_str());
  }

  static dui::DebuggerUi& ui() { return dui::DebuggerUi::instance(); }
  static dui::DebuggerUi::State& state() { return ui().state(); }
  static BreakEngine& engine() { return BreakEngine::instance(); }
  static void OnUi(const std::function<void()>& fn) { ui().run(fn); }

  // Runs text as the chunk name on a game thread of its own.
  void RunOnGameThread(const std::string& text, const char* name = "t.lua") {
    game_ = std::thread([this, text, name] { gameOk_ = Run(text, name); });
  }
  bool JoinGame() {
    game_.join();
    return gameOk_;
  }
  // Passes through the debugger thread's loop until done() holds (each pass
  // runs what was posted before it); false after ten seconds.
  static bool WaitFor(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      OnUi([] {});
      std::this_thread::yield();
    }
    OnUi([] {});
    return true;
  }
  bool WaitForStopAt(int line) {
    return WaitFor([line] { return engine().paused() && engine().currentLine() == line; });
  }

  // A key press as the window gets it from the display.
  static bool PressKey(GtkWidget* window, guint keyval,
                       GdkModifierType state = GdkModifierType(0)) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = keyval;
    event->key.state = state;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gboolean taken = gtk_widget_event(window, event);
    gdk_event_free(event);
    return taken;
  }
  static GtkWidget* Named(GtkWidget* root, const char* name) {
    if (!root) return nullptr;
    if (g_strcmp0(gtk_widget_get_name(root), name) == 0) return root;
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    GtkWidget* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
      found = Named(GTK_WIDGET(child->data), name);
    g_list_free(children);
    return found;
  }
  static std::vector<std::string> Rows(dui::StringList& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) rows.push_back(list.text(i));
    return rows;
  }
  static std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
      char chunk[4096];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) != 0;) text.append(chunk, n);
      std::fclose(file);
    }
    return text;
  }

  RecordingPane* pane_ = nullptr;
  std::thread game_;
  std::atomic<bool> gameOk_{false};
};

}  // namespace orvix::test
