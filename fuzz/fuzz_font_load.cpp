// Font files on arbitrary bytes: installing, creating a font of every
// scalable face and measuring a short mixed text never fail other than with
// a refusal; what is measured has the font's line height and y 0.
#include <cstdlib>
#include <string>

#include "font_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  font_fuzz::startFontSystemOnce();
  // Each input is its own file: a fresh system, so that names never collide.
  ovFont_Shutdown();
  if (!q5Font_Init()) std::abort();
  if (!ovFont_LoadFont(data, static_cast<uint32_t>(size), "fuzzed.ttf")) return 0;
  orvix::font::FontSubfamily effects[2];
  effects[1].type = orvix::font::FONT_BOLD | orvix::font::FONT_OUTLINE;
  effects[1].boldSize = 64;
  effects[1].outlineSize = 64;
  for (const orvix::font::FontSubfamily& effect : effects) {
    orvix::font::FontHandle font =
        ovFont_CreateFont("fuzzed.ttf", "", 16, 936, nullptr, nullptr, 0, &effect);
    if (font == nullptr) continue;
    const std::u16string text = u"Ab \u4e2d\u0633\u0644?";
    int y = -1, height = -1;
    ovFont_GetTextExtent(font, text.data(), static_cast<int>(text.size()), nullptr, &y, nullptr,
                         &height, nullptr, nullptr, 0, 0);
    if (y != -1 && (y != 0 || height != ovFont_GetFontHeight(font))) std::abort();
    ovFont_ReleaseFont(font);
  }
  return 0;
}
