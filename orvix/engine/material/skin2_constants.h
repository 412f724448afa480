#pragma once
// The integer constants of the material scripts, in the order they are set.
#include <cstdint>
#include <span>

namespace orvix::engine {

struct Skin2Constant {
  const char* name;
  int32_t value;
};

std::span<const Skin2Constant> skin2Constants();

}  // namespace orvix::engine
