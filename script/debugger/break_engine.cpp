#include "script_debugger/break_engine.h"

#include <cinttypes>
#include <cstdio>

#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script_debugger/variable_print.h"

namespace orvix::script::debugger {
namespace {

using kernel::LogError;
using kernel::LogInfo;

void hookEntry(lua_State* L, lua_Debug* ar) {
  if (ar->event == LUA_HOOKLINE)
    BreakEngine::instance().lineHook(L, ar);
  else
    BreakEngine::instance().callHook(L, ar);
}

constexpr int kCallMask = LUA_MASKCALL | LUA_MASKRET;

lua_State* mainState() { return LuaManager::getInstance()->getCurrentState(); }

// Set while this thread reports an error: an error raised by the report
// itself (no memory left) passes without another report.
thread_local bool tReporting = false;

}  // namespace

BreakEngine& BreakEngine::instance() {
  static BreakEngine engine;
  return engine;
}

void BreakEngine::attach(DebuggerView* view) {
  {
    std::lock_guard lock(stopLock_);
    view_ = view;
    if (!view) {
      requests_.clear();
      paused_ = false;  // nobody would ever let the script go on
    }
  }
  stopChanged_.notify_all();
}

void BreakEngine::enable(bool on) {
  if (on == enabled_.load()) return;
  lua_State* L = mainState();
  DebuggerView* view;
  {
    std::lock_guard lock(stopLock_);
    view = view_;
  }
  if (on && (!view || !L)) {
    LogError("[ScriptDebugger] cannot switch on: %s.\r\n",
             L ? "no front end is attached" : "no script state");
    return;
  }
  {
    std::lock_guard lock(hookLock_);
    if (hookMode_ != kNoHook && hookState_) lua_sethook(hookState_, nullptr, 0, 0);
    hookMode_ = kNoHook;
    hookState_ = on ? L : nullptr;
  }
  enabled_ = on;
  if (on && !debugThread_.load()) {
    debugThread_ = lua_newthread(L);
    luaL_ref(L, LUA_REGISTRYINDEX);
  }
  updateHook();
  if (view) view->showWindows(on);
}

int BreakEngine::wantedHook(bool paused) {
  if (!hookState_ || !enabled_) return kNoHook;
  int mode = stepMode_.load();
  if (paused || (mode >= kStep && mode <= kBreak)) return kEveryLine;
  std::lock_guard lock(breakpointLock_);
  breakpointFiles_.clear();
  for (const Breakpoint& bp : breakpoints_)
    if (bp.enabled) breakpointFiles_.insert(bp.file);
  return breakpointFiles_.empty() ? kNoHook : kCallsAndMarkedLines;
}

void BreakEngine::updateHook(bool assumeRunning) {
  std::lock_guard lock(hookLock_);
  int mode = wantedHook(!assumeRunning && paused_);
  if (mode == hookMode_) return;
  hookMode_ = mode;
  if (mode == kNoHook)
    lua_sethook(hookState_, nullptr, 0, 0);
  else  // the running frame's lines too, until the next call or return
    lua_sethook(hookState_, hookEntry, mode == kEveryLine ? LUA_MASKLINE : kCallMask | LUA_MASKLINE,
                0);
}

bool BreakEngine::chunkHasBreakpoint(const char* source) const {
  std::lock_guard lock(breakpointLock_);
  return breakpointFiles_.find(std::string_view(source)) != breakpointFiles_.end();
}

void BreakEngine::callHook(lua_State* L, lua_Debug* ar) {
  // The hook belongs to the whole state: code the debugger itself runs
  // leaves it as the game's frames set it.
  if (L == debugThread_.load()) return;
  // The frame that runs next: the called one, or the caller of the one
  // that returns.
  for (;;) {
    int mode = hookMode_.load();
    if (mode == kNoHook) {
      lua_sethook(L, nullptr, 0, 0);
    } else if (mode == kEveryLine) {
      lua_sethook(L, hookEntry, LUA_MASKLINE, 0);
    } else {
      lua_Debug frame;
      bool marked = false;
      if (lua_getstack(L, ar->event == LUA_HOOKCALL ? 0 : 1, &frame) &&
          lua_getinfo(L, "S", &frame) && frame.what && frame.what[0] != 'C' && frame.source)
        marked = chunkHasBreakpoint(frame.source);
      lua_sethook(L, hookEntry, kCallMask | (marked ? LUA_MASKLINE : 0), 0);
    }
    if (mode == hookMode_.load()) return;  // else the mode changed meanwhile
  }
}

bool BreakEngine::nextRequest(BreakRequest& out) {
  std::unique_lock lock(stopLock_);
  stopChanged_.wait(lock, [&] { return !requests_.empty() || !view_; });
  if (requests_.empty()) return false;
  out = std::move(requests_.front());
  requests_.pop_front();
  return true;
}

std::string BreakEngine::currentFile() const {
  std::lock_guard lock(stopLock_);
  return currentFile_;
}

int BreakEngine::currentLine() const {
  std::lock_guard lock(stopLock_);
  return currentLine_;
}

void BreakEngine::clearPosition() {
  {
    std::lock_guard lock(stopLock_);
    currentFile_.clear();
    currentLine_ = -1;
  }
  stopLevel_ = -1;
  clearFrames();
}

void BreakEngine::setPosition(lua_State* L, const char* file, int line, int callIndex,
                              bool doBreak) {
  if (L) pausedState_ = L;
  DebuggerView* view;
  {
    std::lock_guard lock(stopLock_);
    view = view_;
  }
  if (!file || !*file) {
    clearPosition();
  } else {
    {
      std::lock_guard lock(stopLock_);
      currentFile_ = file;
      currentLine_ = line;
    }
    breakCallIndex_ = callIndex;
    int level = 0;
    lua_Debug ar;
    while (pausedState_ && lua_getstack(pausedState_, level, &ar) && ar.i_ci != callIndex) ++level;
    stopLevel_ = level;
    if (view) view->refreshWatches(level);
    if (doBreak) {
      paused_ = true;
      LogInfo("break [%s]{Line: %d, level: %d}\r\n", file, line, callIndex);
      stepMode_ = 0;
      captureFrames();
      if (view) view->updateRunButtons();
    }
  }
  if (view) {
    if (file) view->openSource(file, line);
    view->repaintGutter();
  }
}

void BreakEngine::command(int cmd) {
  DebuggerView* view;
  {
    std::lock_guard lock(stopLock_);
    view = view_;
    if (!paused_) {
      if (cmd == kBreak || cmd == kGo) stepMode_ = cmd;
    } else {
      if (cmd == kBreak) return;
      if (cmd != kStep && cmd != kStepIn && cmd != kStepOut && cmd != kGo) return;
      stepMode_ = cmd == kGo ? 0 : cmd;
    }
  }
  if (paused_) {
    clearPosition();
    // Set while the script still waits: the state's hook fields are plain
    // words that the running script reads.
    updateHook(true);
    {
      std::lock_guard lock(stopLock_);
      paused_ = false;
    }
    stopChanged_.notify_all();
    if (view) view->repaintGutter();
  }
  updateHook();
  if (view) view->updateRunButtons();
}

void BreakEngine::waitWhilePaused() {
  std::unique_lock lock(stopLock_);
  if (DebuggerView* view = view_) {
    lock.unlock();
    view->bringForward();
    lock.lock();
  }
  stopChanged_.wait(lock, [&] { return !paused_.load(); });
}

bool BreakEngine::checkStep(lua_State* L, const char* file, int line, int callIndex) {
  if (paused_) return true;
  bool stop = false;
  switch (stepMode_.load()) {
    case kStep: stop = callIndex <= breakCallIndex_; break;
    case kStepIn:
    case kBreak: stop = true; break;
    case kStepOut: stop = callIndex < breakCallIndex_; break;
    default: break;
  }
  if (stop) requestBreak(L, file, line, callIndex);
  return stop;
}

bool BreakEngine::checkBreakpoint(lua_State* L, const char* file, int line, int callIndex) {
  {
    std::lock_guard lock(breakpointLock_);
    bool hit = false;
    for (const Breakpoint& bp : breakpoints_)
      if (bp.enabled && bp.line == line && bp.file == file) {
        hit = true;
        break;
      }
    if (!hit) return false;
  }
  requestBreak(L, file, line, callIndex);
  return true;
}

void BreakEngine::requestBreak(lua_State* L, const char* file, int line, int callIndex) {
  {
    std::lock_guard lock(stopLock_);
    paused_ = true;
    if (!view_) {
      paused_ = false;  // no front end to answer
      return;
    }
    requests_.push_back(BreakRequest{file ? file : "", line, L, callIndex});
  }
  stopChanged_.notify_all();
}

void BreakEngine::lineHook(lua_State* L, lua_Debug* ar) {
  if (L == debugThread_.load()) return;
  lua_getinfo(L, "Sl", ar);
  if (!ar->what || ar->what[0] == 'C') return;
  if (checkStep(L, ar->source, ar->currentline, ar->i_ci) ||
      checkBreakpoint(L, ar->source, ar->currentline, ar->i_ci))
    waitWhilePaused();
}

bool BreakEngine::onScriptError(lua_State* L, int errcode) {
  if (paused_ || tReporting) return true;
  tReporting = true;
  struct Reset {
    ~Reset() { tReporting = false; }
  } reset;
  const char* message = errcode == LUA_ERRMEM ? "not enough memory" : lua_tostring(L, -1);
  LogError("LUA errcode = %d, errormsg = %s.\r\n", errcode, message ? message : "(null)");
  lua_Debug ar;
  int level = 0;
  for (;; ++level) {
    if (!lua_getstack(L, level, &ar)) return false;
    lua_getinfo(L, "nSlu", &ar);
    if (ar.what && std::string_view(ar.what) == "Lua") break;
  }
  if (enabled_) {
    requestBreak(L, ar.source, ar.currentline, ar.i_ci);
    if (L == debugThread_.load()) return true;
    waitWhilePaused();
    return true;
  }
  if (errcode == LUA_ERRMEM) return true;  // a printout would need memory
  LogCallStack(L);
  ListLocals(L, level, "");
  ListUpvalues(L, level, "");
  return true;
}

void BreakEngine::LogCallStack(lua_State* L) {
  LogInfo("\r\n");
  LogInfo("Call stack  ----->\r\n");
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "nSl", &ar);
    LogInfo("%s: %s %s() {%s Line %d}\r\n", ar.what ? ar.what : "",
            ar.name && ar.namewhat ? ar.namewhat : "", ar.name ? ar.name : "",
            ar.source ? ar.source : "", ar.currentline);
  }
  LogInfo("List call stack end ------->\r\n");
  LogInfo("\r\n");
}

