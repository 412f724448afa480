// The script core's log writer: its checks as collector trace lines, a
// failed finaliser as an Error line.
#include "script/core_log_writer.h"

#include <lua.h>

#include "orvix/kernel/logger.h"

namespace orvix::script {
namespace {

void writeCoreLine(int level, const char* line) {
  if (level == LUA_LOGERROR)
    kernel::LogError("%s", line);
  else
    kernel::LogTrace("%s", line);
}

}  // namespace

void InstallCoreLogWriter() { lua_setlogwriter(writeCoreLine); }

}  // namespace orvix::script
