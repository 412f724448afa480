#pragma once
// A fonts.conf naming only the DejaVu and WenQuanYi folders (and a cache
// folder of its own), so that font discovery tests see the same faces on
// every machine whatever else is installed. Both packages come from
// scripts/install-deps.
#include <string>

#include "support/temp_dir.h"

namespace orvix::test {

inline constexpr const char* kDejaVuFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kWenQuanYiFontFolder = "/usr/share/fonts/truetype/wqy";

// Writes "fonts.conf" in the folder and returns its path. With
// `withChinese` false only the DejaVu folder is named.
inline std::string writeTestFontsConf(const TempDir& dir, bool withChinese = true) {
  std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
      "<fontconfig>\n";
  text += std::string("  <dir>") + kDejaVuFontFolder + "</dir>\n";
  if (withChinese) text += std::string("  <dir>") + kWenQuanYiFontFolder + "</dir>\n";
  text += "  <cachedir>" + dir.file("fontconfig-cache") + "</cachedir>\n";
  text += "</fontconfig>\n";
  return dir.write("fonts.conf", text);
}

}  // namespace orvix::test
