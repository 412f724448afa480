// The collision library's check handlers, its memory report and its
// per-thread data. The library calls its error and debug handlers on a
// failed argument check or assertion and aborts when they return, so they
// log the failure and throw; every caller of the library catches the throw
// at its own boundary.
#include <ode/ode.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/engine/collision_library.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// The library's assertion texts end in "[file:line]": split them off so the
// log line names the place once.
void failWithText(int errnum, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
  std::string message = text;
  std::string file = "ode";
  int line = errnum;
  const size_t close = message.size();
  if (close > 0 && message[close - 1] == ']') {
    const size_t open = message.rfind('[');
    const size_t colon = message.rfind(':');
    if (open != std::string::npos && colon != std::string::npos && colon > open + 1 &&
        colon + 1 < close - 1) {
      const std::string digits = message.substr(colon + 1, close - 1 - colon - 1);
      if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10) {
        file = message.substr(open + 1, colon - open - 1);
        line = std::atoi(digits.c_str());
        size_t end = open;
        while (end > 0 && message[end - 1] == ' ') --end;
        message.resize(end);
      }
    }
  }
  OdeAssertFailed(message.c_str(), file.c_str(), line);
}

void onLibraryMessage(int errnum, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
  orvix::kernel::LogInfo("[ODE] message %d: %s\r\n", errnum, text);
}

}  // namespace

void OdeAssertFailed(const char* message, const char* file, int line) {
  orvix::kernel::LogInfo("[ODE Assert failed, %s [%s(line %d)]\r\n", message, file, line);
  throw OdeCheckFailed();
}

void installCollisionCheckHandlers() {
  dSetErrorHandler(&failWithText);
  dSetDebugHandler(&failWithText);
  dSetMessageHandler(&onLibraryMessage);
}

void logCollisionConfiguration() {
  const char* configuration = dGetConfiguration();
  orvix::kernel::LogInfo("[ODE] configuration: %s\r\n",
                         configuration != nullptr ? configuration : "");
  if (dCheckConfiguration("ODE_EXT_opcode") == 0)
    orvix::kernel::LogError(
        "[ODE] built without the OPCODE mesh collider: terrain meshes "
        "will not collide\r\n");
}

void ReportOdeMemory() {
  orvix::kernel::LogInfo("ODE memory use %" PRId64 " bytes\r\n", g_CollisionMemoryUse.load());
}

void prepareCollisionThread() {
  thread_local bool prepared = false;
  if (prepared) return;
  startCollisionLibrary();
  prepared = dAllocateODEDataForThread(dAllocateMaskAll) != 0;
}

}  // namespace orvix::engine
