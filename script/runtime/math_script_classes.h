#pragma once
// The script classes of the math value types, registered by regMathTypes in
// three units (matrices and quaternions, float vectors, integer vectors) that
// compile side by side, and the range-checked element access they share.
#include <luabind/scope.hpp>

#include <stdexcept>

namespace orvix::script::math_classes {

luabind::scope matrixClasses();
luabind::scope floatVectorClasses();
luabind::scope intVectorClasses();

inline void checkIndex(int i, int count) {
  if (i < 0 || i >= count) throw std::out_of_range("math index out of range");
}

// Component access of a vector or quaternion with Count components.
template <class T, int Count, class E>
E getComponent(const T& value, int i) {
  checkIndex(i, Count);
  return value.get(i);
}
template <class T, int Count, class E>
void setComponent(T& value, int i, E v) {
  checkIndex(i, Count);
  value.set(i, v);
}

// Element access of a Size×Size matrix.
template <class M, int Size>
float getElement(const M& m, int row, int col) {
  checkIndex(row, Size);
  checkIndex(col, Size);
  return m.get(row, col);
}
template <class M, int Size>
void setElement(M& m, int row, int col, float v) {
  checkIndex(row, Size);
  checkIndex(col, Size);
  m.set(row, col, v);
}

}  // namespace orvix::script::math_classes
