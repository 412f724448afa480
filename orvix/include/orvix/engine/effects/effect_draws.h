#pragma once
// The random draws and the colour packing that the effect nodes share. The
// draws use the kernel's 15-bit stand-in for the C library's generator
// (CRand), so lo + (hi − lo) × r / 32767 spans exactly lo to hi.
//
// Threads: the main thread (the generator's state is per thread).
#include <cstdint>

#include "orvix/kernel/attrib_types.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

// lo when lo equals hi (no draw is made), else lo + (hi − lo) × r / 32767.
float randomRange(float lo, float hi);
// One draw per component, z first, then y, then x.
orvix::math::Vector3f randomVector3(const orvix::kernel::AttribVec3& lo,
                                    const orvix::kernel::AttribVec3& hi);
// One draw per component, w first, then z, y and x; out is r, g, b, a.
void randomVector4(float out[4], const orvix::kernel::AttribVec4& lo,
                   const orvix::kernel::AttribVec4& hi);
// One channel clamped to 0..1 (not a number counts as 0), times 255,
// truncated.
uint32_t colorByte(float value);
// r, g, b, a each as colorByte makes them; packed as A, R, G, B from the
// high byte while the Direct3D 9 colour order is on, else as A, B, G, R
// (the bytes R, G, B, A in memory). Alpha is the high byte either way.
uint32_t packColor(const float rgba[4]);

}  // namespace orvix::engine
