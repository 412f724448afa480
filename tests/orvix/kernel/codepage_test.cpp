/*
 * Converts text between UTF-16 and bytes in a chosen code page, both through the direct forms,
 * which write into a caller's buffer, and through the Temp forms, which return a pointer to a
 * buffer of the calling thread. A code page argument of -1 stands for the internal setting and 0
 * for the system setting. Both settings outlive a test, so the fixture puts them back to 936 and
 * the next test starts from the defaults.
 */
#include "orvix/kernel/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using namespace orvix::kernel;

// One character as one UTF-16 unit, two GBK bytes and three UTF-8 bytes, so a result shows which
// code page was used.
const std::u16string kZhong = u"\u4e2d";  // 中
const std::string kZhongGbk = "\xD6\xD0";
const std::string kZhongUtf8 = "\xE4\xB8\xAD";

// Sets both code pages for one test and puts the defaults back afterwards.
class CodePages : public ::testing::Test {
 protected:
  void TearDown() override {
    SetInternalCodePage(936);
    SetSystemCodePage(936);
  }
};

// The string is built from the returned byte count, not from a terminator, so a failed conversion,
// which returns 0, gives an empty string. The result must fit 64 bytes.
std::string wideToBytes(const std::u16string& text, int codePage) {
  char out[64];
  const int n =
      WideToMultiByte(text.data(), out, static_cast<int>(text.size()), sizeof out, codePage);
  return std::string(out, static_cast<size_t>(n));
}

TEST_F(CodePages, DefaultsAre936) {
  EXPECT_EQ(GetInternalCodePage(), 936);
  EXPECT_EQ(GetSystemCodePage(), 936);
  EXPECT_EQ(GetLocaleCodePage(), 936);
}

TEST_F(CodePages, NegativeMeansInternalZeroMeansSystem) {
  SetInternalCodePage(65001);
  SetSystemCodePage(936);
  // The two settings differ here, so the bytes tell which one was read. They are swapped below to
  // rule out a fixed answer.
  EXPECT_EQ(wideToBytes(kZhong, -1), kZhongUtf8);
  EXPECT_EQ(wideToBytes(kZhong, 0), kZhongGbk);
  EXPECT_EQ(wideToBytes(kZhong, 936), kZhongGbk);
  SetInternalCodePage(936);
  SetSystemCodePage(65001);
  EXPECT_EQ(wideToBytes(kZhong, -1), kZhongGbk);
  EXPECT_EQ(wideToBytes(kZhong, 0), kZhongUtf8);
  EXPECT_EQ(GetLocaleCodePage(), 65001);
  // The two zeros mean different things: the first is a length and takes the text up to its
  // terminator, the second picks the system code page.
  EXPECT_EQ(std::u16string(MultiByteToWideTemp(kZhongUtf8.c_str(), 0, 0)), kZhong);
  EXPECT_EQ(std::u16string(MultiByteToWideTemp(kZhongGbk.c_str(), 0, -1)), kZhong);
}

TEST_F(CodePages, SettersIgnoreNonPositiveValues) {
  SetInternalCodePage(65001);
  // Zero and -1 are selectors in the conversion calls, so neither may be stored as a setting.
  SetInternalCodePage(0);
  SetInternalCodePage(-1);
  SetSystemCodePage(-5);
  EXPECT_EQ(GetInternalCodePage(), 65001);
  EXPECT_EQ(GetSystemCodePage(), 936);
}

TEST_F(CodePages, RoundTripsThroughTempBuffers) {
  const struct {
    int codePage;
    std::u16string text;
  } cases[] = {
      {65001, u"\u4e2d\u6587 \u00fc\u20ac\U0001F600 \u0416"},
      {936, u"\u4e2d\u6587\u6d4b\u8bd5 abc"},
  };
  for (const auto& c : cases) {
    const std::string bytes = WideToMultiByteTemp(c.text.c_str(), 0, c.codePage);
    ASSERT_FALSE(bytes.empty()) << c.codePage;
    EXPECT_EQ(std::u16string(MultiByteToWideTemp(bytes.c_str(), 0, c.codePage)), c.text);
    // An explicit length converts only that much (a cut GBK character
    // becomes U+FFFD).
    EXPECT_EQ(std::u16string(MultiByteToWideTemp(bytes.c_str(), 3, c.codePage)).size(),
              c.codePage == 65001 ? 1u : 2u);
  }
}

