#pragma once
// The launcher's own icon, drawn by the program: 64 × 64 pixels, an orange
// ring on a dark blue square, written as a PNG for the shortcuts.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core {

inline constexpr int kIconSize = 64;

// The icon's pixels, RGBA, row by row.
std::vector<uint8_t> LauncherIconPixels();
// Writes the icon as a PNG (its folder made when missing); false when it
// cannot be written.
bool WriteLauncherIcon(const std::string& path);

}  // namespace launcher::core