void BreakEngine::captureFrames() {
  if (!paused_ || !pausedState_) return;
  lua_State* L = pausedState_;
  std::lock_guard lock(frameLock_);
  frames_.clear();
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "nSlf", &ar);
    CallFrame frame;
    frame.what = ar.what ? ar.what : "";
    if (ar.name) {
      frame.name = ar.name;
      if (lua_iscfunction(L, -1)) {
        char address[48];
        std::snprintf(address, sizeof address, " addr=0x%08" PRIXPTR,
                      reinterpret_cast<uintptr_t>(lua_tocfunction(L, -1)));
        frame.name += address;
      }
      frame.namewhat = ar.namewhat ? ar.namewhat : "";
    }
    lua_pop(L, 1);
    frame.source = ar.source ? ar.source : "";
    frame.line = ar.currentline;
    frame.callIndex = ar.i_ci;
    frames_.push_back(std::move(frame));
  }
  ++frameVersion_;
}

void BreakEngine::clearFrames() {
  std::lock_guard lock(frameLock_);
  frames_.clear();
  ++frameVersion_;
}

std::vector<CallFrame> BreakEngine::callStack(int* version) const {
  std::lock_guard lock(frameLock_);
  if (version) *version = frameVersion_;
  return frames_;
}

void BreakEngine::breakpointsEdited(bool save) {
  updateHook();
  DebuggerView* view;
  {
    std::lock_guard lock(stopLock_);
    view = view_;
  }
  if (view) view->breakpointsChanged(save);
}

