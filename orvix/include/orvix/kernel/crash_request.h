#pragma once
// What a crashed (or dumping) process tells the crash reporter program on
// its standard input: "key=value" lines. The settings part is made before
// any crash; the crash's own values are added by the signal handler.
#include <cstdint>
#include <string>

namespace orvix::kernel {

struct CrashRequest {
  std::string mode;  // "crash": report a fatal signal; "dump": write a dump and go on
  int processId = 0;
  int threadId = 0;  // the faulting thread
  int signal = 0;
  uint32_t code = 0;     // the exception code (crash_names.h)
  int access = -1;       // 0 read, 1 write, -1 unknown
  uint64_t address = 0;  // the faulting address
  uint64_t programCounter = 0;
  bool dumpOnly = false;    // write the report at once, without the report window
  bool fullMemory = false;  // dumps hold every mapping
  std::string kernelDir;    // where report files go
  std::string logPath;      // the run's log file
  std::string version;      // first part of report file names ("Ver0000")
  std::string addressee;
  std::string programName;  // the program file's name
  std::string ftp;          // the upload setting; a secret, never logged
  std::string dumpPath;     // "dump" mode: the file to write
};

// The lines of the settings: every text field and the two switches.
std::string FormatCrashSettings(const CrashRequest& request);
// Reads the lines back; unknown keys and malformed lines are ignored,
// numbers are decimal (the address and program counter hexadecimal).
CrashRequest ParseCrashRequest(const std::string& text);

}  // namespace orvix::kernel
