// Helpers of the debugger's tests: the engine installed before the
// manager's first use, a script runner with a chunk name, and a front end
// that answers every stop from a thread of its own.
#pragma once

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "script/kernel_script.h"
#include "script/runtime/runtime_fixture.h"
#include "script_debugger/break_engine.h"
#include "script_debugger/watch_list.h"

namespace orvix::test {

using script::debugger::BreakEngine;
using script::debugger::CallFrame;

// What the front end saw at one stop.
struct SeenStop {
  std::string file;
  int line = -1;
  int level = -1;
  std::vector<CallFrame> frames;
  std::vector<script::debugger::WatchEntry> watches;
  std::string note;  // whatever the test's inspection wrote
};

// A front end on its own thread: takes each stop, sets the position, lets
// the test inspect the stopped thread and answers with the command that
// decide() gives.
class TestFrontEnd : public script::debugger::DebuggerView {
 public:
  using Decide = std::function<int(SeenStop&)>;
  explicit TestFrontEnd(Decide decide) : decide_(std::move(decide)), watches_(engine()) {
    engine().attach(this);
    thread_ = std::thread([this] { run(); });
  }
  ~TestFrontEnd() override {
    engine().enable(false);
    engine().attach(nullptr);
    thread_.join();
  }
  static BreakEngine& engine() { return BreakEngine::instance(); }

  script::debugger::WatchList& watches() { return watches_; }
  std::vector<SeenStop> stops() const {
    std::lock_guard lock(mutex_);
    return stops_;
  }
  void refreshWatches(int level) override { watches_.refresh(level); }
  void breakpointsChanged(bool save) override { saves_ += save ? 1 : 0; }
  int saves() const { return saves_; }

 private:
  void run() {
    script::debugger::BreakRequest request;
    while (engine().nextRequest(request)) {
      engine().setPosition(request);
      SeenStop stop{request.file,         request.line,       engine().stopLevel(),
                    engine().callStack(), watches_.entries(), {}};
      int command = decide_(stop);
      {
        std::lock_guard lock(mutex_);
        stops_.push_back(stop);
      }
      engine().command(command);
    }
  }

  Decide decide_;
  script::debugger::WatchList watches_;
  mutable std::mutex mutex_;
  std::vector<SeenStop> stops_;
  std::atomic<int> saves_{0};
  std::thread thread_;
};

class DebuggerTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    script::regKernelScript(L);
    BreakEngine::instance().clearBreakpoints();
  }
  void TearDown() override {
    BreakEngine::instance().clearBreakpoints();
    ManagerTest::TearDown();
  }
  // Loads and runs text as the chunk name; false (and the message in
  // error_) when it fails.
  bool Run(const std::string& text, const char* name = "t.lua") {
    if (luaL_loadbuffer(L, text.data(), text.size(), name) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      error_ = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
      lua_pop(L, 1);
      return false;
    }
    return true;
  }
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
    lua_pop(L, 1);
    return text;
  }

  std::string error_;
};

}  // namespace orvix::test
