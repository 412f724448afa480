// The script view of Skin2 materials: the classes with their live and
// copying members, and the integer constants. Passes and techniques cross
// as shared handles and the parts inside a pass as references that keep the
// pass's script value alive, so no script value outlives what it names.
#include <lua.h>

#include <boost/bind/placeholders.hpp>
#include <luabind/dependency_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"
#include "skin2_constants.h"
#include "skin2_holder.h"

namespace orvix::engine {

using orvix::glrender::Material;
using orvix::kernel::AttribValue;
using orvix::math::Matrix33f;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::math::Vector4f;
using TechniqueHandle = std::shared_ptr<Technique2>;
using PassHandle = std::shared_ptr<Pass2>;

namespace {

// Declares to luabind the classes through which Lua builds and edits Skin2 materials, then sets
// the integer constants as Lua globals. The free functions adapt engine methods to script calls:
// they turn away negative indices, exchange raw technique pointers for shared handles, and pack
// numbers, vectors and matrices into the AttribValue a Skin2 stores, while getVar unpacks them
// again. registerSkin2Interface does this once for each Lua state. The extra registration kept
// here takes part only if it was set before that call.
ScriptRegistration g_gpuProgramRegistration = nullptr;

// The material's colours are four floats each, laid out as a Vector4f.
template <size_t Offset>
Vector4f& materialColor(Material& material) {
  // This checks the size only; the cast below also relies on Vector4f holding its components in
  // the same order as the float array.
  static_assert(sizeof(Vector4f) == 4 * sizeof(float));
  // Offset is the number of a colour, not a distance in bytes or floats. A value other than 0, 1
  // or 2 selects the emission colour.
  float* block = Offset == 0   ? material.diffuse
                 : Offset == 1 ? material.specular
                 : Offset == 2 ? material.ambient
                               : material.emission;
  // The reference points into the material, so a script that changes one component of the returned
  // colour changes the material itself.
  return *reinterpret_cast<Vector4f*>(block);
}
template <size_t Offset>
void setMaterialColor(Material& material, const Vector4f& color) {
  materialColor<Offset>(material) = color;
}

PassHandle addPass(Technique2& technique) {
  technique.addPass();
  // The handle is fetched straight after the append, while the new pass is still the last one.
  return technique.lastPassHandle();
}
PassHandle getPass(const Technique2& technique, int index) {
  // The sign is tested before the cast, because -1 would turn into 4294967295. Negative indices
  // give a null handle.
  return index < 0 ? nullptr : technique.passHandle(static_cast<uint32_t>(index));
}
TextureStage* getStage(Pass2& pass, int index) {
  return index < 0 ? nullptr : pass.getStage(static_cast<uint32_t>(index));
}
TextureDef2* getTextureDef(Pass2& pass, int index) {
  return index < 0 ? nullptr : pass.getTextureDef(static_cast<uint32_t>(index));
}
const char* techniqueName(const Technique2& technique) { return technique.getName(); }

TechniqueHandle addNewTech(Skin2& skin, const char* name) {
  // The raw pointer is exchanged for the shared handle, so the script value shares ownership of
  // the technique.
  return skin.techHandle(skin.addNewTech(name));
}
// The name is taken as a plain Lua value so that nil is accepted as well as a string; nil asks the
// skin with a null name. Other types give a null handle, and that includes numbers, since they are
// not converted: getTech(1) finds nothing.
TechniqueHandle getTech(Skin2& skin, luabind::object name) {
  const bool named = luabind::type(name) == LUA_TSTRING;
  if (!named && luabind::type(name) != LUA_TNIL) return nullptr;
  return skin.techHandle(skin.getTech(named ? luabind::object_cast<const char*>(name) : nullptr));
}

// Copies exactly N floats from v. The pointer carries no length, so the caller's array must hold
// at least N of them: addVar2 with 1 and 2 passes a two-float array and N = 2.
template <size_t N>
AttribValue vectorValue(const float* v) {
  orvix::kernel::AttribVec<N> vec;
  for (size_t i = 0; i < N; ++i) vec.v[i] = v[i];
  return AttribValue(vec);
}
// Numbers from scripts are stored as floats even when they are whole: after addVar with 3, getVar
// takes its float case, not the integer one.
void addVar(Skin2& skin, const char* name, float x) { skin.setVar(name, AttribValue(x)); }
void addVar2(Skin2& skin, const char* name, float x, float y) {
  const float v[2] = {x, y};
  skin.setVar(name, vectorValue<2>(v));
}
void addVar3(Skin2& skin, const char* name, float x, float y, float z) {
  const float v[3] = {x, y, z};
  skin.setVar(name, vectorValue<3>(v));
}
void addVar4(Skin2& skin, const char* name, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  skin.setVar(name, vectorValue<4>(v));
}
void addVarVec3(Skin2& skin, const char* name, const Vector3f& v) {
  // Going through addVar3 stores the same kind of value as passing the three numbers separately.
  addVar3(skin, name, v.x, v.y, v.z);
}
void addVarVec4(Skin2& skin, const char* name, const Vector4f& v) {
  addVar4(skin, name, v.x, v.y, v.z, v.w);
}
// Scripts know no 2x2 matrix class, so no script value matches this one;
// it stands in the table for engine code that shares the bindings.
void addVarMat2(Skin2& skin, const char* name, const orvix::kernel::AttribMat22& m) {
  skin.setVar(name, AttribValue(m));
}
void addVarMat3(Skin2& skin, const char* name, const Matrix33f& m) {
  orvix::kernel::AttribMat33 value;
  // The elements keep the order of data(). getVar copies them back in that same order, so a matrix
  // survives the round trip unchanged.
  for (int i = 0; i < 9; ++i) value.m[i] = m.data()[i];
  skin.setVar(name, AttribValue(value));
}
void addVarMat4(Skin2& skin, const char* name, const Matrix44f& m) {
  orvix::kernel::AttribMat44 value;
  for (int i = 0; i < 16; ++i) value.m[i] = m.data()[i];
  skin.setVar(name, AttribValue(value));
}

// "getVar": the stored value as a script value; nil for an unknown name.
luabind::object getVar(Skin2& skin, const char* name, lua_State* L) {
  // The pointer leads to the value stored in the skin. The cases below build new script values
  // from it, so a vector or matrix a script has fetched does not follow later changes of the
  // variable.
  const AttribValue* value = skin.findVar(name);
  if (value == nullptr) return luabind::object();
  using namespace orvix::kernel;
  // The type asked of get must match the case label, because its result is dereferenced without a
  // null test.
  switch (value->type()) {
    case ATTRIB_INT: return luabind::object(L, *value->get<int32_t>());
    case ATTRIB_FLOAT: return luabind::object(L, *value->get<float>());
    case ATTRIB_STRING: return luabind::object(L, *value->get<std::string>());
    case ATTRIB_VEC2: {
      const float* v = value->get<AttribVec2>()->v;
      // Two components come back as a Vector3f with z = 0, so (1, 2) reads as (1, 2, 0). Handing
      // that to addVarVec3 stores three components, not two.
      return luabind::object(L, Vector3f(v[0], v[1], 0.0f));
    }
    case ATTRIB_VEC3: {
      const float* v = value->get<AttribVec3>()->v;
      return luabind::object(L, Vector3f(v[0], v[1], v[2]));
    }
    case ATTRIB_VEC4: {
      const float* v = value->get<AttribVec4>()->v;
      return luabind::object(L, Vector4f(v[0], v[1], v[2], v[3]));
    }
    case ATTRIB_MAT22: {
      const float* m = value->get<AttribMat22>()->m;
      // The four elements fill x, y, z and w in storage order. Handing the result to addVarVec4
      // stores a four-component vector, no longer a matrix.
      return luabind::object(L, Vector4f(m[0], m[1], m[2], m[3]));
    }
    case ATTRIB_MAT33: {
      Matrix33f matrix;
      for (int i = 0; i < 9; ++i) matrix.data()[i] = value->get<AttribMat33>()->m[i];
      return luabind::object(L, matrix);
    }
    case ATTRIB_MAT44: {
      Matrix44f matrix;
      for (int i = 0; i < 16; ++i) matrix.data()[i] = value->get<AttribMat44>()->m[i];
      return luabind::object(L, matrix);
    }
    default:
      // An unsupported type also answers nil, so only the log line tells it from an unknown name.
      orvix::kernel::LogError("[luaGetSkin2Var]not support type of var(%s)\r\n", name ? name : "");
      return luabind::object();
  }
}

// Builds the description of the classes and registers nothing by itself; the classes reach Lua
// when the caller puts the returned scope into a module.
luabind::scope materialClasses() {
  using boost::placeholders::_1;
  using luabind::class_;
  using luabind::dependency;
  using luabind::result;
  // dependency(result, _1) ties the returned object to its owner, the first argument. Colours,
  // stages and texture definitions need it because they cross as plain references or pointers: a
  // script may keep the stage from getStage and drop the pass. Passes and techniques are held by
  // shared handles, so getPass and getTech do without it.
  return class_<Material>("Material")
             .property("_Diffuse", &materialColor<0>, &setMaterialColor<0>, dependency(result, _1))
             .property("_Specular", &materialColor<1>, &setMaterialColor<1>, dependency(result, _1))
             .property("_Ambient", &materialColor<2>, &setMaterialColor<2>, dependency(result, _1))
             .property("_Emission", &materialColor<3>, &setMaterialColor<3>, dependency(result, _1))
             .def_readwrite("_fShiness", &Material::shininess),
         class_<Pass2, PassHandle>("Pass2")
             .def("getStage", &getStage, dependency(result, _1))
             .def("getTextureDef", &getTextureDef, dependency(result, _1))
             .def_readwrite("_nStageCount", &Pass2::_nStageCount)
             .def_readwrite("_nStreamMask", &Pass2::_nStreamMask)
             .def_readwrite("_Material", &Pass2::_Material)
             .def_readwrite("_bEnableLight", &Pass2::_bEnableLight)
             .def_readwrite("_bEnableAlphaBlend", &Pass2::_bEnableAlphaBlend)
             .def_readwrite("_nBlendOp", &Pass2::_nBlendOp)
             .def_readwrite("_nSrcBlend", &Pass2::_nSrcBlend)
             .def_readwrite("_nDestBlend", &Pass2::_nDestBlend)
             .def_readwrite("_bEnableZWrite", &Pass2::_bEnableZWrite)
             .def_readwrite("_bEnableZTest", &Pass2::_bEnableZTest)
             .def_readwrite("_nZFunc", &Pass2::_nZFunc)
             .def_readwrite("_fZBias", &Pass2::_fZBias)
             .def_readwrite("_bEnableAlphaTest", &Pass2::_bEnableAlphaTest)
             .def_readwrite("_nAlphaFunc", &Pass2::_nAlphaFunc)
             .def_readwrite("_fAlphaRef", &Pass2::_fAlphaRef)
             .def_readwrite("_bEnableFog", &Pass2::_bEnableFog)
             .def_readwrite("_nCullMode", &Pass2::_nCullMode)
             .def_readwrite("_bOverrideFillMode", &Pass2::_bOverrideFillMode)
             .def_readwrite("_nFillMode", &Pass2::_nFillMode)
             .def_readwrite("_bSetLightDirToTFactor", &Pass2::_bSetLightDirToTFactor)
             .def_readwrite("_bEnableSpecular", &Pass2::_bEnableSpecular)
             .def_readwrite("_bEnableConstColor", &Pass2::_bEnableConstColor)
             .def_readwrite("_ConstColor", &Pass2::_ConstColor)
             .def_readwrite("_vCurrConstColor", &Pass2::_vCurrConstColor)
             .def_readwrite("_sGPUProgram2VS", &Pass2::_sGPUProgram2VS)
             .def_readwrite("_sGPUProgram2PS", &Pass2::_sGPUProgram2PS),
         class_<TextureStage>("TextureStage")
             .def_readwrite("_OpColor", &TextureStage::_OpColor)
             .def_readwrite("_OpAlpha", &TextureStage::_OpAlpha),
         class_<ColorOperate>("ColorOperate")
             .def_readwrite("_nOperate", &ColorOperate::_nOperate)
             .def_readwrite("_nScaler", &ColorOperate::_nScaler)
             .def_readwrite("_nArg1", &ColorOperate::_nArg1)
             .def_readwrite("_nArg2", &ColorOperate::_nArg2)
             .def_readwrite("_nArg3", &ColorOperate::_nArg3),
         class_<Technique2, TechniqueHandle>("Technique2")
             .def("getName", &techniqueName)
             .def("addPass", &addPass)
             .def("getPass", &getPass)
             .def("getPassCount", &Technique2::getPassCount)
             .def("removePass", &Technique2::removePass)
             .def("assign", &Technique2::assign)
             .def_readwrite("_bEnableTangents", &Technique2::_bEnableTangents)
             .def_readwrite("_bEnableRefraction", &Technique2::_bEnableRefraction)
             .def_readwrite("_bEnableCartoon", &Technique2::_bEnableCartoon),
         class_<Skin2, Skin2::Ref>("Skin2")
             .def_readwrite("_nType", &Skin2::_nType)
             .def_readwrite("_nCollideMask", &Skin2::_nCollideMask)
             .def_readwrite("_nShaderId", &Skin2::_nShaderId)
             .def("addNewTech", &addNewTech)
             .def("getTech", &getTech)
             .def("getTechCount", &Skin2::getTechCount)
             .def("loadFromFile", &Skin2::loadFromFile)
             .def("addVar", &addVar)
             .def("addVar2", &addVar2)
             .def("addVar3", &addVar3)
             .def("addVar4", &addVar4)
             .def("addVarVec3", &addVarVec3)
             .def("addVarVec4", &addVarVec4)
             .def("addVarMat2", &addVarMat2)
             .def("addVarMat3", &addVarMat3)
             .def("addVarMat4", &addVarMat4)
             .def("getVar", &getVar)
             .def("removeVar", &Skin2::removeVar)
             .def("clearVar", &Skin2::clearVar);
}

}  // namespace

void SetGpuProgramScriptRegistration(ScriptRegistration registration) {
  // Only the pointer is stored. A null value takes the extra registration out again, and a state
  // that is already registered is not touched.
  g_gpuProgramRegistration = registration;
}

void registerSkin2Interface(lua_State* L) {
  luabind::object globals = luabind::globals(L);
  // The mark lives in the Lua state and not in a C++ static, so a newly made state is registered
  // afresh.
  luabind::object guard = globals["orvix_skin2_interface_regged"];
  // The type is tested before the cast because the mark is nil on the first call, and object_cast
  // throws on a value it cannot convert.
  if (luabind::type(guard) == LUA_TBOOLEAN && luabind::object_cast<bool>(guard)) return;
  // Set before the work starts, so a registration that calls back into this function returns at
  // once instead of declaring the classes twice.
  globals["orvix_skin2_interface_regged"] = true;
  registerDynamicTransformInterface(L);
  if (g_gpuProgramRegistration != nullptr) g_gpuProgramRegistration(L);
  // A module without a name puts the classes directly among the globals.
  luabind::module(L)[materialClasses()];
  // The constants share the global table with the classes and are written last, in list order: a
  // repeated name keeps its last value, and a constant named like a class would replace it.
  for (const Skin2Constant& constant : skin2Constants()) globals[constant.name] = constant.value;
}

}  // namespace orvix::engine