TEST_F(CodePages, TempFormsGiveEmptyTextForNullEmptyOrTooLong) {
  EXPECT_STREQ(WideToMultiByteTemp(nullptr, 0, 65001), "");
  EXPECT_STREQ(WideToMultiByteTemp(u"", 0, 65001), "");
  EXPECT_EQ(MultiByteToWideTemp(nullptr, 0, 65001)[0], u'\0');
  EXPECT_EQ(MultiByteToWideTemp("", 0, 65001)[0], u'\0');

  // 4096 bytes fit; one more does not. 2048 GBK characters are 4096 bytes.
  const std::u16string fits(2048, u'\u4e2d');
  EXPECT_EQ(std::string(WideToMultiByteTemp(fits.c_str(), 0, 936)).size(), 4096u);
  const std::u16string tooLong = fits + u"x";
  EXPECT_STREQ(WideToMultiByteTemp(tooLong.c_str(), 0, 936), "");

  // 1024 UTF-16 units fit; 1025 do not, nor 512 pairs plus one unit.
  const std::string fitsBytes(1024, 'a');
  EXPECT_EQ(std::u16string(MultiByteToWideTemp(fitsBytes.c_str(), 0, 65001)).size(), 1024u);
  EXPECT_EQ(MultiByteToWideTemp((fitsBytes + "b").c_str(), 0, 65001)[0], u'\0');
  std::string pairs;
  // Four UTF-8 bytes become two UTF-16 units, so 512 of them fill the 1024 units exactly.
  for (int i = 0; i < 512; ++i) pairs += "\xF0\x9F\x98\x80";
  EXPECT_EQ(std::u16string(MultiByteToWideTemp(pairs.c_str(), 0, 65001)).size(), 1024u);
  EXPECT_EQ(MultiByteToWideTemp((pairs + "c").c_str(), 0, 65001)[0], u'\0');
}

TEST_F(CodePages, AFailedConversionEmptiesTheTempBuffer) {
  // Fills the buffer first, so that the empty result below proves the old text was cleared.
  EXPECT_STREQ(WideToMultiByteTemp(u"abc", 0, 65001), "abc");
  EXPECT_STREQ(WideToMultiByteTemp(u"abc", 0, 12345), "");  // no such code page
}

TEST_F(CodePages, TempBuffersBelongToTheirThread) {
  const char* mine = WideToMultiByteTemp(u"main thread", 0, 65001);
  const char* theirs = nullptr;
  std::string theirText;
  std::thread other([&] {
    theirs = WideToMultiByteTemp(u"other thread", 0, 65001);
    // Copied while the thread still runs, because its buffer may end with it. After the join just
    // the pointer's value is compared.
    theirText = theirs;
  });
  other.join();
  EXPECT_NE(mine, theirs);
  EXPECT_STREQ(mine, "main thread");
  EXPECT_EQ(theirText, "other thread");
}

TEST_F(CodePages, DirectFormsReportSizesAndFailures) {
  char bytes[2];
  // A null output with size 0 asks for the number of bytes needed.
  EXPECT_EQ(WideToMultiByte(kZhong.data(), nullptr, 1, 0, 65001), 3);
  EXPECT_EQ(WideToMultiByte(kZhong.data(), bytes, 1, sizeof bytes, 65001), 0);  // too small
  char16_t units[4];
  EXPECT_EQ(MultiByteToWide(kZhongGbk.data(), units, 2, 4, 936), 1);
  EXPECT_EQ(units[0], u'\u4e2d');
  EXPECT_EQ(MultiByteToWide(nullptr, units, 2, 4, 936), 0);
}

}  // namespace
