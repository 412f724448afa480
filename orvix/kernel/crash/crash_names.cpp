// Exception names of fatal signals and the names of report files.
#include "orvix/kernel/crash_names.h"

#include <signal.h>

#include <cstdio>
#include <ctime>

#include "platform/clock.h"

namespace orvix::kernel {
namespace {

struct NamedCode {
  uint32_t code;
  const char* name;
};

constexpr NamedCode kNames[] = {
    {0x80000002, "DATATYPE MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE STEP"},
    {0xC0000005, "ACCESS VIOLATION"},
    {0xC0000006, "IN PAGE ERROR"},
    {0x40010005, "DBG CONTROL C "},
    {0xC000001D, "ILLEGAL INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE EXCEPTION"},
    {0xC0000026, "INVALID DISPOSITION"},
    {0xC000008C, "ARRAY BOUNDS EXCEEDED"},
    {0xC000008D, "FLT DENORMAL OPERAND"},
    {0xC000008E, "FLT DIVIDE BY ZERO"},
    {0xC000008F, "FLT INEXACT RESULT"},
    {0xC0000090, "FLT INVALID OPERATION"},
    {0xC0000091, "FLT OVERFLOW"},
    {0xC0000092, "FLT STACK CHECK"},
    {0xC0000093, "FLT UNDERFLOW"},
    {0xC0000094, "INT DIVIDE BY ZERO"},
    {0xC0000095, "INT OVERFLOW"},
    {0xC0000096, "PRIV INSTRUCTION"},
    {0xC00000FD, "STACK OVERFLOW"},
    {0xE0000000, "Assert"},
    {0xE0000001, "LUA ERROR"},
};

uint32_t arithmeticCode(int code) {
  switch (code) {
    case FPE_INTDIV: return 0xC0000094;
    case FPE_INTOVF: return 0xC0000095;
    case FPE_FLTDIV: return 0xC000008E;
    case FPE_FLTOVF: return 0xC0000091;
    case FPE_FLTUND: return 0xC0000093;
    case FPE_FLTRES: return 0xC000008F;
    case FPE_FLTSUB: return 0xC000008C;
    default: return 0xC0000090;  // FPE_FLTINV and anything unnamed
  }
}

}  // namespace

uint32_t ExceptionCodeForSignal(int signal, int code) {
  switch (signal) {
    case SIGSEGV: return kAccessViolation;
    case SIGBUS: return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGFPE: return arithmeticCode(code);
    case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGABRT: return kAssertCode;
    default: return 0;
  }
}

uint32_t ExceptionCodeForFault(int signal, int code, uint64_t address, uint64_t stackPointer) {
  constexpr uint64_t kNearStack = 64 * 1024;
  const uint64_t distance =
      address > stackPointer ? address - stackPointer : stackPointer - address;
  if (signal == SIGSEGV && stackPointer != 0 && distance < kNearStack) return kStackOverflow;
  return ExceptionCodeForSignal(signal, code);
}

const char* GetExceptionName(uint32_t code) {
  for (const NamedCode& named : kNames)
    if (named.code == code) return named.name;
  return "<unkown exception>";
}

std::string ExceptionAccessDetail(uint32_t code, int access, uint64_t address) {
  if (code != kAccessViolation || (access != 0 && access != 1)) return "";
  char text[80];
  std::snprintf(
      text, sizeof text,
      access == 0 ? " read attempt to address 0x%8.8llX " : " write attempt to address 0x%8.8llX ",
      static_cast<unsigned long long>(address));
  return text;
}

std::string CrashTimeStamp(int64_t calendarSeconds) {
  std::tm local{};
  platform::localTime(calendarSeconds, local);
  char text[64];
  std::snprintf(text, sizeof text, "%d-%d-%d-%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string CrashReportPrefix(const std::string& version, int64_t calendarSeconds) {
  std::string prefix = version + "-" + CrashTimeStamp(calendarSeconds) + "-";
  if (prefix.size() > 259) prefix.resize(259);
  return prefix;
}

std::string NamedDumpFileName(const char* name, int64_t calendarSeconds) {
  return std::string(name != nullptr ? name : "") + CrashTimeStamp(calendarSeconds) + ".dmp";
}

std::string ProgramFileName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace orvix::kernel
