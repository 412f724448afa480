/*
 * Checks the decoding of "$CFH" containers, from memory with CfhDecode and from disk with
 * CfhLoadFile. Input that is no container comes back as the same pointer, converted in place in
 * text mode; a container gives a new buffer that CfhFree must release. The Decoded helper hides
 * this difference in ownership for the tests. Further tests cover the methods, line ends, damaged
 * containers, and LZMA data with and without an end marker. On failure the two functions differ:
 * CfhDecode leaves the result pointer alone, CfhLoadFile sets it to null.
 */
#include "orvix/kernel/vfs/cfh_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::makeCfh;
using test::toBytes;

// Owns what CfhDecode gives unless it is the input itself.
struct Decoded {
  uint32_t length = 0;
  uint8_t* result = nullptr;
  const uint8_t* input = nullptr;
  ~Decoded() {
    // A result equal to the input belongs to the caller's Bytes, which free it themselves; passing
    // it to CfhFree would free it twice.
    if (result != input) CfhFree(result);
  }
  // Takes the length explicitly, so zero bytes inside the data don't end the string early.
  std::string text() const { return std::string(reinterpret_cast<const char*>(result), length); }
};

// The result may point into input, so input must neither be resized nor destroyed before out. It
// isn't const because text mode may write into it.
void decode(Bytes& input, bool text, Decoded& out) {
  out.input = input.data();
  out.length = CfhDecode(input.data(), static_cast<uint32_t>(input.size()), text, &out.result);
}

class CfhMethodTest : public testing::TestWithParam<uint32_t> {};

TEST_P(CfhMethodTest, UnpacksTextNoiseAndLargeData) {
  // The samples run from a single byte to a large text, with noise in between that can hardly be
  // compressed.
  for (const Bytes& original :
       {test::sampleText(50), test::noiseBytes(3000, 7), test::sampleText(40000), Bytes{'x'}}) {
    Bytes container = makeCfh(GetParam(), original);
    Decoded decoded;
    decode(container, false, decoded);
    ASSERT_EQ(decoded.length, original.size());
    ASSERT_NE(decoded.result, container.data());
    EXPECT_EQ(0, std::memcmp(decoded.result, original.data(), original.size()));
    // Two zero bytes follow the data, so a text result is terminated.
    EXPECT_EQ(decoded.result[decoded.length], 0);
    EXPECT_EQ(decoded.result[decoded.length + 1], 0);
  }
}

// Even with nothing to unpack, the result is a buffer of its own holding the two closing zeros, so
// callers can use it as an empty string and must free it.
TEST_P(CfhMethodTest, EmptyContainerGivesTwoZeroBytes) {
  Bytes container = makeCfh(GetParam(), Bytes{}, 0u);
  Decoded decoded;
  decode(container, false, decoded);
  EXPECT_EQ(decoded.length, 0u);
  ASSERT_NE(decoded.result, nullptr);
  ASSERT_NE(decoded.result, container.data());
  EXPECT_EQ(decoded.result[0], 0);
  EXPECT_EQ(decoded.result[1], 0);
}

// Only a CR directly in front of an LF is dropped. The one between "b" and "c" stays, and of the
// two before the last LF only the second goes, so nine bytes become seven.
TEST_P(CfhMethodTest, TextModeConvertsTheUnpackedText) {
  Bytes container = makeCfh(GetParam(), toBytes("a\r\nb\rc\r\r\n"));
  Decoded decoded;
  decode(container, true, decoded);
  EXPECT_EQ(decoded.text(), "a\nb\rc\r\n");
}

// The header's size is an upper limit here: it claims 500 bytes too many, yet the length returned
// is that of the data, with the closing zero right behind it.
TEST_P(CfhMethodTest, DataEndingBeforeTheDeclaredSizeGiveTheirOwnLength) {
  const Bytes text = test::sampleText(5);
  Bytes container = makeCfh(GetParam(), text, static_cast<uint32_t>(text.size() + 500));
  Decoded decoded;
  decode(container, false, decoded);
  ASSERT_EQ(decoded.length, text.size());
  EXPECT_EQ(decoded.text(), test::toText(text));
  EXPECT_EQ(decoded.result[decoded.length], 0);
}

// Method 0 holds zlib data, 1 and 2 hold LZMA; 7 must meet the same expectations.
INSTANTIATE_TEST_SUITE_P(Methods, CfhMethodTest, testing::Values(0u, 1u, 2u, 7u));

// The first sample has the right mark but ends after its 12 header bytes, with no body; the last
// has a body but a wrong fourth letter. literalBytes is used where zeros lie inside the text.
TEST(CfhDecode, SmallOrForeignInputPassesThroughUnchanged) {
  for (Bytes input : {test::literalBytes("$CFH\0\0\0\0\4\0\0\0"), toBytes("plain file text"),
                      Bytes{}, test::literalBytes("$CFX\0\0\0\0\4\0\0\0abcd")}) {
    const Bytes before = input;
    Decoded decoded;
    decode(input, false, decoded);
    EXPECT_EQ(decoded.result, input.data());
    EXPECT_EQ(decoded.length, input.size());
    EXPECT_EQ(input, before);
  }
}

