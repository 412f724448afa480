#pragma once
// Type codes of attribute values and the plain element types they hold.
// Vectors and matrices are bare float arrays in a fixed memory order, so the
// math types of higher layers can be copied in and out of them.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::kernel {

enum AttribType : uint32_t {
  ATTRIB_NONE = 0,
  ATTRIB_UNUSED = 1,
  ATTRIB_INT = 2,
  ATTRIB_FLOAT = 3,
  ATTRIB_STRING = 4,
  ATTRIB_WSTRING = 5,
  ATTRIB_VEC2 = 6,
  ATTRIB_VEC3 = 7,
  ATTRIB_VEC4 = 8,
  ATTRIB_MAT22 = 9,
  ATTRIB_MAT33 = 10,
  ATTRIB_MAT44 = 11,
  ATTRIB_OBJECT = 12,
  // Arrays: the scalar code plus this offset.
  ATTRIB_ARRAY_OFFSET = 11,
  ATTRIB_INT_ARRAY = 13,
  ATTRIB_FLOAT_ARRAY = 14,
  ATTRIB_STRING_ARRAY = 15,
  ATTRIB_WSTRING_ARRAY = 16,
  ATTRIB_VEC2_ARRAY = 17,
  ATTRIB_VEC3_ARRAY = 18,
  ATTRIB_VEC4_ARRAY = 19,
  ATTRIB_MAT22_ARRAY = 20,
  ATTRIB_MAT33_ARRAY = 21,
  ATTRIB_MAT44_ARRAY = 22,
  ATTRIB_OBJECT_ARRAY = 23,
  ATTRIB_TYPE_COUNT = 24,
};

constexpr bool IsAttribScalar(uint32_t code) { return code >= ATTRIB_INT && code <= ATTRIB_OBJECT; }
constexpr bool IsAttribArray(uint32_t code) {
  return code >= ATTRIB_INT_ARRAY && code <= ATTRIB_OBJECT_ARRAY;
}
// The scalar code of an array code; scalar codes map to themselves.
constexpr uint32_t AttribScalarCode(uint32_t code) {
  return IsAttribArray(code) ? code - ATTRIB_ARRAY_OFFSET : code;
}

// A vector of N floats. A default vector is (1, 0, ...): the first
// component is 1, the others 0.
template <int N>
struct AttribVec {
  float v[N] = {1.0f};
  friend bool operator==(const AttribVec& a, const AttribVec& b) {
    for (int i = 0; i < N; ++i)
      if (!(a.v[i] == b.v[i])) return false;  // exact; NaN equals nothing
    return true;
  }
};

// An N x N matrix, N*N floats in memory order; the default is the identity.
template <int N>
struct AttribMat {
  float m[N * N];
  AttribMat() {
    for (int i = 0; i < N * N; ++i) m[i] = (i % (N + 1) == 0) ? 1.0f : 0.0f;
  }
  friend bool operator==(const AttribMat& a, const AttribMat& b) {
    for (int i = 0; i < N * N; ++i)
      if (!(a.m[i] == b.m[i])) return false;
    return true;
  }
};

using AttribVec2 = AttribVec<2>;
using AttribVec3 = AttribVec<3>;
using AttribVec4 = AttribVec<4>;
using AttribMat22 = AttribMat<2>;
using AttribMat33 = AttribMat<3>;
using AttribMat44 = AttribMat<4>;

// The type name that accessors of a code publish ("int", "float", ...);
// the empty text for codes outside 2 to 23.
const char* AttribTypeName(uint32_t code);

}  // namespace orvix::kernel
