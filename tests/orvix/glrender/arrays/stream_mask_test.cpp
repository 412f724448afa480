/*
 * Pins the arithmetic on stream masks: the bytes a vertex takes, where an attribute lies in it,
 * and whether a mask names exactly one attribute.
 */
#include <gtest/gtest.h>

#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {
namespace {

// Each texture set has two bits, set 0 at the top, holding its number of 4-byte components. So
// 0x80000003 is 12 + 12 + 2 x 4 = 32, while bits 0xFFC0 add nothing.
TEST(StreamMask, VertexSizes) {
  const struct {
    uint32_t format;
    uint32_t size;
  } cases[] = {
      {0x0, 0},
      {0x1, 12},
      {0x80000003, 32},
      {0x21, 40},
      {0x10, 8},
      {0xC0000000, 12},
      {0x4 | 0x8, 8},
      {0x00030000, 12},
      {0x40, 0},
      {0xFFC0, 0},
      {0xFFFFFFFF, 12 + 28 + 12 + 4 + 4 + 8 + 8 * 12},
  };
  for (const auto& c : cases) EXPECT_EQ(VertexSizeOf(c.format), c.size) << std::hex << c.format;
}

TEST(StreamMask, InterleavedOffsets) {
  const struct {
    uint32_t format;
    uint32_t attribute;
    uint32_t offset;
  } cases[] = {
      {0x1 | 0x2 | 0x4 | 0x8 | 0xC0000000, 0xC0000000, 32},
      {0x1 | 0x10 | 0x80000000, 0x10, 12},
      {0x1 | 0x10 | 0x80000000, 0x80000000, 20},
      {0x1 | 0x2, 0x1, 0},
      {0x2 | 0x8, 0x8, 12},
      // Set 1 comes after a three-component set 0.
      {0x1 | 0xC0000000 | 0x20000000, 0x20000000, 24},
      // Blend weights take no place in the interleaved vertex.
      {0x21 | 0x2, 0x2, 12},
  };
  // In the first row the texture set follows 12 + 12 + 4 + 4 = 32 bytes.
  for (const auto& c : cases)
    EXPECT_EQ(AttributeOffset(c.format, c.attribute), c.offset)
        << std::hex << c.format << " " << c.attribute;
}

TEST(StreamMask, SingleAttributes) {
  for (uint32_t single : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x40000000u, 0x80000000u,
                          0xC0000000u, 0x00010000u, 0x00030000u})
    EXPECT_TRUE(IsSingleAttribute(single)) << std::hex << single;
  // A texture set is one attribute even with both bits set, but 0xC0010000 spans two sets and 0x21
  // joins two attributes.
  for (uint32_t other : {0x0u, 0x3u, 0x21u, 0x40u, 0x8000u, 0xC0010000u, 0xFFFFFFFFu})
    EXPECT_FALSE(IsSingleAttribute(other)) << std::hex << other;
}

}  // namespace
}  // namespace orvix::glrender
