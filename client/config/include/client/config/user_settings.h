#pragma once
// The twenty display options of the system menu's display page as data,
// and the three display variables it shares with the launcher. The pages
// keep the values themselves.
#include <array>

namespace client::config {

inline constexpr int kDisplayOptionCount = 20;

// One display option: an integer 0..maximum whose effective value is
// base + step * integer.
struct DisplayOption {
  const char* name;  // the attribute of "displayconfig"
  int defaultValue;
  int maximum;
  float base;
  float step;
  int minimum = 0;  // the value of the lowest quality
};

// The twenty options in their order of writing. The maximum is also the
// value of the highest quality and the default that of the system default.
extern const std::array<DisplayOption, kDisplayOptionCount> kDisplayOptions;

// The index of a display option by attribute name; -1 when there is none.
int displayOptionIndex(const char* name);

// The three display variables of launcher_config.xml.
struct LauncherDisplay {
  int windowedModeIndex = -1;    // "RESOLUTION_INDEX_WINDOWED"
  int fullScreenModeIndex = -1;  // "RESOLUTION_INDEX_FULLSCREEN"
  int fullScreen = 0;            // "IS_FULL_SCREEN": 1 full screen, 0 windowed

  bool operator==(const LauncherDisplay&) const = default;
};

}  // namespace client::config
