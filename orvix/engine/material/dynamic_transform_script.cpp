// The script view of animated values and transforms, and of texture
// definitions (which carry an animated transform).
#include <boost/bind/placeholders.hpp>
#include <luabind/dependency_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/return_reference_to_policy.hpp>

#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/texture_def2.h"
#include "script/registration_once.h"

namespace orvix::engine {

using orvix::glrender::DynamicFloat;
using orvix::glrender::DynamicRotation;
using orvix::glrender::DynamicScale;
using orvix::glrender::DynamicTransform;
using orvix::glrender::DynamicTranslation;
using orvix::glrender::DynamicVector;

namespace {

// Gives the scale form of Append a function and a script name of its own, so a script picks the
// action by name and the binding needs no choice between argument types.
void appendScale(DynamicTransform& transform, const DynamicScale& action) {
  transform.Append(action);
}
// The same for translations. Actions are added one call at a time, so a script sets their sequence
// by the order of its calls.
void appendTranslation(DynamicTransform& transform, const DynamicTranslation& action) {
  transform.Append(action);
}
// The same for rotations. The action is taken by const reference, so this function leaves the
// script's object unchanged.
void appendRotation(DynamicTransform& transform, const DynamicRotation& action) {
  transform.Append(action);
}

// Channels count from 0, unlike Lua tables, and the last is kChannels - 1. An index outside gives
// null, which the script sees as nil. Otherwise the result points into the vector itself, so keys
// added through it change that channel.
DynamicFloat* dynamicValueAt(DynamicVector& vector, int index) {
  return index >= 0 && index < DynamicVector::kChannels ? &vector.GetDynamicValue(index) : nullptr;
}

// These free functions give the property bindings below a plain getter and setter with 32-bit
// integers. The setters hand the number on without a range check of their own.
int32_t interpType(const DynamicFloat& value) { return value.GetInterpType(); }
void setInterpType(DynamicFloat& value, int32_t type) { value.SetInterpType(type); }
int32_t repeatMode(const DynamicFloat& value) { return value.GetRepeatMode(); }
void setRepeatMode(DynamicFloat& value, int32_t mode) { value.SetRepeatMode(mode); }
// Time comes first, then the value. The same object is returned so that a script can chain calls,
// as in v:InsertKey(0, 1.0):InsertKey(500, 2.0).
DynamicFloat& insertKey(DynamicFloat& value, int32_t time, float key) {
  value.InsertKey(time, key);
  return value;
}
float valueAt(DynamicFloat& value, int32_t time) { return value.GetValue(time); }
int keyCount(const DynamicFloat& value) { return value.GetKeyCount(); }

// "_nCurTime" reads and writes the texture type.
int32_t curTime(const TextureDef2& def) { return def._nType; }
// Both script names share one field: after def._nCurTime = 3, def._nType reads 3 as well.
void setCurTime(TextureDef2& def, int32_t value) { def._nType = value; }

}  // namespace

// Binds the classes to one Lua state. The names in quotes are what scripts use, so changing one
// breaks the scripts that call it, while the C++ functions behind them can be renamed freely.
void registerDynamicTransformInterface(lua_State* L) {
  // When the guard, given this state and this name, returns false, the function leaves without
  // binding anything.
  if (!orvix::script::beginScriptRegistration(L, "registerDynamicTransformInterface")) return;
  using boost::placeholders::_1;
  using luabind::class_;
  using luabind::constructor;
  using luabind::dependency;
  using luabind::result;
  // Without a module name the classes become globals of the state. The dependency policy on
  // GetDynamicValue keeps the vector alive while a script holds one of its channels, since that
  // pointer leads into the vector. The policy on InsertKey hands back the calling object instead
  // of a new wrapper. DynamicFloat appears to scripts as DynamicValue. DynamicTransform and
  // TextureDef2 get no constructor here, so scripts cannot create them through these classes; a
  // transform is reached through _AutoTransform of a texture definition they were given.
  luabind::module(
      L)[class_<DynamicTransform>("DynamicTransform")
             .def("AppendScale", &appendScale)
             .def("AppendTranslation", &appendTranslation)
             .def("AppendRotation", &appendRotation),
         // The base before the classes derived from it.
         class_<DynamicVector>("DynamicVector")
             .def(constructor<>())
             .def("GetDynamicValue", &dynamicValueAt, dependency(result, _1)),
         class_<DynamicRotation, DynamicVector>("DynamicRotation").def(constructor<>()),
         class_<DynamicScale, DynamicVector>("DynamicScale").def(constructor<>()),
         class_<DynamicTranslation, DynamicVector>("DynamicTranslation").def(constructor<>()),
         class_<DynamicFloat>("DynamicValue")
             .def(constructor<>())
             .property("_nInterpType", &interpType, &setInterpType)
             .property("_nRepeatMode", &repeatMode, &setRepeatMode)
             .def("InsertKey", &insertKey, luabind::return_reference_to(_1))
             .def("ClearKey", &DynamicFloat::ClearKey)
             .def("GetKeyCount", &keyCount)
             .def("GetValue", &valueAt),
         class_<TextureDef2>("TextureDef2")
             .def("addFile", &TextureDef2::addFile)
             .def("addAnimFiles", &TextureDef2::addAnimFiles)
             .def("copyFrom", &TextureDef2::copyFrom)
             .def("copyFromTexmap", &TextureDef2::copyFromTexmap)
             .def("setTransform", &TextureDef2::setTransform)
             .def("ifEnableTransform", &TextureDef2::ifEnableTransform)
             .def_readwrite("_nGetTextureMode", &TextureDef2::_nGetTextureMode)
             .def_readwrite("_nType", &TextureDef2::_nType)
             .def_readwrite("_nDesireFormat", &TextureDef2::_nDesireFormat)
             .def_readwrite("_bAnimate", &TextureDef2::_bAnimate)
             .def_readwrite("_nAniInterval", &TextureDef2::_nAniInterval)
             .property("_nCurTime", &curTime, &setCurTime)
             .def_readwrite("_nAddressMode", &TextureDef2::_nAddressMode)
             .def_readwrite("_nFilterMin", &TextureDef2::_nFilterMin)
             .def_readwrite("_nFilterMag", &TextureDef2::_nFilterMag)
             .def_readwrite("_nFilterMip", &TextureDef2::_nFilterMip)
             .def_readwrite("_bMipmap", &TextureDef2::_bMipmap)
             .def_readwrite("_bCompressed", &TextureDef2::_bCompressed)
             .def_readwrite("_bNormalMap", &TextureDef2::_bNormalMap)
             .def_readwrite("_bBumpMapping_HeightMap", &TextureDef2::_bBumpMapping_HeightMap)
             .def_readwrite("_bAnisotropic", &TextureDef2::_bAnisotropic)
             .def_readwrite("_bEnableProjective", &TextureDef2::_bEnableProjective)
             .def_readwrite("_bEnableCubemapMatrixTracking",
                            &TextureDef2::_bEnableCubemapMatrixTracking)
             .def_readwrite("_nTransformFlag", &TextureDef2::_nTransformFlag)
             .def_readwrite("_nTexTransSource", &TextureDef2::_nTexTransSource)
             .def_readwrite("_matTexTransManual", &TextureDef2::_matTexTransManual)
             .def_readwrite("_AutoTransform", &TextureDef2::_AutoTransform)
             .def_readwrite("_nTextureCoordIndex", &TextureDef2::_nTextureCoordIndex)
             .def_readwrite("_v4CoordPlaneS", &TextureDef2::_v4CoordPlaneS)
             .def_readwrite("_v4CoordPlaneT", &TextureDef2::_v4CoordPlaneT)
             .def_readwrite("_v4CoordPlaneR", &TextureDef2::_v4CoordPlaneR)
             .def_readwrite("_v4CoordPlaneQ", &TextureDef2::_v4CoordPlaneQ)];
}

}  // namespace orvix::engine
