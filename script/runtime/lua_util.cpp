#include "script/lua_util.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "script/lua_content.h"
#include "script/lua_manager.h"
#include "script/script_hooks.h"
#include "script_file_read.h"

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// The ".le" twin of a ".lua" name (extension compared without case), or the
// name itself.
std::string chooseScriptPath(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || strcasecmp(dot, ".lua") != 0) return path;
  std::string twin(path, static_cast<size_t>(dot - path));
  twin += ".le";
  return q5Kernel_IsFileExist(twin.c_str()) ? twin : std::string(path);
}

// Runs decoded content in the script's directory.
bool runContent(char* content, uint32_t length, const char* chunkName, const char* directory) {
  q5Kernel_PushCurrentDirectory();
  q5Kernel_SetCurrentDirectory(directory);
  const bool ok = LuaManager::getInstance()->DoBuffer(content, length, chunkName);
  if (auto add = orvix::script::GetScriptRuntimeHooks().addLoadedFile) add(chunkName);
  q5Kernel_PopCurrentDirectory();
  return ok;
}

}  // namespace

namespace LuaUtil {

bool DoFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const std::string chosen = chooseScriptPath(path);
  orvix::script::OpenedScriptFile file(chosen.c_str(), orvix::script::kScriptOpenRead);
  if (!file) {
    LogError("[luaLoadLuaFile]Open failed %s.\r\n", chosen.c_str());
    return false;
  }
  std::string bytes;
  file.readAll(bytes);
  char chunkName[260] = {};
  const std::string directory = file.directory();
  if (CombinePath(file.get()->name(), directory.c_str(), chunkName, sizeof chunkName) == nullptr)
    std::snprintf(chunkName, sizeof chunkName, "%s", chosen.c_str());

  bool ok = false;
  uint32_t length = static_cast<uint32_t>(bytes.size());
  if (char* content = DecodeLuaContent(bytes.data(), length)) {
    ok = runContent(content, length, chunkName, directory.c_str());
    FreeLuaContent(content, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  if (ok)
    LogInfo("[LuaUtil::DoFile]: loading succeed! -- \"%s\" \r\n", chunkName);
  else
    LogError("[LuaUtil::DoFile]: loading failed! -- \"%s\" \r\n", chunkName);
  return ok;
}

}  // namespace LuaUtil
