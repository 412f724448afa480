#pragma once
// Comparisons of math values within a tolerance, naming the component that
// is off.
#include <gtest/gtest.h>

#include <numbers>

#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/quaternionf.h"
#include "orvix/math/vector3f.h"

namespace orvix::math::testing {

inline constexpr float kPi = std::numbers::pi_v<float>;
// Rounding of a few float operations on values near 1.
inline constexpr float kTolerance = 1e-6f;

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected,
                       float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

inline void ExpectNear(const Quaternionf& actual, const Quaternionf& expected,
                       float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
  EXPECT_NEAR(actual.w, expected.w, tolerance) << "w";
}

template <int Size>
void ExpectElementsNear(const float* actual, const float* expected, float tolerance) {
  for (int i = 0; i < Size * Size; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance)
        << "element (" << i / Size << ", " << i % Size << ")";
}

inline void ExpectNear(const Matrix44f& actual, const float (&expected)[16],
                       float tolerance = kTolerance) {
  ExpectElementsNear<4>(actual.data(), expected, tolerance);
}

inline void ExpectNear(const Matrix44f& actual, const Matrix44f& expected,
                       float tolerance = kTolerance) {
  ExpectElementsNear<4>(actual.data(), expected.data(), tolerance);
}

inline void ExpectNear(const Matrix33f& actual, const float (&expected)[9],
                       float tolerance = kTolerance) {
  ExpectElementsNear<3>(actual.data(), expected, tolerance);
}

}  // namespace orvix::math::testing
