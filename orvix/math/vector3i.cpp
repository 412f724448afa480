#include "orvix/math/vector3i.h"

#include "components.h"

namespace orvix::math {

namespace {
constexpr int32_t Vector3i::*kComponents[] = {&Vector3i::x, &Vector3i::y, &Vector3i::z};
}

int32_t Vector3i::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Vector3i::set(int i, int32_t value) { WriteComponent(*this, kComponents, i, value); }

}  // namespace orvix::math
