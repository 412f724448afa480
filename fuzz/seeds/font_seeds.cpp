// Seeds of the font targets: the generated bitmap-only font, texts of every
// script and context, and glyph page requests of every kind.
#include <string>
#include <vector>

#include "seed_output.h"
#include "support/bdf_font.h"

namespace orvix::seeds {
namespace {

// Copies the code units in the host's byte order without converting them, so unpaired surrogates
// and zero bytes survive; the length is in bytes, two a unit.
std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

}  // namespace

void FontSeeds() {
  WriteSeed("fuzz_font_load", "bitmap_only.bdf", orvix::test::BitmapOnlyFont());
  WriteSeed("fuzz_font_load", "bitmap_more.bdf", orvix::test::BitmapOnlyFont("ABCDEFGH?"));
  // In the surrogates text U+1D400 becomes a valid pair, while the space keeps D800 and DC00 from
  // forming another.
  const std::pair<const char*, std::u16string> texts[] = {
      {"latin", u"Hello, world 123"},
      {"cjk", u"\u4e2d\u6587\u5b57"},
      {"arabic", u"  \u0633\u0644\u0627\u0645 \u0644\u0627"},
      {"mixed", u"ab \u4e2d \u0628\u064a\u062a 9!"},
      {"surrogates", u"a\U0001D400b\xD800 \xDC00"},
      {"neutral", u"... ,;"},
  };
  // Four raw bytes each with no terminator, hence the explicit length below.
  const char headers[][4] = {{0, 0, 0, 0}, {17, 0x4e, 0x2d, 0}, {0x4a, 0x33, 0x06, 0x44}};
  // Runs on across both loops, so six texts with three headers give latin_0 to neutral_17.
  int n = 0;
  for (const auto& [name, text] : texts)
    for (const char* header : headers)
      WriteSeed("fuzz_font_text", std::string(name) + "_" + std::to_string(n++),
                std::string(header, 4) + Utf16Bytes(text));
  // Every request is 20 bytes long.
  const std::vector<std::vector<uint8_t>> requests = {
      {0, 0, 14, 0, 0, 0, 10, 0, 16, 0, 0, 0, 5, 0, 20, 0, 30, 0, 41, 0},
      {1, 0, 40, 0, 1, 0, 10, 0, 12, 0, 0, 0, 1, 0, 9, 0, 9, 0, 7, 0},
      {0, 0, 2, 1, 0, 0, 0x58, 2, 0x20, 3, 0, 0, 1, 0, 3, 0, 3, 0, 9, 0},
  };
  for (size_t i = 0; i < requests.size(); ++i)
    WriteSeed("fuzz_glyph_atlas", "request_" + std::to_string(i), requests[i]);
}

}  // namespace orvix::seeds
