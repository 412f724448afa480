#pragma once
// Names of crash reports: the exceptions a fatal signal stands for, and the
// files of a report (dump, archive, system report), all stamped with the
// local time of the report.
#include <cstdint>
#include <string>

namespace orvix::kernel {

// Codes of the exceptions a report names.
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kAssertCode = 0xE0000000;
constexpr uint32_t kStackOverflow = 0xC00000FD;
// Thrown (as a uint32_t) for a pure virtual call.
constexpr uint32_t kPureCallCode = 0xE0000002;

// The exception code a fatal signal (with its si_code) stands for: an
// invalid access is an access violation, a misaligned bus access a datatype
// misalignment, another bus error an in-page error, the arithmetic faults by
// kind, an illegal or privileged instruction, and an abort a failed
// assertion. 0 for other signals.
uint32_t ExceptionCodeForSignal(int signal, int code);
// The same, with the faulting address and the stack pointer: an invalid
// access within 64 KiB of the stack pointer is a stack overflow (the
// thread ran into its stack's guard page).
uint32_t ExceptionCodeForFault(int signal, int code, uint64_t address, uint64_t stackPointer);
// The exception's name, "<unkown exception>" for codes without one.
const char* GetExceptionName(uint32_t code);
// For an access violation with a known direction (access 0 read, 1 write):
// " read attempt to address 0x%8.8X " (or write) with the address; else "".
std::string ExceptionAccessDetail(uint32_t code, int access, uint64_t address);

// "%d-%d-%d-%d-%d-%d" of the local time: year, month, day, hour, minute,
// second without leading zeros.
std::string CrashTimeStamp(int64_t calendarSeconds);
// version + "-" + time stamp + "-", cut to 259 characters.
std::string CrashReportPrefix(const std::string& version, int64_t calendarSeconds);
// The file name of a dump written on request: name + time stamp + ".dmp".
std::string NamedDumpFileName(const char* name, int64_t calendarSeconds);
// The program file's name: the text after the last "\" or "/".
std::string ProgramFileName(const std::string& path);

}  // namespace orvix::kernel
