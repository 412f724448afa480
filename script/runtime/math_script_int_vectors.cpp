// Script classes of the integer vectors.
#include "math_script_classes.h"

#include <luabind/luabind.hpp>

#include <cstdint>

#include "orvix/math/vector3i.h"
#include "orvix/math/vector4i.h"

namespace orvix::script::math_classes {

using namespace orvix::math;

// Builds the scope for both classes without a Lua state, so the order of def calls matters only to
// what the finished scope describes. The caller decides when and where it is registered.
luabind::scope intVectorClasses() {
  using luabind::class_;
  using luabind::constructor;
  // Components are int32_t throughout, so E in getComponent and setComponent must be int32_t too.
  // The bound is 4 here and 3 for Vector3i: index 3 reaches w in the first class's range but
  // throws std::out_of_range for the second.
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

}  // namespace orvix::script::math_classes
