/*
** The log writer of the core: one process-wide function pointer, set by the
** user of the core (the script runtime hands the lines to its logger).
*/

#include "core_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<lua_LogWriter> gWriter{nullptr};

void writeLine(int level, const char* fmt, va_list args) {
  lua_LogWriter writer = gWriter.load(std::memory_order_acquire);
  if (writer == nullptr) return;
  char line[512];
  std::vsnprintf(line, sizeof(line), fmt, args);
  writer(level, line);
}

}  // namespace

LUA_API void lua_setlogwriter(lua_LogWriter writer) {
  gWriter.store(writer, std::memory_order_release);
}

void luaR_loginfo(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  writeLine(LUA_LOGINFO, fmt, args);
  va_end(args);
}

void luaR_logerror(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  writeLine(LUA_LOGERROR, fmt, args);
  va_end(args);
}
