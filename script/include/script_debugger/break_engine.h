#pragma once
// The debugger's engine between the script thread and a front end on a
// thread of its own: the switch, the hooks the script core calls, the
// breakpoints, the step modes, the stop position and the captured frames.
//
// A front end attaches a view, switches the engine on and then loops:
// nextRequest() blocks until the script thread asks to stop; the front end
// answers with setPosition(request, true), inspects the stopped thread
// (callStack(), the watch list, the listings) and lets it go on with
// command(). The script thread waits at the stop until then.
#include <lua.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TiXmlElement;

namespace orvix::script::debugger {

enum Command { kStep = 1, kStepIn = 2, kStepOut = 3, kBreak = 4, kGo = 5 };

struct Breakpoint {
  bool enabled = true;
  std::string file;  // the chunk name, compared exactly
  int line = 0;
  std::string condition;  // stored only
};

struct BreakRequest {
  std::string file;
  int line = -1;
  lua_State* state = nullptr;
  int callIndex = 0;
};

struct CallFrame {
  std::string namewhat, what, name, source;
  int line = -1;
  int callIndex = 0;
};

// What a front end shows. Every call comes on the front end's thread, but
// bringForward, which the script thread makes as it stops.
class DebuggerView {
 public:
  virtual ~DebuggerView() = default;
  virtual void showWindows(bool /*on*/) {}
  virtual void bringForward() {}
  virtual void openSource(const std::string& /*file*/, int /*line*/) {}
  virtual void repaintGutter() {}
  virtual void updateRunButtons() {}
  virtual void refreshWatches(int /*level*/) {}
  // The breakpoint list changed: shown again by the view, and saved when
  // save is true (an edit; loading does not save).
  virtual void breakpointsChanged(bool /*save*/) {}
};

class BreakEngine {
 public:
  static BreakEngine& instance();

  // Front end. attach(nullptr) detaches: a waiting nextRequest returns false
  // and a stopped script thread goes on.
  void attach(DebuggerView* view);
  // Switches on (creates the debug thread, installs the line hook on the
  // main state) or off. Switching on without an attached view logs an
  // Error and stays off.
  void enable(bool on);
  bool enabled() const { return enabled_.load(); }
  bool nextRequest(BreakRequest& out);
  void setPosition(lua_State* L, const char* file, int line, int callIndex, bool doBreak);
  void setPosition(const BreakRequest& request) {
    setPosition(request.state, request.file.c_str(), request.line, request.callIndex, true);
  }
  void command(int cmd);

  bool paused() const { return paused_.load(); }
  int stepMode() const { return stepMode_.load(); }
  lua_State* pausedState() const { return pausedState_; }
  std::string currentFile() const;
  int currentLine() const;
  int breakCallIndex() const { return breakCallIndex_.load(); }
  // The lua_getstack level of the stop frame (0 innermost, -1 none).
  int stopLevel() const { return stopLevel_.load(); }
  lua_State* debugThread() const { return debugThread_.load(); }

  // Breakpoint editing; each tells the view.
  void toggleBreakpoint(const std::string& file, int line);
  void removeBreakpoint(size_t index);
  void clearBreakpoints();
  std::vector<Breakpoint> breakpoints() const;
  void loadBreakpoints(const TiXmlElement& element);
  void saveBreakpoints(TiXmlElement& element) const;

  // The frames captured at the stop and the number of changes so far.
  std::vector<CallFrame> callStack(int* version = nullptr) const;

  // Lets the front end's thread run script code: waits until the game is
  // stopped or outside every script call; other threads then wait in the
  // call gate until release.
  void acquireScriptAccess();
  void releaseScriptAccess();

  // The script core's side.
  void callGate(lua_State* L);
  bool onScriptError(lua_State* L, int errcode);
  void lineHook(lua_State* L, lua_Debug* ar);
  // Calls and returns while only breakpoints can stop: lines are hooked in
  // the frames of files that have one.
  void callHook(lua_State* L, lua_Debug* ar);
  bool checkStep(lua_State* L, const char* file, int line, int callIndex);
  bool checkBreakpoint(lua_State* L, const char* file, int line, int callIndex);
  void requestBreak(lua_State* L, const char* file, int line, int callIndex);

  // Writes the call stack of L to the log.
  static void LogCallStack(lua_State* L);

 private:
  BreakEngine() = default;
  void waitWhilePaused();
  void captureFrames();
  void clearFrames();
  void breakpointsEdited(bool save = true);
  void clearPosition();
  // The hook runs only while something can stop: on every line during a
  // stop or while a step or break waits; with breakpoints alone on calls
  // and returns, and on the lines of files that have a breakpoint.
  enum { kNoHook, kCallsAndMarkedLines, kEveryLine };
  // The hook wanted with the script stopped (paused) or running.
  int wantedHook(bool paused);
  // Sets the hook the engine's present state wants; assumeRunning asks for
  // the one of the running script, set by a command while the stopped script
  // still waits, so that the hook never changes under running code.
  void updateHook(bool assumeRunning = false);
  bool chunkHasBreakpoint(const char* source) const;

  std::atomic<bool> enabled_{false};
  std::atomic<bool> paused_{false};
  std::atomic<int> stepMode_{0};
  std::atomic<int> breakCallIndex_{0};
  std::atomic<int> stopLevel_{-1};
  std::atomic<lua_State*> debugThread_{nullptr};
  lua_State* pausedState_ = nullptr;

  mutable std::mutex stopLock_;  // paused_, the requests, the view, the position
  std::condition_variable stopChanged_;
  std::deque<BreakRequest> requests_;
  DebuggerView* view_ = nullptr;
  std::string currentFile_;
  int currentLine_ = -1;

  mutable std::mutex breakpointLock_;
  std::vector<Breakpoint> breakpoints_;

  mutable std::mutex frameLock_;
  std::vector<CallFrame> frames_;
  int frameVersion_ = 0;

  std::mutex hookLock_;
  lua_State* hookState_ = nullptr;  // the state the hook is set on
  std::atomic<int> hookMode_{kNoHook};
  std::set<std::string, std::less<>> breakpointFiles_;  // enabled ones; under breakpointLock_

  std::atomic<int> scriptBusy_{0};
  std::atomic<std::thread::id> scriptOwner_{};
  std::mutex gateLock_;
  std::condition_variable gateOpened_;
};

}  // namespace orvix::script::debugger
