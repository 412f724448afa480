// Helpers of the source window's tests: a host that records what the
// window asks of the other debugger windows, a front end that takes the
// engine's stops and shows them in the window, and a fixture with the
// window made on the GTK thread and a folder of the installation mounted
// at "/rt".
#pragma once

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gtk_thread.h"
#include "script/runtime/runtime_fixture.h"
#include "script_debugger/break_engine.h"
#include "source_window.h"

namespace orvix::test {

using script::debugger::BreakEngine;
using script::debugger::ui::SourceWindow;

class RecordingHost : public script::debugger::ui::SourceHost {
 public:
  void updateToggleButtons() override { ++toggles; }
  void showHelp() override { calls.push_back("help"); }
  void findAgain() override { calls.push_back("find again"); }
  void showFind(int mode) override { calls.push_back("find " + std::to_string(mode)); }
  void setFunctions(const std::map<std::string, int>& map) override { functions = map; }
  void showVariable(const std::string& name) override { calls.push_back("variable " + name); }
  void terminateGame() override { calls.push_back("terminate"); }

  int toggles = 0;
  std::vector<std::string> calls;
  std::map<std::string, int> functions;
};

// Takes each stop on a thread of its own, sets the position (which opens
// the stop's file in the window and draws the arrow) and reports the stop
// to the test, which lets the script go on with a command.
class WindowFrontEnd : public script::debugger::DebuggerView {
 public:
  explicit WindowFrontEnd(SourceWindow* window) : window_(window) {
    engine().attach(this);
    thread_ = std::thread([this] {
      script::debugger::BreakRequest request;
      while (engine().nextRequest(request)) {
        engine().setPosition(request);
        std::lock_guard lock(mutex_);
        stops_.push_back(request.line);
        changed_.notify_all();
      }
    });
  }
  ~WindowFrontEnd() override {
    engine().enable(false);
    engine().attach(nullptr);
    thread_.join();
  }
  static BreakEngine& engine() { return BreakEngine::instance(); }

  // The line of the next stop; -1 when none came (the script is stuck).
  int waitForStop() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return seen_ < stops_.size(); }))
      return -1;
    return stops_[seen_++];
  }

  void openSource(const std::string& file, int line) override {
    GtkThread::instance().run([&] { window_->open(file, line - 1); });
  }
  void repaintGutter() override {
    GtkThread::instance().run([&] { window_->repaintGutter(); });
  }
  void breakpointsChanged(bool) override { repaintGutter(); }

 private:
  SourceWindow* window_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> stops_;
  size_t seen_ = 0;
};

class SourceWindowTest : public MountedFolderTest {
 protected:
  // The installation's folder is the working folder the kernel started in.
  SourceWindowTest() : MountedFolderTest(std::filesystem::current_path()) {}
  void SetUp() override {
    MountedFolderTest::SetUp();
    BreakEngine::instance().clearBreakpoints();
    onGtk([&] { window_ = std::make_unique<SourceWindow>(host_); });
    log_.clear();
  }
  void TearDown() override {
    onGtk([&] { window_.reset(); });
    BreakEngine::instance().clearBreakpoints();
    MountedFolderTest::TearDown();
  }

  static void onGtk(const std::function<void()>& fn) { GtkThread::instance().run(fn); }

  // Writes a file of the mounted folder; its virtual path.
  std::string write(const std::string& name, const std::string& bytes) {
    disk_.write(name, bytes);
    return "/rt/" + name;
  }
  std::string disk(const std::string& name) const { return disk_.file(name); }

  // The window's text, and a line of it.
  std::string shownText() {
    std::string text;
    onGtk([&] {
      GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
      GtkTextIter start, end;
      gtk_text_buffer_get_bounds(buffer, &start, &end);
      gchar* chars = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
      text = chars;
      g_free(chars);
    });
    return text;
  }
  // The selection as 0-based line, column in characters and length.
  struct Selection {
    int line, column, length;
  };
  Selection selection() {
    Selection out{};
    onGtk([&] {
      GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_->view()));
      GtkTextIter start, end;
      gtk_text_buffer_get_selection_bounds(buffer, &start, &end);
      out = {gtk_text_iter_get_line(&start), gtk_text_iter_get_line_offset(&start),
             gtk_text_iter_get_offset(&end) - gtk_text_iter_get_offset(&start)};
    });
    return out;
  }

  // Runs a chunk on a thread of its own, as the game runs its scripts.
  std::jthread runScript(const std::string& text, const std::string& name) {
    return std::jthread([this, text, name] {
      if (luaL_loadbuffer(L, text.data(), text.size(), name.c_str()) != 0 ||
          lua_pcall(L, 0, 0, 0) != 0) {
        scriptError_ = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
      }
    });
  }

  RecordingHost host_;
  std::unique_ptr<SourceWindow> window_;
  std::string scriptError_;
};

}  // namespace orvix::test
