/*
 * Runs real programs to check exit codes, captured output and time-outs, then checks which memory
 * mappings are left out of core dumps. The dump test reads the kernel's own flags for its mappings
 * from smaps.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/helper_process.h"
#include "support/temp_dir.h"

namespace {

TEST(RunProgram, ExitCodeOutputAndFailures) {
  orvix::test::TempDir dir;
  const std::string output = dir.file("out.txt");
  // Both output streams go to the same file, in the order they were written.
  const platform::ProgramResult done =
      platform::runProgram({"sh", "-c", "echo said; echo err >&2; exit 3"}, output, 10000);
  EXPECT_TRUE(done.started);
  EXPECT_FALSE(done.timedOut);
  EXPECT_EQ(done.exitCode, 3);
  EXPECT_EQ(dir.read("out.txt"), "said\nerr\n");

  EXPECT_FALSE(platform::runProgram({"/nonexistent/program"}, "", 10000).started);
  EXPECT_FALSE(platform::runProgram({}, "", 10000).started);
}

TEST(RunProgram, AProgramPastItsTimeOutIsKilled) {
  const auto start = std::chrono::steady_clock::now();
  const platform::ProgramResult result = platform::runProgram({"sleep", "60"}, "", 50);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timedOut);
  // Signal 9 is SIGKILL, reported in the shell's manner as 128 plus the signal number, so 137.
  EXPECT_EQ(result.exitCode, 128 + 9);
  // Half the sleep's 60 seconds: generous for a slow machine, yet impossible if the program were
  // waited for to its end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The flags of the mapping that starts at the address, from smaps.
std::string mappingFlags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::ostringstream start;
  // A mapping's first line in smaps begins with its start and end in hexadecimal, joined by a
  // dash. Including the dash keeps a longer address with the same leading digits from matching.
  start << std::hex << reinterpret_cast<uintptr_t>(address) << "-";
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    // Never reset, because the first VmFlags line after the matching start belongs to that
    // mapping. If no mapping starts at the address, the result is empty.
    if (line.rfind(start.str(), 0) == 0) inside = true;
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

TEST(DumpExclusion, InaccessibleMappingsAreLeftOutAndOthersStay) {
  const size_t size = 1 << 20;
  void* reserved =
      mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  void* used = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(reserved, MAP_FAILED);
  ASSERT_NE(used, MAP_FAILED);
  platform::excludeInaccessibleMappingsFromDumps();
  // The kernel writes dd for a mapping that is excluded from dumps.
  EXPECT_NE(mappingFlags(reserved).find(" dd"), std::string::npos) << mappingFlags(reserved);
  EXPECT_EQ(mappingFlags(used).find(" dd"), std::string::npos) << mappingFlags(used);
  munmap(reserved, size);
  munmap(used, size);
}

}  // namespace
