#include "orvix/math/vector2f.h"

#include <cmath>

#include "components.h"

namespace orvix::math {

namespace {
constexpr float Vector2f::*kComponents[] = {&Vector2f::x, &Vector2f::y};
}

float Vector2f::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Vector2f::set(int i, float value) { WriteComponent(*this, kComponents, i, value); }

float Vector2f::Normalize() {
  const float length = std::sqrt(LengthSquared());
  if (!HasDirection(length)) return 0.0f;
  const float scale = 1.0f / length;
  Set(x * scale, y * scale);
  return length;
}

bool Vector2f::operator==(const Vector2f& other) const { return SameBits(*this, other); }

}  // namespace orvix::math
