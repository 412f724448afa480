// The line-fitting search of the game hints and the font measurer.
#include "client/hud/hints/hint_line_fit.h"

#include <algorithm>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace client::hud {

namespace {

class GameHintFontMeasurer : public HintTextMeasurer {
 public:
  int32_t width(const char16_t* text, int32_t length) override {
    orvix::font::FontHandle font = orvix::engine::FindGUIFont("gamehint");
    if (font == nullptr || text == nullptr || length <= 0) return 0;
    int x = 0, y = 0, measured = 0, height = 0, direction = 0;
    ovFont_GetTextExtent(font, text, length, &x, &y, &measured, &height, &direction, nullptr, 0, 0);
    return measured;
  }
};

// The first prefix measured, in code points.
constexpr int32_t kFirstProbe = 8;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// ends[i]: the units of the first i code points (ends[0] is 0). A pair
// counts as one code point; a lone surrogate as one of its own.
std::vector<int32_t> codePointEnds(std::u16string_view text) {
  std::vector<int32_t> ends;
  ends.reserve(text.size() + 1);
  ends.push_back(0);
  size_t at = 0;
  while (at < text.size()) {
    const bool pair =
        isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]);
    at += pair ? 2 : 1;
    ends.push_back(static_cast<int32_t>(at));
  }
  return ends;
}

}  // namespace

std::unique_ptr<HintTextMeasurer> MakeGameHintFontMeasurer() {
  return std::make_unique<GameHintFontMeasurer>();
}

int32_t FitHintLength(std::u16string_view text, HintTextMeasurer& measurer, int32_t maxWidth) {
  if (text.empty()) return 0;
  const std::vector<int32_t> ends = codePointEnds(text);
  const auto count = static_cast<int32_t>(ends.size()) - 1;
  const auto widthOf = [&](int32_t points) {
    return measurer.width(text.data(), ends[static_cast<size_t>(points)]);
  };
  // Doubling from a few code points: the first prefix that is too wide
  // bounds the search, so a long hint costs about twice its first line,
  // not its whole length, in measured text.
  int32_t fits = 0;
  int32_t tooWide = 0;
  for (int32_t n = std::min(kFirstProbe, count);; n = n > count / 2 ? count : 2 * n) {
    if (widthOf(n) > maxWidth) {
      tooWide = n;
      break;
    }
    fits = n;
    if (n == count) return ends[static_cast<size_t>(count)];
  }
  // Halving between the longest prefix known to fit and the shortest known
  // to be too wide.
  while (tooWide - fits > 1) {
    const int32_t middle = fits + (tooWide - fits) / 2;
    if (widthOf(middle) > maxWidth)
      tooWide = middle;
    else
      fits = middle;
  }
  return ends[static_cast<size_t>(fits)];
}

}  // namespace client::hud
