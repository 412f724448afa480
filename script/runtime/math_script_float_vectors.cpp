// Script classes of the float vectors.
#include "math_script_classes.h"

#include <luabind/luabind.hpp>

#include "orvix/math/vector2f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"

namespace orvix::script::math_classes {

using namespace orvix::math;

// Joins the three classes with luabind's comma operator into one scope and returns it. No Lua
// state is touched here: the classes reach a state only when the caller puts the scope into a
// luabind module.
luabind::scope floatVectorClasses() {
  using luabind::class_;
  using luabind::constructor;
  // The number given to getComponent and setComponent must match the class's component count,
  // because it is the bound that checkIndex tests. With 4, indexes 0 to 3 pass, while 4 and -1
  // throw std::out_of_range before the vector is touched. Indexes start at 0, unlike Lua's own
  // arrays. Lua names are case-sensitive, so "set" writes one checked component and "Set" is the
  // vector's own method. A method bound by its bare address must not be overloaded, or def cannot
  // deduce which one is meant.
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

}  // namespace orvix::script::math_classes
