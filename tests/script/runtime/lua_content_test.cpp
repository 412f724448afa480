// Encoded script containers ("#LE#") and plain script text as the loader
// receives them.
#include "script/lua_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace {

using orvix::script::EncodeLuaContent;
using orvix::script::LuaContentMode;
using orvix::test::CaptureAppender;
using orvix::test::CountLines;

// Decodes a copy of the bytes; nullopt-like: ok false when null came back.
struct Decoded {
  // Tells a refused container from one that holds an empty text; both leave text empty.
  bool ok = false;
  std::string text;
};

// Takes the bytes by value because the decoder receives a writable buffer. DecodeLuaContent reads
// the input size from length and writes the decoded size back to it.
Decoded decode(std::vector<uint8_t> bytes) {
  uint32_t length = static_cast<uint32_t>(bytes.size());
  char* buffer = reinterpret_cast<char*>(bytes.data());
  char* content = DecodeLuaContent(buffer, length);
  Decoded result;
  if (content == nullptr) return result;
  result.ok = true;
  // Copied with an explicit length, so zero bytes inside the content survive.
  result.text.assign(content, length);
  // By now length counts the decoded text, so the buffer's size is taken from the vector again.
  FreeLuaContent(content, buffer, static_cast<uint32_t>(bytes.size()));
  return result;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Builds lines such as "Value1 = 3". The text is repetitive enough to compress, and "Value1" is
// the word the protection test searches for.
std::string sampleScript(size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i)
    text += "Value" + std::to_string(i) + " = " + std::to_string(i * 3) + "\n";
  return text;
}

TEST(LuaContent, EveryModeRoundTrips) {
  // The last text is binary: its length of 7 takes in the leading zero byte and the literal's own
  // terminator, so decoding cannot rely on zero-ended strings.
  const std::string texts[] = {"", "x = 1", sampleScript(2000), std::string("\0\x1bLua\xff", 7)};
  for (LuaContentMode mode : {orvix::script::kLuaContentStored, orvix::script::kLuaContentZlib,
                              orvix::script::kLuaContentLzma}) {
    for (const std::string& text : texts) {
      const std::vector<uint8_t> container =
          EncodeLuaContent(text.data(), static_cast<uint32_t>(text.size()), mode);
      // Eight bytes are the magic and the mode field, which are present even for an empty text.
      // The two checks below read them.
      ASSERT_GE(container.size(), 8u);
      EXPECT_EQ(std::memcmp(container.data(), "#LE#", 4), 0);
      EXPECT_EQ(container[4], mode);
      const Decoded decoded = decode(container);
      ASSERT_TRUE(decoded.ok) << "mode " << mode << ", " << text.size() << " bytes";
      EXPECT_EQ(decoded.text, text) << "mode " << mode;
    }
  }
}

// A raw LZMA body without its end marker ends at the declared size.
TEST(LuaContent, LzmaWithoutEndMarkerRoundTrips) {
  for (const std::string& text : {std::string("x = 1"), sampleScript(3000)}) {
    const std::vector<uint8_t> container =
        EncodeLuaContent(text.data(), static_cast<uint32_t>(text.size()),
                         orvix::script::kLuaContentLzma, orvix::kernel::LzmaEnd::DeclaredSize);
    // The smaller size shows that the marker was really left out; otherwise the round trip would
    // only repeat the ordinary LZMA case.
    ASSERT_LT(container.size(), EncodeLuaContent(text.data(), static_cast<uint32_t>(text.size()),
                                                 orvix::script::kLuaContentLzma)
                                    .size());
    const Decoded decoded = decode(container);
    ASSERT_TRUE(decoded.ok) << text.size() << " bytes";
    EXPECT_EQ(decoded.text, text);
  }
}

TEST(LuaContent, ProtectionHidesTheText) {
  const std::string text = sampleScript(50);
  const std::vector<uint8_t> stored = EncodeLuaContent(
      text.data(), static_cast<uint32_t>(text.size()), orvix::script::kLuaContentStored);
  // The protected bytes start after the eight-byte header of a stored container.
  const std::string body(stored.begin() + 8, stored.end());
  // Equal sizes show that nothing was compressed, so the scrambling alone must hide the words.
  EXPECT_EQ(body.size(), text.size());
  EXPECT_EQ(body.find("Value1"), std::string::npos);
  // The scramble depends on the position: a run of one byte is no run after.
  const std::string same(64, 'a');
  const std::vector<uint8_t> run =
      EncodeLuaContent(same.data(), 64, orvix::script::kLuaContentStored);
  // The first two bytes of the body, both 'a' before encoding.
  EXPECT_NE(run[8], run[9]);
}

