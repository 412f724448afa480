// Dumps of a running process: an ELF core written by gdb.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvix/crash/dump.h"
#include "orvix/kernel/logger.h"
#include "platform/process.h"

namespace orvix::crash {
namespace {

constexpr int kDumpTimeoutMs = 120000;

bool isCoreFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[18] = {};
  in.read(head, sizeof head);
  // ELF magic and the file type ET_CORE (4) in the header's 17th byte.
  return in.gcount() == sizeof head && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' &&
         head[3] == 'F' && head[16] == 4;
}

// gdb's last words, for the error line.
std::string lastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

bool failed(const std::string& text) {
  kernel::LogError("[Dump::intialize]: %s.\r\n", text.c_str());
  return false;
}

}  // namespace

bool Dump::writeDump(const std::string& path, int processId, bool fullMemory) {
  {
    std::ofstream create(path, std::ios::binary | std::ios::trunc);
    if (!create)
      return failed("Failed to create dump file '" + path + "' (error " + std::to_string(errno) +
                    ")");
  }
  const std::string output = path + ".gdb.txt";
  // gdb leaves out what the process marked as not to be dumped (a sanitizer's
  // shadow memory); "full memory" ignores only the process's core filter.
  const platform::ProgramResult result = platform::runProgram(
      {"gdb", "--batch", "--nx", "--quiet", "--readnever", "-p", std::to_string(processId), "-ex",
       fullMemory ? "set use-coredump-filter off" : "set use-coredump-filter on", "-ex",
       "gcore " + path},
      output, kDumpTimeoutMs);
  const std::string gdbSaid = lastLine(output);
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
  if (!result.started) {
    std::filesystem::remove(path, ignored);
    return failed("gdb not found");
  }
  if (result.timedOut || !isCoreFile(path)) {
    std::filesystem::remove(path, ignored);
    return failed("Failed to save dump file to '" + path + "' (error " +
                  std::to_string(result.exitCode) + ": " +
                  (result.timedOut ? "timed out" : gdbSaid) + ")");
  }
  return true;
}

}  // namespace orvix::crash
