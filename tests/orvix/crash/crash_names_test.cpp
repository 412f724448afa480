/*
 * Checks the pure text and number steps of crash reporting without crashing anything. A signal and
 * its detail code become an exception code, and that code becomes the name and access text a
 * report shows. Time stamps become file names, and settings written as key=value lines are parsed
 * back together with the crash values appended to them. The expected strings are compared exactly,
 * so spacing, letter case and spelling all count.
 */
#include "orvix/kernel/crash_names.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <ctime>

#include "orvix/kernel/crash_request.h"

namespace {

using namespace orvix::kernel;

// The signal alone does not settle the name: SIGBUS gives a misalignment or an in-page error
// depending on its code, while both SIGSEGV codes share one name.
TEST(CrashNames, SignalsAreNamedAsTheExceptionsTheyStandFor) {
  struct Case {
    int signal;
    int code;
    const char* name;
  };
  for (const Case& c :
       {Case{SIGSEGV, SEGV_MAPERR, "ACCESS VIOLATION"},
        Case{SIGSEGV, SEGV_ACCERR, "ACCESS VIOLATION"},
        Case{SIGBUS, BUS_ADRALN, "DATATYPE MISALIGNMENT"},
        Case{SIGBUS, BUS_ADRERR, "IN PAGE ERROR"}, Case{SIGFPE, FPE_INTDIV, "INT DIVIDE BY ZERO"},
        Case{SIGFPE, FPE_INTOVF, "INT OVERFLOW"}, Case{SIGFPE, FPE_FLTDIV, "FLT DIVIDE BY ZERO"},
        Case{SIGFPE, FPE_FLTINV, "FLT INVALID OPERATION"},
        Case{SIGFPE, FPE_FLTUND, "FLT UNDERFLOW"}, Case{SIGILL, ILL_ILLOPC, "ILLEGAL INSTRUCTION"},
        Case{SIGILL, ILL_PRVOPC, "PRIV INSTRUCTION"}, Case{SIGABRT, SI_TKILL, "Assert"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(GetExceptionName(ExceptionCodeForSignal(c.signal, c.code)), c.name);
  }
  // A signal that stands for no exception gives code 0.
  EXPECT_EQ(ExceptionCodeForSignal(SIGTERM, 0), 0u);
  EXPECT_STREQ(GetExceptionName(0xE0000002), "<unkown exception>");
  EXPECT_STREQ(GetExceptionName(0x40010005), "DBG CONTROL C ");
  EXPECT_STREQ(GetExceptionName(0xE0000001), "LUA ERROR");
}

TEST(CrashNames, InvalidAccessesNearTheStackPointerAreStackOverflows) {
  const uint64_t stack = 0x7ffc00010000;
  EXPECT_EQ(ExceptionCodeForFault(SIGSEGV, SEGV_ACCERR, stack - 8, stack), kStackOverflow);
  EXPECT_EQ(ExceptionCodeForFault(SIGSEGV, SEGV_ACCERR, stack + 4096, stack), kStackOverflow);
  EXPECT_EQ(ExceptionCodeForFault(SIGSEGV, SEGV_MAPERR, 0x10, stack), kAccessViolation);
  // Address 0x10 is only 16 bytes from a stack pointer of 0, so nearness alone would call this an
  // overflow; a zero stack pointer must not count as a match.
  EXPECT_EQ(ExceptionCodeForFault(SIGSEGV, SEGV_MAPERR, 0x10, 0), kAccessViolation);
  // The address equals the stack pointer here, yet a misaligned access keeps its own code.
  EXPECT_EQ(ExceptionCodeForFault(SIGBUS, BUS_ADRALN, stack, stack), 0x80000002u);
  EXPECT_STREQ(GetExceptionName(kStackOverflow), "STACK OVERFLOW");
}

TEST(CrashNames, AccessViolationsSayReadOrWriteAndWhere) {
  EXPECT_EQ(ExceptionAccessDetail(kAccessViolation, 0, 0x10),
            " read attempt to address 0x00000010 ");
  // Addresses are padded to at least eight upper-case hex digits, and longer ones are kept whole.
  EXPECT_EQ(ExceptionAccessDetail(kAccessViolation, 1, 0x7fff12345678),
            " write attempt to address 0x7FFF12345678 ");
  // With the access kind unknown (-1), or a code other than an access violation, there is no
  // detail.
  EXPECT_EQ(ExceptionAccessDetail(kAccessViolation, -1, 0x10), "");
  EXPECT_EQ(ExceptionAccessDetail(kAssertCode, 0, 0x10), "");
}

TEST(CrashNames, ReportFilesCarryVersionAndLocalTime) {
  std::tm local{};
  // Years count from 1900 and months from 0, so month 2 is printed as 3. Building the time from
  // local fields keeps the expected names the same in any time zone.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 7;
  local.tm_min = 8;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  const int64_t seconds = std::mktime(&local);
  EXPECT_EQ(CrashReportPrefix("Ver0000", seconds) + "cv_clients.exe.dmp",
            "Ver0000-2026-3-5-7-8-9-cv_clients.exe.dmp");
  EXPECT_EQ(NamedDumpFileName("pool", seconds), "pool2026-3-5-7-8-9.dmp");
  EXPECT_EQ(NamedDumpFileName(nullptr, seconds), "2026-3-5-7-8-9.dmp");
  // Uncut, this would be 300 characters plus 16 for "-2026-3-5-7-8-9-", so 316; the prefix stops
  // at 259.
  EXPECT_EQ(CrashReportPrefix(std::string(300, 'v'), seconds).size(), 259u);
  EXPECT_EQ(ProgramFileName("/opt/game/cv_clients"), "cv_clients");
  EXPECT_EQ(ProgramFileName("C:\\game\\cv_clients.exe"), "cv_clients.exe");
}

TEST(CrashRequest, SettingsAndCrashValuesReadBack) {
  CrashRequest settings;
  settings.kernelDir = "/games/orvix";
  settings.logPath = "/games/orvix/system/log/20261217-0312.log";
  settings.version = "Ver0000";
  settings.addressee = "SMTP:someone@example.invalid";
  settings.programName = "cv_clients";
  settings.ftp = "user:pa=ss@host/dir:2121\nmode=dump";  // a line break cannot smuggle a key in
  settings.dumpOnly = true;
  // The code is decimal (3221225477 is 0xC0000005, too large for a signed 32-bit number), while
  // address and pc are hex without a 0x.
  const std::string text = FormatCrashSettings(settings) +
                           "mode=crash\npid=4321\ntid=4322\nsignal=11\ncode=3221225477\naccess="
                           "1\naddress=10\npc=7f00aa\n";
  const CrashRequest read = ParseCrashRequest(text);
  EXPECT_EQ(read.mode, "crash");
  EXPECT_EQ(read.processId, 4321);
  EXPECT_EQ(read.threadId, 4322);
  EXPECT_EQ(read.signal, 11);
  EXPECT_EQ(read.code, kAccessViolation);
  EXPECT_EQ(read.access, 1);
  EXPECT_EQ(read.address, 0x10u);
  EXPECT_EQ(read.programCounter, 0x7f00aau);
  EXPECT_TRUE(read.dumpOnly);
  EXPECT_FALSE(read.fullMemory);
  EXPECT_EQ(read.kernelDir, settings.kernelDir);
  EXPECT_EQ(read.logPath, settings.logPath);
  EXPECT_EQ(read.addressee, settings.addressee);
  EXPECT_EQ(read.programName, "cv_clients");
  // The value ends at the line break but keeps its own equals sign, so only the first one on a
  // line separates key from value.
  EXPECT_EQ(read.ftp, "user:pa=ss@host/dir:2121");
}

}  // namespace
