#pragma once
// The data of the game constants: globals and family tables, each entry
// with the kind of assignment that stores it.
#include <span>

#include "zephrin/constant_families.h"

namespace zephrin::constants {

inline constexpr int kGameFamilyCount = 45;

extern const std::span<const Constant> kGameLeadingGlobals;
extern const Family kGameFamilies[kGameFamilyCount];

}  // namespace zephrin::constants
