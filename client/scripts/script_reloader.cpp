// Reloading one script file.
#include "client/scripts/script_reloader.h"

#include <string>

#include "orvix/kernel/logger.h"
#include "script/lua_util.h"

namespace client::scripts {

// Runs a Lua file again and logs the outcome; a path without a leading slash goes under /data/, so
// "ui/bag.lua" becomes "/data/ui/bag.lua", and null gives false without a log line.
bool Script::renewCLua(const char* path) {
  if (path == nullptr) return false;
  const std::string name = path[0] == '/' ? std::string(path) : "/data/" + std::string(path);
  if (!LuaUtil::DoFile(name.c_str())) {
    orvix::kernel::LogError("[Script::renewCLua]: load lua(\"%s\") error! \r\n", name.c_str());
    return false;
  }
  orvix::kernel::LogInfo("[Script::renewCLua]: Lua(\"%s\") load! \r\n", name.c_str());
  return true;
}

}  // namespace client::scripts
