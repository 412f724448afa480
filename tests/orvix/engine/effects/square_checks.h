#pragma once
// The check of one particle square as the emitters write it: six vertices
// c0, c1, c2, c2, c3, c0 of half-size s about the centre, turned by angle
// about z.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/math/vector3f.h"

namespace orvix::test {

// The square that starts at vertex `first`.
inline void ExpectSquareAt(const std::vector<orvix::math::Vector3f>& vertices, size_t first,
                           const orvix::math::Vector3f& centre, float s, float angle,
                           const std::string& what) {
  ASSERT_GE(vertices.size(), first + 6) << what;
  const float corners[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
  const int order[6] = {0, 1, 2, 2, 3, 0};
  const float c = std::cos(angle), n = std::sin(angle);
  for (int i = 0; i < 6; ++i) {
    const float* k = corners[order[i]];
    const orvix::math::Vector3f& v = vertices[first + i];
    EXPECT_NEAR(v.x, centre.x + k[0] * c - k[1] * n, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(v.y, centre.y + k[0] * n + k[1] * c, 1e-4f) << what << " vertex " << i;
    EXPECT_NEAR(v.z, centre.z, 1e-4f) << what << " vertex " << i;
  }
}

}  // namespace orvix::test
