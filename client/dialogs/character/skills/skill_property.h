#pragma once
// The property bits of a skill record that the skill book reads.
#include <cstdint>

namespace client::dialogs::skill_property {

inline constexpr uint16_t kPassive = 0x0001;
// The player cannot choose another level.
inline constexpr uint16_t kFixedLevel = 0x0002;
// No level shown and no next-level part in the tooltip.
inline constexpr uint16_t kNoLevelShown = 0x4000;

}  // namespace client::dialogs::skill_property
