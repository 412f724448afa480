// Engine objects as scripts see them.
#include "script/object_script.h"

#include <luabind/luabind.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"
#include "script/registration_once.h"

namespace orvix::script {
namespace {

using kernel::AttribValue;
using kernel::AutorefObject;
using kernel::q5Object;
using math::Matrix44f;
using math::Vector3f;
using math::Vector4f;

AutorefObject createObject(const std::string& className, const std::string& objectName) {
  return q5Kernel_CreateObject(className.c_str(), objectName.c_str(), nullptr);
}

// The plain pointer carries no reference of its own, so a script has to keep the AutorefObject for
// as long as it relies on that reference to hold the object.
q5Object* getPointer(const AutorefObject& ref) { return ref.get(); }
// Takes a reference on a new object and releases the old one; the object
// already held changes nothing.
void setPointer(AutorefObject& ref, q5Object* object) { ref = object; }
void setEmpty(AutorefObject& ref) { ref.reset(); }

// The address as a number: an identity for comparisons and logs. The whole
// address is kept, so two objects never share a number.
uint64_t objectAddress(const q5Object& object) { return reinterpret_cast<uintptr_t>(&object); }
const char* objectClass(const q5Object& object) { return object.GetClassName(); }
const char* objectName(const q5Object& object) { return object.GetObjectName(); }
int32_t objectReferences(q5Object& object) { return object.getRefCount(); }

// The last step of the typed setters. The type stored in the AttribValue follows from T, so a
// caller converts to the kernel's own type first, as setAttrVec3 does with AttribVec3.
template <class T>
void setAttrib(q5Object& object, const std::string& name, const T& value) {
  q5Kernel_SetObjectAttrib(&object, name.c_str(), AttribValue(value));
}

void setAttrInt(q5Object& object, const std::string& name, int32_t value) {
  setAttrib(object, name, value);
}
// The number setters refuse what the text path refuses: no NaN or infinity
// reaches an attribute from a script.
void setAttrFloat(q5Object& object, const std::string& name, float value) {
  // RefuseNonFinite returns true for a refused value. Returning before setAttrib leaves the
  // attribute as it was.
  if (kernel::RefuseNonFinite("SetAttrFloat", {value})) return;
  setAttrib(object, name, value);
}
// The text is read by the attribute's declared type, not stored as a string in every case: "12"
// sets an integer attribute to 12, and "1,2,3" sets a vector of three.
void setAttrStr(q5Object& object, const std::string& name, const std::string& text) {
  luaSetAttribute(&object, name.c_str(), text.c_str());
}
void setAttrVec3(q5Object& object, const std::string& name, const Vector3f& v) {
  if (kernel::RefuseNonFinite("SetAttrVec3", {v.x, v.y, v.z})) return;
  kernel::AttribVec3 value;
  value.v[0] = v.x;
  value.v[1] = v.y;
  value.v[2] = v.z;
  setAttrib(object, name, value);
}
void setAttrVec4(q5Object& object, const std::string& name, const Vector4f& v) {
  if (kernel::RefuseNonFinite("SetAttrVec4", {v.x, v.y, v.z, v.w})) return;
  kernel::AttribVec4 value;
  value.v[0] = v.x;
  value.v[1] = v.y;
  value.v[2] = v.z;
  value.v[3] = v.w;
  setAttrib(object, name, value);
}
void setAttrMat44(q5Object& object, const std::string& name, const Matrix44f& m) {
  kernel::AttribMat44 value;
  // Copies the 16 elements in the order data() holds them, with no transpose. getAttrMat44 hands
  // the stored array to the matrix constructor.
  for (int i = 0; i < 16; ++i) value.m[i] = m.data()[i];
  setAttrib(object, name, value);
}

AttribValue readAttrib(q5Object& object, const std::string& name) {
  AttribValue value;
  if (!q5Kernel_GetObjectAttrib(&object, name.c_str(), value)) value = AttribValue();
  return value;
}

luabind::object getAttrStr(lua_State* L, q5Object& object, const std::string& name) {
  AttribValue value = readAttrib(object, name);
  const std::string* text = value.get<std::string>();
  // The text pointer leads into the local value, so the string must be pushed to Lua before this
  // function returns. Without a string the result is an unset object rather than "", which keeps a
  // missing attribute apart from an empty text.
  return text ? luabind::object(L, *text) : luabind::object();
}
// Serves integer and float attributes alike, as a double holds each int32_t and float value
// exactly. An integer 7 gives 7.0. A missing attribute or one of another type gives 0.0, the same
// as a stored zero.
double getAttr(q5Object& object, const std::string& name) {
  AttribValue value = readAttrib(object, name);
  if (const int32_t* i = value.get<int32_t>()) return *i;
  if (const float* f = value.get<float>()) return *f;
  return 0.0;
}
// A missing attribute or one of another type gives (1, 0, 0).
Vector3f getAttrVec3(q5Object& object, const std::string& name) {
  AttribValue value = readAttrib(object, name);
  const kernel::AttribVec3* v = value.get<kernel::AttribVec3>();
  return v ? Vector3f(v->v[0], v->v[1], v->v[2]) : Vector3f(1.0f, 0.0f, 0.0f);
}
// A missing attribute or one of another type gives (1, 0, 0, 0).
Vector4f getAttrVec4(q5Object& object, const std::string& name) {
  AttribValue value = readAttrib(object, name);
  const kernel::AttribVec4* v = value.get<kernel::AttribVec4>();
  return v ? Vector4f(v->v[0], v->v[1], v->v[2], v->v[3]) : Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
}
// A missing attribute or one of another type gives a default-constructed matrix.
Matrix44f getAttrMat44(q5Object& object, const std::string& name) {
  AttribValue value = readAttrib(object, name);
  const kernel::AttribMat44* m = value.get<kernel::AttribMat44>();
  return m ? Matrix44f(m->m) : Matrix44f();
}

}  // namespace

// Converts the text by the type that the object's class declares for the attribute, then stores
// it. It returns false for a null argument, a type it does not convert or a refused value, and
// otherwise what the kernel's setter returns.
bool luaSetAttribute(q5Object* object, const char* attribName, const char* text) {
  if (!object || !attribName || !text) return false;
  const uint32_t code = q5Kernel_GetAttribType(object->GetClassName(), attribName);
  AttribValue value;
  switch (code) {
    // atoi reads the leading number and ignores the rest: "12px" gives 12, and a text with no
    // number gives 0.
    case kernel::ATTRIB_INT: value = AttribValue(static_cast<int32_t>(std::atoi(text))); break;
    case kernel::ATTRIB_FLOAT: {
      // atof accepts "nan" and "inf" as numbers, so the result has to be checked before it becomes
      // a value.
      const double number = std::atof(text);
      if (kernel::RefuseNonFinite("luaSetAttribute", {number})) return false;
      value = AttribValue(static_cast<float>(number));
      break;
    }
    case kernel::ATTRIB_STRING: value = AttribValue(text); break;
    case kernel::ATTRIB_WSTRING: {
      std::u16string wide;
      // A text that does not decode leaves the attribute unchanged.
      if (!kernel::DecodeWideAttribText(text, wide)) return false;
      value = AttribValue(wide);
      break;
    }
    case kernel::ATTRIB_VEC3: {
      kernel::AttribVec3 v;
      // The commas in the format are literal, while %f skips blanks before a number: "1,2,3" and
      // "1, 2, 3" both fill all three components.
      std::sscanf(text, "%f,%f,%f", &v.v[0], &v.v[1], &v.v[2]);
      if (kernel::RefuseNonFinite("luaSetAttribute", {v.v[0], v.v[1], v.v[2]})) return false;
      value = AttribValue(v);
      break;
    }
    case kernel::ATTRIB_VEC4: {
      kernel::AttribVec4 v;
      // The same form with four numbers, such as "0,0,1,0.5".
      std::sscanf(text, "%f,%f,%f,%f", &v.v[0], &v.v[1], &v.v[2], &v.v[3]);
      if (kernel::RefuseNonFinite("luaSetAttribute", {v.v[0], v.v[1], v.v[2], v.v[3]}))
        return false;
      value = AttribValue(v);
      break;
    }
    // Declared types with no conversion from text. They are logged, whereas a code outside this
    // list falls to the default and fails silently.
    case kernel::ATTRIB_MAT33:
    case kernel::ATTRIB_MAT44:
    case kernel::ATTRIB_OBJECT:
    case kernel::ATTRIB_INT_ARRAY:
    case kernel::ATTRIB_FLOAT_ARRAY:
    case kernel::ATTRIB_STRING_ARRAY:
    case kernel::ATTRIB_VEC3_ARRAY:
    case kernel::ATTRIB_VEC4_ARRAY:
    case kernel::ATTRIB_MAT33_ARRAY:
    case kernel::ATTRIB_MAT44_ARRAY:
    case kernel::ATTRIB_OBJECT_ARRAY:
      kernel::LogError("[luaSetAttribute] not support yet.\r\n");
      return false;
    default: return false;
  }
  // Reached only after a case has filled the value; the other paths have returned false.
  return q5Kernel_SetObjectAttrib(object, attribName, value);
}

void regObjectScript(lua_State* L) {
  // Registered by the kernel's bindings and again by programs that want
  // objects alone: a second "CreateObject" would make every call ambiguous.
  if (!beginScriptRegistration(L, "objects")) return;
  using luabind::class_;
  using luabind::constructor;
  // With no module name, everything lands in the global table. The class names and property names
  // are what scripts rely on, so "ovOjbect" must keep its spelling. On an AutorefObject "pointer"
  // gives the object itself, while "ptr" on the object gives its address as a number.
  luabind::module(L)[luabind::def("CreateObject", &createObject),
                     class_<AutorefObject>("AutorefObject")
                         .def(constructor<>())
                         .property("pointer", &getPointer, &setPointer)
                         .def("SetEmpty", &setEmpty),
                     class_<q5Object>("ovOjbect")
                         .property("ptr", &objectAddress)
                         .property("class", &objectClass)
                         .property("name", &objectName)
                         .property("reference", &objectReferences)
                         .def("SetAttrInt", &setAttrInt)
                         .def("SetAttrFloat", &setAttrFloat)
                         .def("SetAttrStr", &setAttrStr)
                         .def("GetAttrStr", &getAttrStr)
                         .def("GetAttr", &getAttr)
                         .def("SetAttrVec3", &setAttrVec3)
                         .def("GetAttrVec3", &getAttrVec3)
                         .def("SetAttrVec4", &setAttrVec4)
                         .def("GetAttrVec4", &getAttrVec4)
                         .def("SetAttrMat44", &setAttrMat44)
                         .def("GetAttrMat44", &getAttrMat44)];
}

}  // namespace orvix::script
