#include "platform/window/gl_sampling_limits.h"

namespace platform::window {

float usableMaxAnisotropy(std::string_view renderer, float reported) {
  if (renderer.starts_with("llvmpipe")) return reported > 1.0f ? 1.0f : reported;
  return reported;
}

}  // namespace platform::window
