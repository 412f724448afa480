// Script classes of the matrices and the quaternion.
#include "math_script_classes.h"

#include <luabind/luabind.hpp>

#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/quaternionf.h"
#include "orvix/math/vector3f.h"

namespace orvix::script::math_classes {

using namespace orvix::math;

// Returns matrices and the quaternion as one scope. Vector3f appears in a quaternion constructor
// but is registered by floatVectorClasses, so a script can use that constructor only in a state
// where both scopes are registered.
luabind::scope matrixClasses() {
  using luabind::class_;
  using luabind::constructor;
  // Matrix access takes a row and a column, each checked on its own against the size, so for
  // Matrix44f (3, 3) passes and (0, 4) throws instead of running on into the next row. The size
  // argument must therefore follow the class: 4 here, 3 for Matrix33f. The quaternion uses the
  // single-index helpers with 4 components. Its two value constructors are told apart by their
  // arguments: four numbers, or a Vector3f and a number.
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

}  // namespace orvix::script::math_classes
