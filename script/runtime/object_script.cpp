// Engine objects as scripts see them.
#include "script/object_script.h"

#include <luabind/luabind.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "object_script_class.h"

namespace orvix::script {
namespace {

using kernel::AttribValue;
using kernel::AutorefObject;
using kernel::q5Object;

AutorefObject createObject(const std::string& className, const std::string& objectName) {
  return q5Kernel_CreateObject(className.c_str(), objectName.c_str(), nullptr);
}

q5Object* getPointer(const AutorefObject& ref) { return ref.get(); }
// Takes a reference on a new object and releases the old one; the object
// already held changes nothing.
void setPointer(AutorefObject& ref, q5Object* object) { ref = object; }
void setEmpty(AutorefObject& ref) { ref.reset(); }

}  // namespace

bool luaSetAttribute(q5Object* object, const char* attribName, const char* text) {
  if (!object || !attribName || !text) return false;
  const uint32_t code = q5Kernel_GetAttribType(object->GetClassName(), attribName);
  AttribValue value;
  switch (code) {
    case kernel::ATTRIB_INT: value = AttribValue(static_cast<int32_t>(std::atoi(text))); break;
    case kernel::ATTRIB_FLOAT: value = AttribValue(static_cast<float>(std::atof(text))); break;
    case kernel::ATTRIB_STRING: value = AttribValue(text); break;
    case kernel::ATTRIB_WSTRING: {
      std::u16string wide;
      if (!kernel::DecodeWideAttribText(text, wide)) return false;
      value = AttribValue(wide);
      break;
    }
    case kernel::ATTRIB_VEC3: {
      kernel::AttribVec3 v;
      std::sscanf(text, "%f,%f,%f", &v.v[0], &v.v[1], &v.v[2]);
      value = AttribValue(v);
      break;
    }
    case kernel::ATTRIB_VEC4: {
      kernel::AttribVec4 v;
      std::sscanf(text, "%f,%f,%f,%f", &v.v[0], &v.v[1], &v.v[2], &v.v[3]);
      value = AttribValue(v);
      break;
    }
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
    default:
      return false;
  }
  return q5Kernel_SetObjectAttrib(object, attribName, value);
}

void regObjectScript(lua_State* L) {
  using luabind::class_;
  using luabind::constructor;
  luabind::module(L)[
      luabind::def("CreateObject", &createObject),
      class_<AutorefObject>("AutorefObject")
          .def(constructor<>())
          .property("pointer", &getPointer, &setPointer)
          .def("SetEmpty", &setEmpty),
      objectScriptClass()];
}

}  // namespace orvix::script
