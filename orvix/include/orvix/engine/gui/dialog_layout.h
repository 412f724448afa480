#pragma once
// The placement rule of layout files and the bounds of their reading.
#include <cstddef>
#include <cstdint>

namespace orvix::engine {

// Layout, template and parent files larger than this are refused with the
// open-failure line of their reader.
constexpr int64_t kMaxLayoutFileBytes = 1 << 20;
// Control elements nested deeper than this are skipped with an Error line.
constexpr int32_t kMaxLayoutDepth = 64;

// The rectangle of a control from its four layout values and anchoring
// flags inside a parent of width and height: bits 0-1 pick the origin (0
// left or top, 1 right or bottom, 2 and 3 the centre) of x and y, or
// stretching with the parent (1) for width and height; bit 2 makes a value
// ten-thousandths of the parent, bit 3 fixed pixels; other values are
// multiplied by the GUI scale. Sums are taken in double and clamped to the
// 32-bit range before truncation.
void AnchorRect(const int32_t values[4], const uint32_t flags[4], int32_t parentWidth,
                int32_t parentHeight, int32_t rect[4]);

// Element form: thousandths of an 800 x 600 screen, in 64 bits.
void PercentRect(const int32_t values[4], int32_t rect[4]);

// Reads up to four integers of a "%d,%d,%d,%d" text (blanks after the commas
// accepted); missing numbers stay as they are. The count read.
int32_t ReadFourInts(const char* text, int32_t out[4]);

}  // namespace orvix::engine
