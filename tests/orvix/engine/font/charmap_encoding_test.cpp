// The fallback character map by the locale's code page, and the kept
// answer following a change of the code page.
#include "system/charmap_encoding.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "orvix/kernel/codepage.h"

namespace orvix::test {
namespace {

using orvix::font::get_charmap_encoding;

class CharmapEncodingTest : public ::testing::Test {
 protected:
  void TearDown() override { orvix::kernel::SetSystemCodePage(saved_); }

 private:
  int saved_ = orvix::kernel::GetSystemCodePage();
};

// 936 first: no kept answer of another map stands in for the choice.
TEST_F(CharmapEncodingTest, TheLocaleCodePageChoosesTheMap) {
  struct Case {
    int codePage;
    FT_Encoding encoding;
  };
  const Case cases[] = {
      {936, FT_ENCODING_GB2312},
      {950, FT_ENCODING_BIG5},
      {65001, FT_ENCODING_ADOBE_LATIN_1},
      {1252, FT_ENCODING_ADOBE_LATIN_1},
      {932, FT_ENCODING_ADOBE_LATIN_1},
      {949, FT_ENCODING_ADOBE_LATIN_1},
      {950, FT_ENCODING_BIG5},
      {936, FT_ENCODING_GB2312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    orvix::kernel::SetSystemCodePage(c.codePage);
    EXPECT_EQ(get_charmap_encoding(), static_cast<uint32_t>(c.encoding));
    EXPECT_EQ(get_charmap_encoding(), static_cast<uint32_t>(c.encoding));
    EXPECT_NE(get_charmap_encoding(), static_cast<uint32_t>(FT_ENCODING_MS_SYMBOL));
  }
}

}  // namespace
}  // namespace orvix::test
