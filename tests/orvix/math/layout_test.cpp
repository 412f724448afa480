// The value types are passed to other code as plain arrays of components, so
// their layout is part of their interface.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "orvix/math/base_matrix.h"
#include "orvix/math/quaternionf.h"

namespace {

using namespace orvix::math;

template <typename Value, typename Component, std::size_t Count>
constexpr bool IsPlainArrayOf() {
  return std::is_standard_layout_v<Value> && std::is_trivially_copyable_v<Value> &&
         !std::is_polymorphic_v<Value> && sizeof(Value) == Count * sizeof(Component) &&
         alignof(Value) == alignof(Component);
}

static_assert(IsPlainArrayOf<Matrix44f, float, 16>());
static_assert(IsPlainArrayOf<Matrix33f, float, 9>());
static_assert(IsPlainArrayOf<Quaternionf, float, 4>());
static_assert(IsPlainArrayOf<Vector4f, float, 4>());
static_assert(IsPlainArrayOf<Vector3f, float, 3>());
static_assert(IsPlainArrayOf<Vector2f, float, 2>());
static_assert(IsPlainArrayOf<Vector4i, int32_t, 4>());
static_assert(IsPlainArrayOf<Vector3i, int32_t, 3>());

static_assert(offsetof(Vector4f, x) == 0 && offsetof(Vector4f, y) == 4 &&
              offsetof(Vector4f, z) == 8 && offsetof(Vector4f, w) == 12);
static_assert(offsetof(Quaternionf, x) == 0 && offsetof(Quaternionf, w) == 12);
static_assert(offsetof(Vector3f, z) == 8 && offsetof(Vector2f, y) == 4);
static_assert(offsetof(Vector3i, z) == 8 && offsetof(Vector4i, w) == 12);

static_assert(std::is_same_v<BaseMatrix<float, 4, 4, 0>, Matrix44f>);
static_assert(std::is_same_v<BaseMatrix<float, 3, 3, 0>, Matrix33f>);
static_assert(std::is_same_v<BaseMatrix<float, 1, 4, 0>, Vector4f>);
static_assert(std::is_same_v<BaseMatrix<float, 1, 3, 0>, Vector3f>);
static_assert(std::is_same_v<BaseMatrix<float, 1, 2, 0>, Vector2f>);
static_assert(std::is_same_v<BaseMatrix<int32_t, 1, 4, 0>, Vector4i>);
static_assert(std::is_same_v<BaseMatrix<int32_t, 1, 3, 0>, Vector3i>);

TEST(Layout, ComponentsReadAsFloatArrays) {
  const Vector4f colour(0.1f, 0.2f, 0.3f, 0.4f);
  float asArray[4];
  static_assert(sizeof(asArray) == sizeof(colour));
  std::memcpy(asArray, &colour, sizeof(colour));
  EXPECT_EQ(asArray[0], 0.1f);
  EXPECT_EQ(asArray[3], 0.4f);

  Matrix44f m;
  m.MakeTranslation(7, 8, 9);
  float elements[16];
  std::memcpy(elements, &m, sizeof(m));
  EXPECT_EQ(elements[3], 7.0f);
  EXPECT_EQ(elements[7], 8.0f);
  EXPECT_EQ(elements[11], 9.0f);
  EXPECT_EQ(elements[15], 1.0f);
}

}  // namespace