// The mark is overwritten with three spaces instead of being cut out, so the length and the column
// positions stay the same. Text that is no container comes back unchanged with ok set.
TEST(LuaContent, PlainTextPassesAndLosesItsByteOrderMark) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"\xEF\xBB\xBFx = 1", "   x = 1"},
      {"\xEF\xBB\xBF\n", "   \n"},
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF"},  // shorter than four bytes: left alone
      {"x = 1", "x = 1"},
      {"#LE", "#LE"},
      {"#LE#", "#LE#"},  // the magic alone is not a container
  };
  for (const auto& c : cases) {
    const Decoded decoded = decode(bytesOf(c.in));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.text, c.out);
  }
}

TEST(LuaContent, UnknownModePassesUnchanged) {
  std::vector<uint8_t> container = {'#', 'L', 'E', '#', 7, 0, 0, 0, 'a', 'b'};
  const Decoded decoded = decode(container);
  ASSERT_TRUE(decoded.ok);
  // All ten bytes come back, header included: an unknown mode is treated as plain content and not
  // as a failure.
  EXPECT_EQ(decoded.text, std::string(container.begin(), container.end()));
}

// Builds a container header by hand: magic, mode, then the unpacked size. Only the low byte of
// mode is used.
std::vector<uint8_t> header(uint32_t mode, uint32_t size, size_t total) {
  std::vector<uint8_t> bytes = {'#', 'L', 'E', '#', static_cast<uint8_t>(mode), 0, 0, 0};
  // Lowest byte first: 100000000 is 0x05F5E100 and is stored as 00 E1 F5 05.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(size >> shift));
  // Pads with filler bytes or cuts. With a total of 10, the twelve bytes built so far lose half of
  // their size field.
  bytes.resize(total, 0x55);
  return bytes;
}

// The zlib header takes 12 bytes and the LZMA one 17, which adds five bytes of properties. The
// packed counts in the messages are what remains: 40 - 17 = 23 and 20 - 12 = 8. The declared size
// is checked before unpacking, so a few bytes cannot ask for a huge allocation.
TEST(LuaContent, ShortOrOversizedHeadersFailCleanly) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* line;
  } cases[] = {
      {"mode field cut",
       {'#', 'L', 'E', '#', 0, 0},
       "[DecodeLuaContent]container of 6 bytes is shorter than its header\r\n"},
      {"zlib without its size", header(1, 0, 10),
       "[DecodeLuaContent]container of 10 bytes is shorter than its 12-byte header\r\n"},
      {"lzma without its properties", header(2, 10, 15),
       "[DecodeLuaContent]container of 15 bytes is shorter than its 17-byte header\r\n"},
      {"size beyond the limit", header(2, 0xFFFFFFFFu, 40),
       "[DecodeLuaContent]unpacked size 4294967295 refused for 23 packed bytes\r\n"},
      {"size no zlib stream can give", header(1, 100000000u, 20),
       "[DecodeLuaContent]unpacked size 100000000 refused for 8 packed bytes\r\n"},
  };
  for (const auto& c : cases) {
    CaptureAppender log;
    EXPECT_FALSE(decode(c.bytes).ok) << c.name;
    EXPECT_EQ(CountLines(log, c.line), 1) << c.name;
  }
}

TEST(LuaContent, DamagedStreamsLogUnzipFailed) {
  // Long enough that half of the container still holds a complete header. The failure then comes
  // from the unpacking and not from the header checks.
  const std::string text = sampleScript(300);
  for (LuaContentMode mode : {orvix::script::kLuaContentZlib, orvix::script::kLuaContentLzma}) {
    std::vector<uint8_t> container =
        EncodeLuaContent(text.data(), static_cast<uint32_t>(text.size()), mode);
    // Cut the stream short: it cannot fill the size the header declares.
    container.resize(container.size() / 2);
    CaptureAppender log;
    EXPECT_FALSE(decode(container).ok) << "mode " << mode;
    EXPECT_EQ(CountLines(log, "[DecodeLuaContent]unzip failed.\r\n"), 1) << "mode " << mode;
  }
}

}  // namespace
