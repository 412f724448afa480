#include "source_run.h"

#include <lauxlib.h>
#include <lua.h>

#include <exception>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script_debugger/break_engine.h"
#include "source_text.h"

namespace orvix::script::debugger::ui {
namespace {

using kernel::LogError;
using kernel::LogInfo;

// A directory of the file system through its buffer convention; empty when
// there is none.
std::string readPath(uint32_t (*read)(const char*, char*, uint32_t), const char* path) {
  const uint32_t size = read(path, nullptr, 0);
  if (size == 0) return {};
  std::vector<char> buffer(size + 1, '\0');
  if (read(path, buffer.data(), size + 1) == 0) return {};
  return buffer.data();
}

uint32_t currentDirectory(const char*, char* buffer, uint32_t size) {
  return q5Kernel_GetCurrentDirectory(buffer, size);
}

void report(lua_State* L, const std::function<void(int)>& showLine) {
  const char* message = lua_tostring(L, -1);
  const std::string text = message ? message : "(null)";
  const int index = ErrorLineIndex(text);
  if (index >= 0 && showLine) showLine(index);
  LogError("%s\r\n", text.c_str());
  lua_pop(L, 1);
}

// Holds what a run changes and puts it back.
class RunScope {
 public:
  RunScope(const std::string& file, lua_State* thread) : thread_(thread) {
    oldDirectory_ = readPath(currentDirectory, nullptr);
    const std::string folder = readPath(q5Kernel_GetFileDir, file.c_str());
    if (!folder.empty()) q5Kernel_SetCurrentDirectory(folder.c_str());
    oldState_ = LuaManager::getInstance()->exchangeCurrentState(thread);
    threshold_ = lua_getgcthreshold(thread);
    lua_LiveCounts counts;
    lua_getlivecounts(thread, &counts);
    lua_setgcthreshold(thread, 2 * counts.totalbytes);
    top_ = lua_gettop(thread);
  }
  ~RunScope() {
    lua_settop(thread_, top_);
    lua_setgcthreshold(thread_, threshold_);
    LuaManager::getInstance()->exchangeCurrentState(oldState_);
    if (!oldDirectory_.empty()) q5Kernel_SetCurrentDirectory(oldDirectory_.c_str());
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  lua_State* thread_;
  lua_State* oldState_ = nullptr;
  std::string oldDirectory_;
  size_t threshold_ = 0;
  int top_ = 0;
};

}  // namespace

void RunSourceText(const std::string& file, const std::string& text, bool execute,
                   const std::function<void(int)>& showLine) {
  BreakEngine& engine = BreakEngine::instance();
  lua_State* thread = engine.debugThread();
  if (thread == nullptr) {
    LogError("[LuaDebug] cannot compile %s: the debugger has not been switched on.\r\n",
             file.c_str());
    return;
  }
  engine.acquireScriptAccess();
  LogInfo("=================== Begin compile/execute =================== \r\n");
  {
    RunScope scope(file, thread);
    try {
      if (luaL_loadbuffer(thread, text.data(), text.size(), file.c_str()) != 0) {
        report(thread, showLine);
      } else if (execute) {
        if (lua_pcall(thread, 0, 0, 0) != 0)
          report(thread, showLine);
        else
          LogInfo("Execute success -- %s\r\n", file.c_str());
      } else {
        LogInfo("Compile success -- %s\r\n", file.c_str());
        lua_pop(thread, 1);
      }
    } catch (const std::exception& error) {
      LogError("[LuaDebug] %s stopped: %s.\r\n", file.c_str(), error.what());
    } catch (...) {
      LogError("[LuaDebug] %s stopped by a native exception.\r\n", file.c_str());
    }
  }
  LogInfo("=================== End compile/execute =================== \r\n");
  engine.releaseScriptAccess();
}

}  // namespace orvix::script::debugger::ui
