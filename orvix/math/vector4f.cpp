#include "orvix/math/vector4f.h"

#include "components.h"

namespace orvix::math {

namespace {
constexpr float Vector4f::*kComponents[] = {&Vector4f::x, &Vector4f::y, &Vector4f::z, &Vector4f::w};
}

float Vector4f::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Vector4f::set(int i, float value) { WriteComponent(*this, kComponents, i, value); }

bool Vector4f::operator==(const Vector4f& other) const { return SameBits(*this, other); }

}  // namespace orvix::math
