/*
 * Compares whole crash reports with literal text, then splits a long report for the log and joins
 * it again. The comparison is exact, so spelling, spacing and the mix of \r\n and \n line ends are
 * all part of the expected format.
 */
#include "orvix/crash/report_text.h"

#include <gtest/gtest.h>

#include "orvix/kernel/crash_names.h"

namespace {

TEST(ReportText, NamesTheExceptionAndEveryFrame) {
  orvix::kernel::CrashRequest crash;
  crash.code = orvix::kernel::kAccessViolation;
  crash.access = 0;
  crash.address = 0x10;
  std::vector<platform::StackFrame> frames(3);
  frames[0] = {0x401234, "crashHere(int)",       20,      "/src/crash.cpp", 42,
               3,        "/opt/game/cv_clients", 0x400000};
  // Without a function name the report gives the raw address and the module file instead.
  frames[1] = {0x7f0000001000, "", 0, "", 0, 0, "/lib/libc.so.6", 0x7f0000000000};
  // A zero address gets a single line of its own and no module.
  frames[2] = {0, "", 0, "", 0, 0, "", 0};
  const std::string report = orvix::crash::ExceptionReport(crash, frames);
  const std::string expected =
      "Excpetion at: \r\n"
      "\r\nException Begin ===================================================\r\n"
      "ACCESS VIOLATION  read attempt to address 0x00000010 "
      "\n 0\n"
      "     crashHere(int) +20 bytes\n"
      "     Sig:  crashHere(int) +20 bytes\n"
      "     Decl: crashHere(int)\n"
      "     Line: /src/crash.cpp(42) +3 bytes\n"
      "     Mod:  /opt/game/cv_clients, base: 00400000h\n"
      "\n 1\n"
      "\n"
      "     Mod:  /lib/libc.so.6, base: 7f0000000000h\n"
      ":     Offset: 0x7f0000001000\n"
      ":     Sym:  type: -nosymbols-, file: /lib/libc.so.6\n"
      "\n 2\n"
      "   (-nosymbols- PC == 0)\n"
      "\r\nException End   ===================================================\r\n";
  EXPECT_EQ(report, expected);
}

TEST(ReportText, OtherExceptionsHaveNoAccessDetail) {
  orvix::kernel::CrashRequest crash;
  crash.code = orvix::kernel::kAssertCode;
  // Set to show that it is ignored: only the access violation above prints a kind of access and an
  // address.
  crash.access = 1;
  EXPECT_EQ(orvix::crash::ExceptionReport(crash, {}, "loader"),
            "Excpetion at: loader\r\n\r\nException Begin "
            "===================================================\r\n"
            "Assert \r\nException End   ===================================================\r\n");
}

TEST(ReportText, LongReportsSplitBeforeFramesAndJoinAgain) {
  orvix::kernel::CrashRequest crash;
  crash.code = orvix::kernel::kStackOverflow;
  // Each frame takes well over 100 bytes of text, so 200 of them far exceed the limit of 4096.
  std::vector<platform::StackFrame> frames(
      200, platform::StackFrame{0x401234, "recurse(int)", 20, "/src/deep.cpp", 7, 0,
                                "/opt/game/cv_clients", 0x400000});
  const std::string report = orvix::crash::ExceptionReport(crash, frames);
  const auto parts = orvix::crash::SplitForLog(report, 4096);
  ASSERT_GT(parts.size(), 1u);
  std::string joined;
  for (const std::string& part : parts) {
    EXPECT_LE(part.size(), 4096u);
    joined += part;
  }
  EXPECT_EQ(joined, report);
  // Later parts open with the line break and blank that start a frame, as in "\n 17\n", so no
  // frame is torn. The first part opens with the report's heading and is left out.
  for (size_t i = 1; i < parts.size(); ++i) EXPECT_EQ(parts[i].compare(0, 2, "\n "), 0) << i;

  // No frame start to cut at: cut anywhere.
  const auto plain = orvix::crash::SplitForLog(std::string(10000, 'x'), 4096);
  // 10,000 is 4096 + 4096 + 1808.
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[2].size(), 10000u - 2 * 4096);
  EXPECT_EQ(orvix::crash::SplitForLog("short", 4096), std::vector<std::string>{"short"});
}

}  // namespace
