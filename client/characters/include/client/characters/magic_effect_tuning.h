#pragma once
// The tuning values of the floating combat texts, one record for the
// process, and their loading from the script table
// "Global_Config.EffectMode_0" (the script values' magic-effect hook).
// Main thread only.
#include <cstdint>
#include <vector>

namespace client::characters {

struct MagicEffectTuning {
  // The most columns a text may spread over.
  static constexpr int32_t kMostColumns = 16;
  float duration = 1.2f;         // "nDuration", seconds a text is shown
  float speed = 150.0f;          // "MAGICEFFECT_0_SPEED"
  int32_t maxColumn = 3;         // "nMaxColumn", 1..kMostColumns
  int32_t maxOffsetY = 100;      // "nMaxOffsetY"
  int32_t lineHeight = 10;       // "nLineHeight"
  std::vector<int32_t> offsetX;  // "offsetX", maxColumn entries
};

// The values in force (the defaults, with offsetX 0, 50, -50, until
// loaded).
const MagicEffectTuning& magicEffectTuning();
// Sets every value back to its default.
void resetMagicEffectTuning();

// Reads "Global_Config.EffectMode_0": without the table offsetX becomes 0,
// 50, -50 for the column count in force. Each value is taken only when it
// is a number (another type is logged by the type check with its label,
// "EffectMode_0.nDuration" and so on); a column count outside
// 1..kMostColumns or not whole, and a duration, speed or line height that
// is not finite and above 0, keep the value in force with an Info line.
// offsetX entry i is element i + 1 of the table's "offsetX" when that is
// a number, else 0 with an Info line.
void g_LoadMagicEffect_Mode_0_Config();

}  // namespace client::characters
