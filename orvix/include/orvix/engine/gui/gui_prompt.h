#pragma once
// Tooltip content: a few lines of text, each with its own colour, and the
// screen rectangle of the control the tooltip belongs to (the anchor). A
// plain copyable value; scripts see it as "GUIPrompt".
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::engine {

struct SuPrompt {
  struct Line {
    uint32_t colour = 0xFFFFFFFFu;  // 0xAARRGGBB
    std::u16string text;
  };

  static constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;

  uint32_t colour = kDefaultColour;  // given to every line added from now on
  std::vector<Line> lines;
  int32_t rect[4] = {1, 0, 0, 0};

  // printf-style into at most 511 bytes (internal code page), one line in
  // the current colour. Longer text: an Error line and nothing added.
  void AddLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // One wide line of at most 511 units; longer text: the same Error line
  // and nothing added.
  void AddLineW(const char16_t* text);
  // One line in the current colour (internal code page, or UTF-16).
  void addString(const char* text);
  void addWString(const std::u16string& text);
  // Colour back to white, all lines removed; the anchor stays.
  void clear();
  void setColor(uint32_t newColour) { colour = newColour; }
};

}  // namespace orvix::engine
