// Arbitrary UTF-16 text (lone surrogates, neutral-only runs, mixed scripts,
// context units) measured and drawn with the installed fonts: every glyph
// handed to the callback has a readable bitmap of the size it claims, the
// string width is the same for every glyph, and measuring agrees with the
// font's line height.
#include <cstdlib>
#include <cstring>
#include <string>

#include "font_fuzz_world.h"

namespace {

class CheckingCallback : public orvix::font::FontRenderCallback {
 public:
  int stringWidth = -1;
  unsigned sum = 0;
  void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int, int, bool mono, int,
                   int, int stringWidthIn, uint32_t) override {
    if (stringWidth >= 0 && stringWidthIn != stringWidth) std::abort();
    stringWidth = stringWidthIn;
    if (buffer == nullptr) return;
    if (width < 0 || rows < 0) std::abort();
    const int stride = pitch < 0 ? -pitch : pitch;
    if (!mono && stride < width) std::abort();
    // Every byte the bitmap claims must be readable.
    for (size_t i = 0; i < static_cast<size_t>(stride) * rows; ++i) sum += buffer[i];
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  font_fuzz::startFontSystemOnce();
  font_fuzz::installTestFonts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  font_fuzz::startFontSystemOnce();
  font_fuzz::installTestFonts();
  if (size < 4) return 0;
  // First bytes: the font choice, the effect and the context units.
  const uint8_t choice = data[0];
  const char16_t preceding = static_cast<char16_t>(data[1] | (data[2] << 8));
  const char16_t following = static_cast<char16_t>(data[3] ^ (data[2] << 8));
  std::u16string text((size - 4) / 2, u'\0');
  std::memcpy(text.data(), data + 4, text.size() * 2);
  orvix::font::FontSubfamily sub;
  sub.type = choice & (orvix::font::FONT_BOLD | orvix::font::FONT_OUTLINE);
  sub.boldSize = 64;
  sub.outlineSize = 64;
  const char* main = (choice & 1) ? "wqy-microhei.ttc" : "DejaVuSans.ttf";
  const char* replacement = (choice & 16) ? "DejaVuSans.ttf" : nullptr;
  orvix::font::FontHandle font = ovFont_CreateFont(main, "", 8 + (choice >> 5) * 3, 936,
                                                   replacement, nullptr, (choice >> 6) % 3, &sub);
  if (font == nullptr) std::abort();
  const int count = static_cast<int>(text.size());
  int y = -1, height = -1, width = -1;
  ovFont_GetTextExtent(font, text.data(), count, nullptr, &y, &width, &height, nullptr, nullptr,
                       preceding, following);
  if (count > 0 && (y != 0 || height != ovFont_GetFontHeight(font) || width < 0)) std::abort();
  CheckingCallback callback;
  ovFont_DrawText(font, text.data(), count, &callback, nullptr, preceding, following);
  ovFont_ReleaseFont(font);
  return 0;
}
