#include "orvix/math/vector3f.h"

#include <cmath>

#include "components.h"
#include "orvix/math/matrix33f.h"
#include "rotation_block.h"

namespace orvix::math {

namespace {
constexpr float Vector3f::*kComponents[] = {&Vector3f::x, &Vector3f::y, &Vector3f::z};
}

float Vector3f::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Vector3f::set(int i, float value) { WriteComponent(*this, kComponents, i, value); }

float Vector3f::length() const { return std::sqrt(LengthSquared()); }

void Vector3f::Cross(const Vector3f& other) {
  Set(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

float Vector3f::Normalize() {
  const float former = length();
  if (!HasDirection(former)) return 0.0f;
  Mul(1.0f / former);
  return former;
}

void Vector3f::Rotate(const Vector3f& axis, float angle) {
  Matrix33f rotation;
  rotation.MakeRotation(angle, axis.x, axis.y, axis.z);
  *this = MultiplyBlock(rotation.data(), 3, *this);
}

Vector3f& Vector3f::operator/=(float divisor) {
  Set(x / divisor, y / divisor, z / divisor);
  return *this;
}

bool Vector3f::operator==(const Vector3f& other) const { return SameBits(*this, other); }

}  // namespace orvix::math
