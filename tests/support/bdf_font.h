#pragma once
// A small bitmap-only font in BDF form, written here so that no font file
// is checked in: 8x8 cells for a few characters, each a filled frame.
#include <cstdio>
#include <string>

namespace orvix::test {

inline std::string BitmapOnlyFont(const std::string& characters = "AB?") {
  std::string text =
      "STARTFONT 2.1\n"
      "FONT -orvix-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
      "SIZE 8 75 75\n"
      "FONTBOUNDINGBOX 8 8 0 0\n"
      "STARTPROPERTIES 3\n"
      "FONT_ASCENT 8\n"
      "FONT_DESCENT 0\n"
      "DEFAULT_CHAR 63\n"
      "ENDPROPERTIES\n";
  text += "CHARS " + std::to_string(characters.size()) + "\n";
  for (char c : characters) {
    char name[16];
    std::snprintf(name, sizeof name, "u%04X", static_cast<unsigned char>(c));
    text += std::string("STARTCHAR ") + name + "\n";
    text += "ENCODING " + std::to_string(static_cast<unsigned char>(c)) + "\n";
    text += "SWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n";
    for (int row = 0; row < 8; ++row) text += row == 0 || row == 7 ? "FF\n" : "81\n";
    text += "ENDCHAR\n";
  }
  text += "ENDFONT\n";
  return text;
}

}  // namespace orvix::test
