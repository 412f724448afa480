// The fallback character map of faces without a Unicode map.
#include "system/charmap_encoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>

#include "orvix/kernel/codepage.h"

namespace orvix::font {

namespace {

// The kept code page (high half) and tag (low half) in one word, so that a
// reader never sees the tag of one with the other; 0 before the first
// choice, as no code page is 0.
std::atomic<uint64_t> g_keptEncoding{0};

uint32_t encodingOfCodePage(int codePage) {
  switch (codePage) {
    case 936: return FT_ENCODING_GB2312;
    case 950: return FT_ENCODING_BIG5;
    default: return FT_ENCODING_ADOBE_LATIN_1;
  }
}

}  // namespace

uint32_t get_charmap_encoding() {
  const int codePage = orvix::kernel::GetLocaleCodePage();
  const uint64_t kept = g_keptEncoding.load(std::memory_order_relaxed);
  if (kept != 0 && static_cast<int32_t>(kept >> 32) == codePage) return static_cast<uint32_t>(kept);
  const uint32_t tag = encodingOfCodePage(codePage);
  g_keptEncoding.store(static_cast<uint64_t>(static_cast<uint32_t>(codePage)) << 32 | tag,
                       std::memory_order_relaxed);
  return tag;
}

}  // namespace orvix::font
