// The layer's log sink.
#include "layer_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "platform/d3d9/gl/d3d9_gl.h"

namespace platform::d3d9::gl {
namespace {

// Formats log lines and hands them to one replaceable sink, guarded by a mutex while it is stored
// or copied.
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& installedSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  installedSink() = std::move(sink);
}

void LogLine(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 1023 characters and stays terminated.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // Calling a copy after the lock is released lets the sink itself log or install another sink
  // without deadlock.
  LogSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = installedSink();
  }
  if (sink) sink(text);
}

}  // namespace platform::d3d9::gl
