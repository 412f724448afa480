// The captions' conversions give what the kernel's conversion gives, in the
// code pages that keep ASCII as it is (where plain ASCII takes a short way)
// and in one that does not, for plain ASCII, every byte below 0x80 and
// text beyond ASCII.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"

namespace orvix::engine {
namespace {

std::u16string KernelWide(const std::string& text) {
  char16_t out[256] = {};
  const int n =
      orvix::kernel::MultiByteToWide(text.c_str(), out, static_cast<int>(text.size()), 255, -1);
  return n > 0 ? std::u16string(out, out + n) : std::u16string();
}
std::string KernelNarrow(const std::u16string& text) {
  char out[512] = {};
  const int n =
      orvix::kernel::WideToMultiByte(text.c_str(), out, static_cast<int>(text.size()), 511, -1);
  return n > 0 ? std::string(out, out + n) : std::string();
}

class TextConvertTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    saved_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(GetParam());
  }
  void TearDown() override { orvix::kernel::SetInternalCodePage(saved_); }

 private:
  int saved_ = 0;
};

TEST_P(TextConvertTest, CaptionsConvertAsTheKernelDoes) {
  std::string everyAscii;
  for (int byte = 1; byte < 0x80; ++byte) everyAscii += static_cast<char>(byte);
  const std::string beyond = GetParam() == 65001 ? "caf\xC3\xA9 5" : "\xC4\xE3\xBA\xC3 5";
  for (const std::string& text :
       {std::string("5"), std::string("+0 Broken\r\n"), everyAscii, beyond}) {
    SCOPED_TRACE(text);
    const std::u16string wide = InternalToWide(text.c_str());
    EXPECT_EQ(wide, KernelWide(text));
    EXPECT_EQ(WideToInternal(wide.c_str()), KernelNarrow(wide));
  }
  EXPECT_EQ(InternalToWide(""), u"");
  EXPECT_EQ(WideToInternal(u""), "");
  EXPECT_EQ(InternalToWide(nullptr), u"");
}

INSTANTIATE_TEST_SUITE_P(CodePages, TextConvertTest, ::testing::Values(936, 65001, 1200));

}  // namespace
}  // namespace orvix::engine
