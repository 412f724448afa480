#pragma once
// Fitting a game hint into lines: the longest leading part of a text that
// is at most 400 pixels wide, found by a search over the text's code
// points (so a line never ends inside a surrogate pair) and measured by a
// text measurer. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

namespace client::hud {

// The width in pixels of UTF-16 text.
class HintTextMeasurer {
 public:
  virtual ~HintTextMeasurer() = default;
  // The laid-out width of the first length units of text; 0 for none.
  virtual int32_t width(const char16_t* text, int32_t length) = 0;
};

// Measures with the toolkit's GUI font "gamehint" (the toolkit's first
// font when none bears that name); every width is 0 without fonts.
std::unique_ptr<HintTextMeasurer> MakeGameHintFontMeasurer();

inline constexpr int32_t kHintLineWidth = 400;

// The number of UTF-16 units of the longest leading part of text, cut
// between code points, whose width is at most maxWidth: the whole length
// when it all fits, 0 when even the first code point is wider. Widths are
// taken to grow with the prefix. The search doubles a prefix of 8 code
// points until one is too wide (or the text ends), then halves the range
// between the last that fits and that one: O(log n) prefixes for a first
// line of n code points, none much longer than twice the line.
int32_t FitHintLength(std::u16string_view text, HintTextMeasurer& measurer,
                      int32_t maxWidth = kHintLineWidth);

}  // namespace client::hud
