#include "orvix/kernel/whole_inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using namespace orvix::kernel;

std::vector<uint8_t> packed(const std::string& text, int level = 6) {
  uLongf length = compressBound(static_cast<uLong>(text.size()));
  std::vector<uint8_t> out(length);
  compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(), level);
  out.resize(length);
  return out;
}

// The combined inflater answers as zlib's uncompress does, also where the
// fast one alone would answer differently.
TEST(WholeInflate, AnswersAsZlibDoes) {
  const std::string text(5000, 'q');
  std::vector<uint8_t> trailing = packed(text);
  trailing.insert(trailing.end(), {1, 2, 3});
  std::vector<uint8_t> damaged = packed(text + "tail");
  damaged[damaged.size() - 2] ^= 0x40;  // the checksum
  std::vector<uint8_t> truncated = packed(text);
  truncated.resize(truncated.size() - 3);
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    size_t capacity;
  };
  const Case cases[] = {
      {"exact room", packed(text), text.size()},
      {"more room", packed(text), text.size() + 100},
      {"one byte short", packed(text), text.size() - 1},
      {"bytes after the end", trailing, text.size()},
      {"damaged checksum", damaged, text.size() + 4},
      {"truncated", truncated, text.size()},
      {"empty input", {}, 10},
      {"stored block", packed("stored", 0), 6},
      // zlib inflates into a spare byte of its own when there is no room and
      // reports success with nothing written; that answer stays.
      {"one byte, no room", packed("x", 0), 0},
      {"two bytes, no room", packed("xy", 0), 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> expected(c.capacity + 1), got(c.capacity + 1);
    size_t expectedLength = 99, gotLength = 99;
    const bool zlibOk =
        InflateWholeWithZlib(c.in.data(), c.in.size(), expected.data(), c.capacity, expectedLength);
    const bool ok = InflateWhole(c.in.data(), c.in.size(), got.data(), c.capacity, gotLength);
    EXPECT_EQ(ok, zlibOk) << c.name;
    if (ok && zlibOk) {
      ASSERT_EQ(gotLength, expectedLength) << c.name;
      EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + gotLength),
                std::vector<uint8_t>(expected.begin(), expected.begin() + expectedLength))
          << c.name;
    }
  }
}

// On the main road the fast inflater answers by itself.
TEST(WholeInflate, FastInflaterTakesWellFormedStreams) {
  const std::string text = "a line of text, repeated; a line of text, repeated; the end";
  const std::vector<uint8_t> in = packed(text);
  std::vector<uint8_t> out(text.size());
  size_t length = 0;
  ASSERT_TRUE(InflateWholeFast(in.data(), in.size(), out.data(), out.size(), length));
  EXPECT_EQ(std::string(out.begin(), out.begin() + length), text);
}

}  // namespace
