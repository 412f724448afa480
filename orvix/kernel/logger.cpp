#include "orvix/kernel/logger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "log_format.h"
#include "orvix/kernel/clock.h"
#include "platform/clock.h"
#include "platform/debug_output.h"

namespace orvix::kernel {
namespace {
constexpr uint32_t kFirstBufferSize = 16384;
constexpr size_t kBufferStep = 1024;
// "MMDD-hhmmss mmm": every field has its fixed width.
constexpr size_t kTimeStampLength = 15;

// A thread's line buffer. It holds the format's length plus 1024, raised to
// the next multiple of 1024 (a whole step more when it already is one); the
// first buffer is at least 16384 bytes. It only ever grows.
struct LineBuffer {
  std::unique_ptr<char[]> data;
  uint32_t capacity = 0;

  void ensure(size_t formatLength) {
    size_t needed = (formatLength + kBufferStep) / kBufferStep * kBufferStep + kBufferStep;
    if (data == nullptr && needed < kFirstBufferSize) needed = kFirstBufferSize;
    if (data != nullptr && needed <= capacity) return;
    data = std::make_unique<char[]>(needed);
    capacity = static_cast<uint32_t>(needed);
  }
};

// Set when the thread's buffer has been destroyed: a line written later in
// the thread's end (a static object's destructor logging at the program's
// exit runs after the main thread's own objects are gone) is formatted in a
// buffer of its own. The flag has no destructor, so it stays readable.
thread_local bool tLineBufferGone = false;

struct LineBufferHolder {
  LineBuffer buffer;
  ~LineBufferHolder() { tLineBufferGone = true; }
};

// The thread's buffer, or null once it is gone.
LineBuffer* threadLineBuffer() {
  if (tLineBufferGone) return nullptr;
  thread_local LineBufferHolder holder;
  return &holder.buffer;
}

char* twoDigits(char* out, int value) {
  const unsigned v = static_cast<unsigned>(value) % 100;
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
  return out + 2;
}
}  // namespace

Appender_OutputDebug& Appender_OutputDebug::instance() {
  static Appender_OutputDebug appender;
  return appender;
}

void Appender_OutputDebug::write(const char* line) { platform::debugOutput(line); }

Appender_Console& Appender_Console::instance() {
  static Appender_Console appender;
  return appender;
}

void Appender_Console::write(const char* line) { std::printf("%s", line); }

void Appender_Console::flush() { std::fflush(stdout); }

Appender_MDebug& Appender_MDebug::instance() {
  static Appender_MDebug appender;
  return appender;
}

LOGGER& LOGGER::instance() {
  static LOGGER logger;
  return logger;
}

LOGGER::LOGGER() {
  addAppender(&Appender_OutputDebug::instance(), LOG_ALL, nullptr);
  addAppender(&Appender_Console::instance(), LOG_ALL, nullptr);
  addAppender(&Appender_MDebug::instance(), LOG_ALL, nullptr);
  setClock(nullptr, nullptr);
}

void LOGGER::setClock(TickSource tick, CalendarSource calendar) {
  ScopedLock guard(*this);
  tick_ = tick != nullptr ? tick : GetTickMs;
  calendar_ = calendar != nullptr ? calendar : platform::calendarSeconds;
  takeTimeBase();
}

void LOGGER::takeTimeBase() {
  baseTime_ = calendar_();
  baseTick_ = lastTick_ = tick_();
  haveLocalSecond_ = false;
}

LOGGER::~LOGGER() {
  for (auto& [appender, mask] : appenders_) appender->close();
  appenders_.clear();
}

// The registration of the appender, or the place where it would go.
std::vector<LOGGER::Registration>::iterator LOGGER::findAppender(AppenderBase* appender) {
  return std::lower_bound(appenders_.begin(), appenders_.end(), appender,
                          [](const Registration& entry, AppenderBase* key) {
                            return std::less<AppenderBase*>()(entry.first, key);
                          });
}

bool LOGGER::addAppender(AppenderBase* appender, uint32_t levelMask, void* openParameter) {
  if (appender == nullptr) return false;
  ScopedLock guard(*this);
  auto it = findAppender(appender);
  if (it != appenders_.end() && it->first == appender) return false;
  // What open logs goes to the appenders already there: it only reads them.
  if (!appender->open(openParameter)) return false;
  appenders_.emplace(it, appender, levelMask);
  return true;
}

bool LOGGER::removeAppender(AppenderBase* appender) {
  ScopedLock guard(*this);
  auto it = findAppender(appender);
  if (it == appenders_.end() || it->first != appender) return false;
  appender->close();
  appenders_.erase(it);
  return true;
}

uint32_t LOGGER::capacity() const {
  const LineBuffer* own = threadLineBuffer();
  return own ? own->capacity : 0;
}

void LOGGER::writeTimeStamp(char* out) {
  const uint32_t tick = tick_();
  if (tick < lastTick_) {  // the counter went back or wrapped: new time base
    baseTick_ = tick;
    baseTime_ = calendar_();
  }
  lastTick_ = tick;
  const uint32_t elapsed = tick - baseTick_;
  const uint32_t seconds = elapsed / 1000;
  const uint32_t milliseconds = elapsed - seconds * 1000;
  // Lines come many to the second: the calendar conversion and the text of
  // the second ("MMDD-hhmmss ") are redone only when the second changes.
  const int64_t calendarSecond = baseTime_ + seconds;
  if (!haveLocalSecond_ || calendarSecond != localSecond_) {
    std::tm local{};
    platform::localTime(calendarSecond, local);
    char* text = secondText_;
    text = twoDigits(text, local.tm_mon + 1);
    text = twoDigits(text, local.tm_mday);
    *text++ = '-';
    text = twoDigits(text, local.tm_hour);
    text = twoDigits(text, local.tm_min);
    text = twoDigits(text, local.tm_sec);
    *text = ' ';
    localSecond_ = calendarSecond;
    haveLocalSecond_ = true;
  }
  std::memcpy(out, secondText_, sizeof secondText_);
  out += sizeof secondText_;
  *out++ = static_cast<char>('0' + milliseconds / 100);
  twoDigits(out, static_cast<int>(milliseconds % 100));
}

// The message is formatted in the thread's own buffer before the lock is
// taken, behind room for the tag and the time stamp; under the lock the
// stamp is filled in and the line goes to each appender once.
void LOGGER::write(const char* tag, uint32_t level, const char* format, va_list args) {
  if (level == 0 || format == nullptr) return;
  LineBuffer spare;
  LineBuffer* own = threadLineBuffer();
  LineBuffer& line = own ? *own : spare;
  line.ensure(std::strlen(format));
  char* buffer = line.data.get();
  const size_t tagLength = std::strlen(tag);
  const size_t messageStart = tagLength + kTimeStampLength + 1;
  if (messageStart >= line.capacity) return;
  std::memcpy(buffer, tag, tagLength);
  buffer[messageStart - 1] = ' ';
  FormatLogText(buffer + messageStart, line.capacity - messageStart, format, args);

  ScopedLock guard(*this);
  if (appenders_.empty()) return;
  writeTimeStamp(buffer + tagLength);
  for (auto& [appender, mask] : appenders_)
    if ((mask & level) != 0) appender->write(buffer);
}

void LOGGER::flush() {
  ScopedLock guard(*this);
  for (auto& [appender, mask] : appenders_) appender->flush();
}

namespace {
void writeLine(const char* tag, uint32_t level, const char* format, va_list args) {
  LOGGER::instance().write(tag, level, format, args);
}
}  // namespace

#define ORVIX_LOG_ENTRY(name, tag, level) \
  void name(const char* format, ...) {    \
    va_list args;                         \
    va_start(args, format);               \
    writeLine(tag, level, format, args);  \
    va_end(args);                         \
  }

ORVIX_LOG_ENTRY(LogInfo, "<Info>", LOG_INFO)
ORVIX_LOG_ENTRY(LogWarn, "<Warn>", LOG_WARN)
ORVIX_LOG_ENTRY(LogError, "<Error>", LOG_ERROR)
ORVIX_LOG_ENTRY(LogTrace, "<Info>", LOG_INFO)

void LogFatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine("<Fatal>", LOG_FATAL, format, args);
  va_end(args);
  throw 0;
}

}  // namespace orvix::kernel
