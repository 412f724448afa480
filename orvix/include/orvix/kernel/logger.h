#pragma once
// The process-wide logger. Each call becomes one line: the level tag, the
// time stamp "MMDD-hhmmss mmm", a blank and the message (which brings its own
// "\r\n"). The line goes to every registered appender whose level mask has
// the level's bit.
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "orvix/kernel/lock.h"

namespace orvix::kernel {

enum LogLevel : uint32_t {
  LOG_INFO = 1,
  LOG_WARN = 4,
  LOG_ERROR = 8,
  LOG_FATAL = 16,
  LOG_ALL = 31,
};

// An output target of the logger.
class AppenderBase {
 public:
  virtual ~AppenderBase() = default;
  // The parameter's meaning belongs to the appender. False refuses registration.
  virtual bool open(void* parameter) { return true; }
  virtual bool close() { return true; }
  // Receives one finished, zero-terminated line; called with the logger's
  // lock held, so it must not log.
  virtual void write(const char* line) = 0;
  // Hands what the appender still holds back to its target. The logger
  // calls it, with its lock held, before the process is replaced or ends
  // without running its exit handlers.
  virtual void flush() {}
};

// The operating system's debugger-output channel.
class Appender_OutputDebug : public AppenderBase {
 public:
  static Appender_OutputDebug& instance();
  void write(const char* line) override;
};

// Standard output.
class Appender_Console : public AppenderBase {
 public:
  static Appender_Console& instance();
  void write(const char* line) override;
  // Standard output to a file or a pipe is fully buffered.
  void flush() override;
};

// A silent target.
class Appender_MDebug : public AppenderBase {
 public:
  static Appender_MDebug& instance();
  void write(const char*) override {}
};

class LOGGER : public LockCS {
 public:
  // The logger, built on first use with the debugger-output, console and
  // silent appenders registered with mask 31.
  static LOGGER& instance();

  // False for a null or already registered appender, or when its open fails.
  bool addAppender(AppenderBase* appender, uint32_t levelMask, void* openParameter);
  // Closes and removes a registered appender; false when it was not registered.
  bool removeAppender(AppenderBase* appender);

  // Formats and writes one line at the given level (tag such as "<Info>").
  void write(const char* tag, uint32_t level, const char* format, va_list args);

  // Flushes every registered appender. Call it before execv or _exit: lines
  // still buffered there would otherwise be lost with the process image.
  void flush();

  // Size of the calling thread's line buffer in bytes (0 while none was
  // needed yet). Each thread formats its lines in a buffer of its own.
  uint32_t capacity() const;

  // The time sources of the time stamps: the millisecond tick and the
  // calendar seconds. Setting them (null: the program's own clocks) takes a
  // new time base, as at construction. Tests use it to set the time.
  using TickSource = uint32_t (*)();
  using CalendarSource = int64_t (*)();
  void setClock(TickSource tick, CalendarSource calendar);

  LOGGER(const LOGGER&) = delete;
  LOGGER& operator=(const LOGGER&) = delete;

 private:
  LOGGER();
  ~LOGGER() override;
  // Writes the time stamp, kTimeStampLength characters, at out.
  void writeTimeStamp(char* out);

  void takeTimeBase();

  // The registered appenders with their level masks, kept in the order of
  // their addresses: a map in a flat array, walked once per line.
  using Registration = std::pair<AppenderBase*, uint32_t>;
  std::vector<Registration>::iterator findAppender(AppenderBase* appender);
  std::vector<Registration> appenders_;
  TickSource tick_ = nullptr;
  CalendarSource calendar_ = nullptr;
  int64_t baseTime_ = 0;
  uint32_t baseTick_ = 0;
  uint32_t lastTick_ = 0;
  // The latest line's calendar second and its text in the time stamp.
  bool haveLocalSecond_ = false;
  int64_t localSecond_ = 0;
  char secondText_[12] = {};  // "MMDD-hhmmss "
};

void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the line, then throws the integer 0; never returns. Callers that
// must survive a fatal error catch (int).
[[noreturn]] void LogFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Trace lines of the script core's collector; behaves as LogInfo.
void LogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orvix::kernel
