#include "orvix/math/vector4i.h"

#include "components.h"

namespace orvix::math {

namespace {
constexpr int32_t Vector4i::*kComponents[] = {&Vector4i::x, &Vector4i::y, &Vector4i::z,
                                              &Vector4i::w};
}

int32_t Vector4i::get(int i) const { return ReadComponent(*this, kComponents, i); }

void Vector4i::set(int i, int32_t value) { WriteComponent(*this, kComponents, i, value); }

}  // namespace orvix::math