void BreakEngine::toggleBreakpoint(const std::string& file, int line) {
  {
    std::lock_guard lock(breakpointLock_);
    auto it = breakpoints_.begin();
    for (; it != breakpoints_.end(); ++it)
      if (it->line == line && it->file == file) break;
    if (it != breakpoints_.end())
      breakpoints_.erase(it);
    else
      breakpoints_.push_back(Breakpoint{true, file, line, {}});
  }
  breakpointsEdited();
}

void BreakEngine::removeBreakpoint(size_t index) {
  {
    std::lock_guard lock(breakpointLock_);
    if (index >= breakpoints_.size()) return;
    breakpoints_.erase(breakpoints_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  breakpointsEdited();
}

void BreakEngine::clearBreakpoints() {
  {
    std::lock_guard lock(breakpointLock_);
    breakpoints_.clear();
  }
  breakpointsEdited();
}

std::vector<Breakpoint> BreakEngine::breakpoints() const {
  std::lock_guard lock(breakpointLock_);
  return breakpoints_;
}

void BreakEngine::acquireScriptAccess() {
  lua_State* L = mainState();
  for (;;) {
    int idle = 0;
    if (scriptBusy_.compare_exchange_strong(idle, 1)) {
      if (paused_ || !L || lua_getccalls(L) == 0) break;
      {
        std::lock_guard lock(gateLock_);
        scriptBusy_.store(0);
      }
      gateOpened_.notify_all();
    }
    std::this_thread::yield();
  }
  scriptOwner_ = std::this_thread::get_id();
}

void BreakEngine::releaseScriptAccess() {
  scriptOwner_ = std::thread::id{};
  {
    std::lock_guard lock(gateLock_);
    int busy = 1;
    scriptBusy_.compare_exchange_strong(busy, 0);
  }
  gateOpened_.notify_all();
}

void BreakEngine::callGate(lua_State* L) {
  if (scriptBusy_.load(std::memory_order_acquire) == 0) return;
  if (L == debugThread_.load() || std::this_thread::get_id() == scriptOwner_.load()) return;
  std::unique_lock lock(gateLock_);
  gateOpened_.wait(lock, [&] { return scriptBusy_.load() == 0; });
}

}  // namespace orvix::script::debugger
