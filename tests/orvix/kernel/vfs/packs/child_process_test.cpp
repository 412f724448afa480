// The forked-child helper of the two-process tests: a child that dies is a
// failure at once, not a hang, and its sanitizer reports are seen.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using orvix::test::ChildProcess;

TEST(ChildProcessHelper, AChildThatEndsWithoutTellingIsNoticedAtOnce) {
  ChildProcess child([](ChildProcess&) { _exit(3); });
  EXPECT_FALSE(child.awaitChild());
  EXPECT_EQ(child.finish(), 3);
  EXPECT_EQ(child.finish(), 3);
}

TEST(ChildProcessHelper, AParentThatGivesUpLetsAWaitingChildEnd) {
  bool toldTheParent = false;
  {
    ChildProcess child([](ChildProcess& self) {
      self.tellParent();
      _exit(self.awaitParent() ? 0 : 5);
    });
    toldTheParent = child.awaitChild();
  }  // destroyed without tellChild: the child sees the pipe closed
  EXPECT_TRUE(toldTheParent);
}

TEST(ChildProcessHelper, ErrorOutputIsSearchedForSanitizerReports) {
  const struct {
    const char* written;
    const char* report;
  } cases[] = {
      {"plain failure\n", ""},
      {"==1==ERROR: AddressSanitizer: heap-use-after-free\nmore\n",
       "==1==ERROR: AddressSanitizer: heap-use-after-free"},
      {"a.cpp:3:5: runtime error: signed integer overflow\n",
       "a.cpp:3:5: runtime error: signed integer overflow"},
      {"==2==ERROR: LeakSanitizer: detected memory leaks",
       "==2==ERROR: LeakSanitizer: detected memory leaks"},
  };
  for (const auto& c : cases) {
    ChildProcess child([&c](ChildProcess&) {
      (void)!write(STDERR_FILENO, c.written, std::strlen(c.written));
      _exit(1);
    });
    EXPECT_EQ(child.finish(), 1) << c.written;
    EXPECT_EQ(child.errorOutput(), c.written);
    EXPECT_EQ(child.sanitizerReport(), c.report) << c.written;
  }
}

}  // namespace
