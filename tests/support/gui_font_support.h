#pragma once
// The DejaVu Sans font as every GUI font of a toolkit test: the font
// system started, the file loaded, one size made and installed as the
// lookup of captions and measurements; and the way back.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "temp_dir.h"

namespace orvix::test {

inline orvix::font::FontHandle& GuiTestFont() {
  static orvix::font::FontHandle handle = nullptr;
  return handle;
}

// True when the font is in place (a failure is reported with the reason).
inline bool StartGuiTestFont(int size = 12) {
  constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  EXPECT_TRUE(q5Font_Init());
  const std::string bytes = ReadWholeFile(kDejaVuSans);
  EXPECT_FALSE(bytes.empty()) << "scripts/install-deps installs fonts-dejavu-core";
  if (bytes.empty() ||
      !ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "DejaVuSans.ttf"))
    return false;
  GuiTestFont() =
      ovFont_CreateFont("DejaVuSans.ttf", "Book", size, 936, nullptr, nullptr, 0, nullptr);
  if (GuiTestFont() == nullptr) return false;
  orvix::engine::SetGUIFontLookup([](const char*) { return GuiTestFont(); });
  return true;
}

inline void StopGuiTestFont() {
  orvix::engine::SetGUIFontLookup(nullptr);
  if (GuiTestFont() != nullptr) ovFont_ReleaseFont(GuiTestFont());
  GuiTestFont() = nullptr;
  ovFont_Shutdown();
}

// The width of the text in the test font.
inline int32_t GuiTestTextWidth(const std::u16string& text) {
  int x = 0, y = 0, width = 0, height = 0, direction = 0;
  ovFont_GetTextExtent(GuiTestFont(), text.c_str(), static_cast<int>(text.size()), &x, &y, &width,
                       &height, &direction, nullptr, 0, 0);
  return width;
}

}  // namespace orvix::test