TEST(CfhDecode, LzmaPropertiesSitTwoBytesLaterFromMethodTwo) {
  const Bytes original = test::sampleText(200);
  Bytes methodOne = makeCfh(1, original);
  // The same LZMA data behind a 14-byte header.
  Bytes methodTwo(methodOne.begin(), methodOne.begin() + 12);
  // Byte 4 holds the method. Two zero bytes then widen the 12-byte header to 14, and the LZMA
  // properties and data follow unchanged from offset 12 of the first container.
  methodTwo[4] = 2;
  methodTwo.push_back(0);
  methodTwo.push_back(0);
  methodTwo.insert(methodTwo.end(), methodOne.begin() + 12, methodOne.end());
  for (Bytes* container : {&methodOne, &methodTwo}) {
    Decoded decoded;
    decode(*container, false, decoded);
    EXPECT_EQ(decoded.text(), test::toText(original));
  }
  // Read as method 1, the reserved bytes would be taken for properties.
  methodTwo[4] = 1;
  Decoded wrong;
  decode(methodTwo, false, wrong);
  EXPECT_NE(wrong.text(), test::toText(original));
}

struct TextCase {
  std::string input;
  std::string expected;
};

class CfhTextTest : public testing::TestWithParam<TextCase> {};

// Getting the input pointer back shows that no buffer was allocated, so the caller has nothing to
// free.
TEST_P(CfhTextTest, PlainTextIsConvertedInPlace) {
  Bytes input = toBytes(GetParam().input);
  Decoded decoded;
  decode(input, true, decoded);
  EXPECT_EQ(decoded.result, input.data());
  EXPECT_EQ(decoded.text(), GetParam().expected);
}

// "\r\r\n" gives "\r\n": the text is gone through once, and a pair that only arises from the
// conversion is not converted again. "\n\r" and a CR at the very end stay as they are.
INSTANTIATE_TEST_SUITE_P(LineEnds, CfhTextTest,
                         testing::Values(TextCase{"a\r\nb\r\n", "a\nb\n"}, TextCase{"a\rb", "a\rb"},
                                         TextCase{"\r\r\n", "\r\n"},
                                         TextCase{"\r\n\r\n\r\n", "\n\n\n"},
                                         TextCase{"\n\r", "\n\r"}, TextCase{"x", "x"},
                                         TextCase{"\r\n", "\n"}, TextCase{"end\r", "end\r"}));

// Six bytes shrink to four, so the zero at index 4 fits into the space the two removed CRs left.
TEST(CfhDecode, ShortenedTextIsTerminated) {
  Bytes input = toBytes("a\r\nb\r\n");
  Decoded decoded;
  decode(input, true, decoded);
  ASSERT_EQ(decoded.length, 4u);
  EXPECT_EQ(decoded.result[4], 0);
}

// Damaged containers: each gives length 0, leaves the result alone and logs
// an Error line.
struct DamageCase {
  const char* what;
  Bytes container;
};

