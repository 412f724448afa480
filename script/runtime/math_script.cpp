// Script classes of the math value types. Every script object holds its own
// copy of the value; methods change that copy in place.
#include "script/math_script.h"

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <stdexcept>

#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/quaternionf.h"
#include "orvix/math/vector2f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector3i.h"
#include "orvix/math/vector4f.h"
#include "orvix/math/vector4i.h"
#include "script/registration_once.h"

namespace orvix::script {
namespace {

using namespace orvix::math;

void checkIndex(int i, int count) {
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

luabind::scope matrixClasses() {
  using luabind::class_;
  using luabind::constructor;
  return class_<Matrix44f>("Matrix44f")
             .def(constructor<>())
             .def(constructor<const Matrix44f&>())
             .def("get", &getElement<Matrix44f, 4>)
             .def("set", &setElement<Matrix44f, 4>)
             .def("Zero", &Matrix44f::Zero)
             .def("Assign", &Matrix44f::Assign)
             .def("MakeRotation", &Matrix44f::MakeRotation)
             .def("MakeTranslation", &Matrix44f::MakeTranslation)
             .def("MakeLookAt", &Matrix44f::MakeLookAt)
             .def("MakeScale", &Matrix44f::MakeScale)
             .def("PostMultiply", &Matrix44f::PostMultiply)
             .def("PreMultiply", &Matrix44f::PreMultiply),
         class_<Matrix33f>("Matrix33f")
             .def(constructor<>())
             .def(constructor<const Matrix33f&>())
             .def("get", &getElement<Matrix33f, 3>)
             .def("set", &setElement<Matrix33f, 3>)
             .def("Zero", &Matrix33f::Zero)
             .def("Assign", &Matrix33f::Assign)
             .def("MakeRotation", &Matrix33f::MakeRotation)
             .def("MakeScale", &Matrix33f::MakeScale),
         class_<Quaternionf>("Quaternionf")
             .def(constructor<>())
             .def(constructor<float, float, float, float>())
             .def(constructor<const Quaternionf&>())
             .def(constructor<const Vector3f&, float>())
             .def("get", &getComponent<Quaternionf, 4, float>)
             .def("set", &setComponent<Quaternionf, 4, float>)
             .def("Set", &Quaternionf::Set)
             .def("SetAxisAngle", &Quaternionf::SetAxisAngle)
             .def("Assign", &Quaternionf::Assign)
             .def("PostMultiply", &Quaternionf::PostMultiply)
             .def("PreMultiply", &Quaternionf::PreMultiply)
             .def_readwrite("x", &Quaternionf::x)
             .def_readwrite("y", &Quaternionf::y)
             .def_readwrite("z", &Quaternionf::z)
             .def_readwrite("w", &Quaternionf::w);
}

luabind::scope floatVectorClasses() {
  using luabind::class_;
  using luabind::constructor;
  return class_<Vector4f>("Vector4f")
             .def(constructor<>())
             .def(constructor<float, float, float, float>())
             .def(constructor<const Vector4f&>())
             .def("get", &getComponent<Vector4f, 4, float>)
             .def("set", &setComponent<Vector4f, 4, float>)
             .def("Set", &Vector4f::Set)
             .def("Mul", &Vector4f::Mul)
             .def("Add", &Vector4f::Add)
             .def("Zero", &Vector4f::Zero)
             .def("Assign", &Vector4f::Assign)
             .def_readwrite("x", &Vector4f::x)
             .def_readwrite("y", &Vector4f::y)
             .def_readwrite("z", &Vector4f::z)
             .def_readwrite("w", &Vector4f::w),
         class_<Vector3f>("Vector3f")
             .def(constructor<>())
             .def(constructor<float, float, float>())
             .def(constructor<const Vector3f&>())
             .def("get", &getComponent<Vector3f, 3, float>)
             .def("set", &setComponent<Vector3f, 3, float>)
             .def("Set", &Vector3f::Set)
             .def("Dot", &Vector3f::Dot)
             .def("Rotate", &Vector3f::Rotate)
             .def("Mul", &Vector3f::Mul)
             .def("Add", &Vector3f::Add)
             .def("Cross", &Vector3f::Cross)
             .def("Zero", &Vector3f::Zero)
             .def("Assign", &Vector3f::Assign)
             .def("Normalize", &Vector3f::Normalize)
             .def("LengthSquared", &Vector3f::LengthSquared)
             .def_readwrite("x", &Vector3f::x)
             .def_readwrite("y", &Vector3f::y)
             .def_readwrite("z", &Vector3f::z),
         class_<Vector2f>("Vector2f")
             .def(constructor<>())
             .def(constructor<float, float>())
             .def(constructor<const Vector2f&>())
             .def("get", &getComponent<Vector2f, 2, float>)
             .def("set", &setComponent<Vector2f, 2, float>)
             .def("Set", &Vector2f::Set)
             .def("Zero", &Vector2f::Zero)
             .def("Assign", &Vector2f::Assign)
             .def("Normalize", &Vector2f::Normalize)
             .def("LengthSquared", &Vector2f::LengthSquared)
             .def_readwrite("x", &Vector2f::x)
             .def_readwrite("y", &Vector2f::y);
}

luabind::scope intVectorClasses() {
  using luabind::class_;
  using luabind::constructor;
  return class_<Vector4i>("Vector4i")
             .def(constructor<>())
             .def(constructor<int32_t, int32_t, int32_t, int32_t>())
             .def(constructor<const Vector4i&>())
             .def("get", &getComponent<Vector4i, 4, int32_t>)
             .def("set", &setComponent<Vector4i, 4, int32_t>)
             .def("Set", &Vector4i::Set)
             .def("Zero", &Vector4i::Zero)
             .def("Assign", &Vector4i::Assign)
             .def_readwrite("x", &Vector4i::x)
             .def_readwrite("y", &Vector4i::y)
             .def_readwrite("z", &Vector4i::z)
             .def_readwrite("w", &Vector4i::w),
         class_<Vector3i>("Vector3i")
             .def(constructor<>())
             .def(constructor<int32_t, int32_t, int32_t>())
             .def(constructor<const Vector3i&>())
             .def("get", &getComponent<Vector3i, 3, int32_t>)
             .def("set", &setComponent<Vector3i, 3, int32_t>)
             .def("Set", &Vector3i::Set)
             .def("Zero", &Vector3i::Zero)
             .def("Assign", &Vector3i::Assign)
             .def_readwrite("x", &Vector3i::x)
             .def_readwrite("y", &Vector3i::y)
             .def_readwrite("z", &Vector3i::z);
}

}  // namespace

void regMathTypes(lua_State* L) {
  if (!beginScriptRegistration(L, "math types")) return;
  luabind::module(L)[matrixClasses(), floatVectorClasses(), intVectorClasses()];
}

}  // namespace orvix::script
