#include "orvix/math/quaternionf.h"

#include <cmath>

#include "components.h"

namespace orvix::math {

namespace {

constexpr float Quaternionf::*kComponents[] = {&Quaternionf::x, &Quaternionf::y, &Quaternionf::z,
                                               &Quaternionf::w};

// a · b, the Hamilton product with w as the scalar part.
Quaternionf HamiltonProduct(const Quaternionf& a, const Quaternionf& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

float Quaternionf::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Quaternionf::set(int i, float value) { WriteComponent(*this, kComponents, i, value); }

void Quaternionf::SetAxisAngle(const Vector3f& axis, float angle) {
  const float length = axis.length();
  if (!HasDirection(length)) {
    Set(0.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  const float half = angle / 2.0f;
  const float k = std::sin(half) / length;
  Set(axis.x * k, axis.y * k, axis.z * k, std::cos(half));
}

void Quaternionf::PostMultiply(const Quaternionf& other) { *this = HamiltonProduct(*this, other); }

void Quaternionf::PreMultiply(const Quaternionf& other) { *this = HamiltonProduct(other, *this); }

bool Quaternionf::operator==(const Quaternionf& other) const { return SameBits(*this, other); }

}  // namespace orvix::math
