#pragma once
// The crash handlers. A thread that wants them calls EnableExceptionHandler
// first; with "SEH" set, a fatal signal in any thread then starts the crash
// reporter program, which logs the report with the exception's name and the
// faulting thread's stack, writes the dump and the zipped report (and shows
// the report window unless "SEHDumpOnly" is set) while this process waits;
// then the process ends. Nothing but async-signal-safe work happens in the
// signal handler itself.
#include <cstdint>

namespace orvix::kernel {

// Process-wide switches, set from the configuration by
// EnableExceptionHandler; once on they stay on.
struct CrashSwitches {
  bool handlerOn = false;   // "SEH" non-zero
  bool dumpOnly = false;    // "SEHDumpOnly" non-zero: no report window
  bool fullMemory = false;  // "SEHDumpMemory" non-zero: dumps hold every mapping
};
CrashSwitches GetCrashSwitches();

// Exit code of a process after its crash report.
constexpr int kCrashExitCode = -2;
// Exit code after the report window was closed.
constexpr int kCrashWindowExitCode = static_cast<int>(0xDDDDDDD2);
// The reporter's exit code that says the report window ended the run.
constexpr int kReporterWindowClosed = 2;

// Reads "SEH", "SEHDumpOnly" and "SEHDumpMemory". With "SEH" on: logs
// "Enable Expception handler.", gives the calling thread an alternate
// signal stack and installs the process's fatal signal handler (once), with
// the settings the reporter will need (kernel directory, log file,
// "DumpAddressee", "SEHFtp") as they are now, and the pure virtual call
// handler: such a call logs the Error "Pure virtual call detected!" and
// throws kPureCallCode (crash_names.h), which ends the process through
// std::terminate and a report named "Assert" unless caught. Otherwise does
// nothing.
void EnableExceptionHandler();

// The crash reporter program; by default "orvix-crash-reporter" in the
// program's own folder. Takes effect at the next EnableExceptionHandler.
void SetCrashReporterPath(const char* path);
const char* GetCrashReporterPath();

}  // namespace orvix::kernel

// Writes a dump of the running process (a core file a debugger opens) named
// kernel directory + "/" + name + time stamp + ".dmp", through the crash
// reporter, and goes on; every thread stands still while it is written. A
// null name is an empty one. False (with the reporter's Error line) when no
// dump was written.
bool SaveADump(const char* name);
