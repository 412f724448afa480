#pragma once
// The player's settings as the four pages of the system menu hold them: the
// remembered account, ten chat texts, four sound values and twenty display
// options. Plain data; reading and writing config.xml live beside it.
#include <array>
#include <string>

namespace client::config {

inline constexpr int kChatTextCount = 10;
inline constexpr int kSoundValueCount = 4;
inline constexpr int kDisplayOptionCount = 20;

// The sound values by id.
enum SoundValue : int {
  kSoundMusicOn = 0,      // background music on (not 0) or off (0)
  kSoundEffectsOn = 1,    // sound effects on (not 0) or off (0)
  kSoundMusicVolume = 2,  // music volume in tenths
  kSoundEffectVolume = 3  // sound-effect volume in tenths
};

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

struct UserSettings {
  UserSettings();

  // Empty when no account is remembered.
  std::string account;
  // In the internal code page.
  std::array<std::string, kChatTextCount> chatTexts;
  std::array<int, kSoundValueCount> sound;
  std::array<int, kDisplayOptionCount> display;

  // base + step * integer of the option (index 0..19, else 0).
  float effectiveDisplayValue(int index) const;
  // Sets an option, clamped to 0..maximum; false for an unknown index.
  bool setDisplayValue(int index, int value);
  // The main view's frame sleep while active, from "cpu": 21 - cpu ms.
  int frameSleepMilliseconds() const;
  // Whether camera paths may play ("camerapath").
  bool cameraPathsEnabled() const;
  // A sound value as it is written: the two volumes at least 1.
  int soundValueToWrite(int id) const;

  bool operator==(const UserSettings&) const = default;
};

// The three display variables of launcher_config.xml.
struct LauncherDisplay {
  int windowedModeIndex = -1;    // "RESOLUTION_INDEX_WINDOWED"
  int fullScreenModeIndex = -1;  // "RESOLUTION_INDEX_FULLSCREEN"
  int fullScreen = 0;            // "IS_FULL_SCREEN": 1 full screen, 0 windowed

  bool operator==(const LauncherDisplay&) const = default;
};

}  // namespace client::config
