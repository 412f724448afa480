// The bounded string copy.
#include "zephrin/string_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/capture_appender.h"

namespace zephrin {
namespace {

TEST(StrcpySafe, CopiesWholeOrCutAndReports) {
  struct Case {
    int size;
    const char* source;
    bool whole;
    std::string stored;
  };
  const Case cases[] = {{4, "abc", true, "abc"}, {4, "abcd", false, "abc"},
                        {1, "", true, ""},       {1, "x", false, ""},
                        {8, "", true, ""},       {8, "abcdefgh", false, "abcdefg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Strcpy_s(buffer, c.size, c.source), c.whole);
    EXPECT_EQ(std::string(buffer), c.stored);
    EXPECT_EQ(buffer[c.size], '#');  // nothing written past the size
  }
}

TEST(StrcpySafe, RefusesMissingBuffersAndSizes) {
  orvix::test::CaptureAppender log;
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_FALSE(Strcpy_s(buffer, 0, "a"));
  EXPECT_FALSE(Strcpy_s(buffer, -5, "a"));
  EXPECT_FALSE(Strcpy_s(nullptr, 4, "a"));
  EXPECT_FALSE(Strcpy_s(buffer, 4, nullptr));
  EXPECT_EQ(std::string(buffer, 4), "####");
  EXPECT_EQ(
      log.messages(),
      std::vector<std::string>(
          4, "[zephrin::Strcpy_s] pDest is NULL or pSource is NULL or nSizeOfBuff Error!\r\n"));
}

}  // namespace
}  // namespace zephrin
