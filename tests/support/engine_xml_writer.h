#pragma once
// Writes "engine.xml" texts with a "configfont" block from a table of font
// entries, so that the interface tests and later toolkit tests read which
// fonts a fixture configures.
#include <string>
#include <vector>

#include "support/gui_style_writer.h"

namespace orvix::test {

// One <font .../> entry; empty texts and negative numbers are left out.
struct ConfigFontPlan {
  std::string name;
  std::string file;
  int size = 12;
  std::string charset;  // "CC_CP950" for code page 950; anything else reads as 936
  std::string family;
  std::string style;
  int noAdvance = -1;
  std::string replaceAscii;
  std::string replaceAsciiStyle;
  std::string renderMode;  // "default", "normal" or "mono"
  std::string subfamily;
};

inline std::string WriteEngineXml(const std::vector<ConfigFontPlan>& fonts) {
  auto attribute = [](const char* name, const std::string& value) {
    return value.empty() ? std::string()
                         : std::string(" ") + name + "=\"" + EscapeStyleText(value) + "\"";
  };
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<engine>\n  <configfont>\n";
  for (const ConfigFontPlan& font : fonts) {
    text += "    <font" + attribute("name", font.name) + attribute("file", font.file) +
            attribute("size", std::to_string(font.size)) + attribute("charset", font.charset) +
            attribute("family", font.family) + attribute("style", font.style) +
            (font.noAdvance >= 0 ? attribute("noadvance", std::to_string(font.noAdvance)) : "") +
            attribute("replaceascii", font.replaceAscii) +
            attribute("replaceasciistyle", font.replaceAsciiStyle) +
            attribute("rendermode", font.renderMode) + attribute("subfamily", font.subfamily) +
            " />\n";
  }
  text += "  </configfont>\n</engine>\n";
  return text;
}

}  // namespace orvix::test
