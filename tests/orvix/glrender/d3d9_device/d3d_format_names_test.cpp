// Format names for the device's log lines.
#include <gtest/gtest.h>

#include "d3d9_device/d3d_format_names.h"

namespace {

TEST(D3DFormatNames, NamesWithAndWithoutThePrefix) {
  struct Case {
    D3DFORMAT format;
    const char* prefixed;
    const char* bare;
  };
  // The bare name drops the seven characters of the prefix, but the text for an unknown value must
  // stay whole: cutting seven characters there would leave only " format". YUY2 checks a format
  // given as a four-character code.
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", "A8R8G8B8"},
      {D3DFMT_D24S8, "D3DFMT_D24S8", "D24S8"},
      {D3DFMT_DXT5, "D3DFMT_DXT5", "DXT5"},
      {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", "CxV8U8"},
      {static_cast<D3DFORMAT>(MakeFourCC('Y', 'U', 'Y', '2')), "D3DFMT_YUY2", "YUY2"},
      {static_cast<D3DFORMAT>(99), "Unknown format", "Unknown format"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(orvix::glrender::D3DFormatToString(c.format, true), c.prefixed);
    EXPECT_STREQ(orvix::glrender::D3DFormatToString(c.format, false), c.bare);
  }
}

}  // namespace