// Takes the container by value, so the samples shared by several damage cases stay intact.
Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes cut(Bytes bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

// Each case breaks one thing in an otherwise good container. LZMA properties take five bytes, so
// cutting method 1 at 13 leaves one of them behind the 12-byte header. For method 2, 13 ends
// inside the 14-byte header and 18 leaves four of the five.
std::vector<DamageCase> damageCases() {
  const Bytes text = test::sampleText(300);
  const Bytes zlib = makeCfh(0, text);
  const Bytes lzma = makeCfh(1, text);
  const Bytes lzmaLong = makeCfh(2, text);
  // Sizes are refused at the first value above the cap, and below it when the data can't reach
  // them: ten bytes can't become 50 MiB, as deflate expands by little more than 1000 to 1. The
  // 0xFF at byte 12 is invalid because the first LZMA property byte must be below 225.
  return {
      {"lzma shorter than its properties", cut(lzma, 13)},
      {"lzma method 2 shorter than its header", cut(lzmaLong, 13)},
      {"lzma method 2 without all properties", cut(lzmaLong, 18)},
      {"zlib body cut short", cut(zlib, zlib.size() / 2)},
      {"zlib body damaged", withByte(zlib, 13, 0xFF)},
      {"zlib data larger than declared", makeCfh(0, text, static_cast<uint32_t>(text.size() - 1))},
      {"lzma body cut short", cut(lzma, lzma.size() / 2)},
      {"lzma properties invalid", withByte(lzma, 12, 0xFF)},
      {"size above the cap", makeCfh(1, text, kCfhMaxUnpackedSize + 1)},
      {"size far beyond the ratio zlib can reach", makeCfh(0, Bytes(10, 'a'), 50u * 1024 * 1024)},
      {"largest size", makeCfh(0, text, 0xFFFFFFFFu)},
  };
}

TEST(CfhDecode, DamagedContainersFailWithAnErrorLine) {
  for (DamageCase& damage : damageCases()) {
    test::CaptureAppender log(LOG_ERROR);
    // The result starts at a known address, so the test can tell "left alone" from "set to null".
    // Nothing is freed afterwards, since a failed decode hands out no buffer.
    uint8_t sentinel = 0;
    uint8_t* result = &sentinel;
    const uint32_t length = CfhDecode(
        damage.container.data(), static_cast<uint32_t>(damage.container.size()), false, &result);
    EXPECT_EQ(length, 0u) << damage.what;
    EXPECT_EQ(result, &sentinel) << damage.what;
    EXPECT_TRUE(log.contains("[CfhDecode]")) << damage.what;
  }
}

// With LZMA a declared size below the real one cuts the output: 10 declared bytes give the first
// 10. The same mismatch in a zlib container counts as damage, as the cases above show.
TEST(CfhDecode, LzmaDeclaringLessThanItHoldsGivesTheDeclaredPrefix) {
  const Bytes text = test::sampleText(100);
  Bytes container = makeCfh(1, text, 10);
  Decoded decoded;
  decode(container, false, decoded);
  EXPECT_EQ(decoded.text(), test::toText(text).substr(0, 10));
}

// LZMA bodies may end without their end marker: the header's size is then
// the only end. Methods 1 and 2, text and noise, down to a single byte.
TEST(CfhDecode, LzmaWithoutEndMarkerEndsAtTheDeclaredSize) {
  for (uint32_t method : {1u, 2u}) {
    for (const Bytes& original : {test::sampleText(300), test::noiseBytes(5000, 3), Bytes{'x'}}) {
      Bytes container = makeCfh(method, original, std::nullopt, test::LzmaEnd::DeclaredSize);
      // The body is indeed shorter than the one with the marker.
      ASSERT_LT(container.size(), makeCfh(method, original).size()) << method;
      Decoded decoded;
      decode(container, false, decoded);
      ASSERT_EQ(decoded.length, original.size()) << method;
      EXPECT_EQ(0, std::memcmp(decoded.result, original.data(), original.size())) << method;
      EXPECT_EQ(decoded.result[decoded.length], 0);
    }
  }
}

// Without the marker, a header declaring fewer bytes gives that prefix; one
// declaring more than the body holds is a damaged container.
TEST(CfhDecode, LzmaWithoutEndMarkerAndAWrongSize) {
  // Ten declared bytes give ten. With 50 too many, decoding runs out of data with no marker to say
  // that the end was meant, so it fails, while a body with a marker gives its real length.
  const Bytes text = test::sampleText(100);
  Bytes shorter = makeCfh(1, text, 10u, test::LzmaEnd::DeclaredSize);
  Decoded prefix;
  decode(shorter, false, prefix);
  EXPECT_EQ(prefix.text(), test::toText(text).substr(0, 10));

  Bytes longer =
      makeCfh(1, text, static_cast<uint32_t>(text.size() + 50), test::LzmaEnd::DeclaredSize);
  test::CaptureAppender log;
  Decoded damaged;
  decode(longer, false, damaged);
  EXPECT_EQ(damaged.result, nullptr);
  EXPECT_TRUE(log.contains("[CfhDecode]method 1 data damaged"));
}

// Unlike CfhDecode, the loader hands out a buffer the caller must free in each case, also for
// plain and empty files. An empty file gives length 0 but a pointer to a zero byte, which keeps it
// apart from a failure.
TEST(CfhLoadFile, ReadsContainersAndPlainFiles) {
  test::TempDir dir;
  const Bytes text = test::sampleText(20);
  const std::string packed = dir.write("packed.xml", makeCfh(1, text));
  const std::string plain = dir.write("plain.txt", toBytes("one\r\ntwo"));
  const std::string empty = dir.write("empty.bin", Bytes{});

  uint8_t* result = nullptr;
  uint32_t length = CfhLoadFile(packed.c_str(), false, &result);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(result), length), test::toText(text));
  CfhFree(result);

  length = CfhLoadFile(plain.c_str(), true, &result);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(result), length), "one\ntwo");
  CfhFree(result);

  length = CfhLoadFile(empty.c_str(), false, &result);
  EXPECT_EQ(length, 0u);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result[0], 0);
  CfhFree(result);
}

// The pointer starts at a valid address, so null afterwards proves that the loader set it. A
// missing file, a container cut to 30 bytes and a folder all end the same way.
TEST(CfhLoadFile, MissingOrDamagedFileGivesNull) {
  test::TempDir dir;
  Bytes damaged = makeCfh(0, test::sampleText(50));
  damaged.resize(30);
  const std::string damagedPath = dir.write("damaged.bin", damaged);
  for (const std::string& path : {dir.file("missing.bin"), damagedPath, dir.path().string()}) {
    uint8_t sentinel = 0;
    uint8_t* result = &sentinel;
    EXPECT_EQ(CfhLoadFile(path.c_str(), false, &result), 0u) << path;
    EXPECT_EQ(result, nullptr) << path;
  }
}

}  // namespace
}  // namespace orvix::kernel
