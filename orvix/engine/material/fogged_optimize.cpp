// The material variants: built once from the template factories, chosen
// per material kind and first pass.
#include "orvix/engine/material/fogged_optimize.h"

#include <lua.h>

#include <cstdio>
#include <luabind/luabind.hpp>
#include <string>

#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/prepare_load.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "script/script_call.h"
#include "skin2_holder.h"

namespace orvix::engine {

namespace gl = orvix::glrender;

// The order is a contract: the index constants below name positions in this list, build() appends
// each entry to a factory name, and the outline arrays use just the first two. "CharacterGPU" at
// index 1, for example, makes fogged_[1] come from createSkin2_FoggedCharacterGPU.
const char* const FoggedOptimize::kSuffixes[kSuffixCount] = {"Opacity", "CharacterGPU", "AlphaTest",
                                                             "BBWindGrass", "WindGrass"};

namespace {

// Material kinds the choices tell apart.
constexpr uint32_t kKindCharacter = 6;
constexpr uint32_t kKindCharacter2 = 13;
constexpr uint32_t kKindWindGrass = 7;
constexpr uint32_t kKindBillboardGrass = 10;
// Indexes of the suffixes.
constexpr size_t kOpacity = 0;
constexpr size_t kCharacterGPU = 1;
constexpr size_t kAlphaTest = 2;
constexpr size_t kBillboardGrass = 3;
constexpr size_t kWindGrass = 4;

// Null passes through at each step, so callers test only the result: a null material, one without
// a chosen technique and a technique without a pass 0 all look the same here.
Pass2* firstPass(Skin2* material) {
  Technique2* technique = material != nullptr ? material->getChosenTechnique() : nullptr;
  return technique != nullptr ? technique->getPass(0) : nullptr;
}

// The lists are empty until build() has run and again after clear(); a choice made then gives null
// instead of reading past the end.
Skin2* at(const std::vector<Skin2::Ref>& list, size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

// A material made by the factory under "Skin2[<factory>]", filled by the
// script function of that name when there is one (with "orvix_load".skin2
// set for the call and nil again after it), then asked whether it is ready.
Skin2::Ref fromFactory(lua_State* L, const std::string& factory) {
  Skin2::registerClass();
  const std::string objectName = "Skin2[" + factory + "]";
  orvix::kernel::AutorefObject object = q5Kernel_CreateObject("Skin2", objectName.c_str());
  // The cast gives null when the object is missing or of another class. build() stores that null
  // like any other result, so the entries after it keep the indexes their suffixes stand for.
  Skin2::Ref material(dynamic_cast<Skin2*>(object.get()));
  if (!material) return material;
  luabind::object function = luabind::globals(L)[factory];
  if (luabind::type(function) == LUA_TFUNCTION) {
    luabind::object load = PrepareLoad();
    if (load.is_valid()) {
      load["skin2"] = material;
      function();
      load["skin2"] = luabind::object();
    }
  }
  // The answer is dropped. The call is made here because checkInited() has asynchronous loading
  // switched off for the length of the build.
  material->isReady(nullptr);
  return material;
}

Skin2::Ref fromText(const std::string& text) {
  Skin2::Ref material;
  Skin2::CreateSkin2(material, text.c_str(), 0, nullptr, nullptr);
  if (material) material->isReady(nullptr);
  return material;
}

}  // namespace

// Created on first use and never deleted, so no destructor runs at exit; the materials are let go
// through clear().
FoggedOptimize& FoggedOptimize::instance() {
  static FoggedOptimize* variants = new FoggedOptimize;
  return *variants;
}

void FoggedOptimize::checkInited() {
  if (inited_) return;
  // Set before the build, so a script that comes back here while the factories run returns at once
  // instead of building a second set.
  inited_ = true;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  const bool async = loader.isAsyncLoad();
  loader.setAsyncLoad(false);
  build();
  // The setting found on entry is put back, not simply true: a caller that had asynchronous
  // loading off keeps it off.
  loader.setAsyncLoad(async);
}

void FoggedOptimize::build() {
  orvix::script::ScriptCall("FoggedOptimize::checkInited", [&](lua_State* L) {
    for (const char* suffix : kSuffixes)
      fogged_.push_back(fromFactory(L, std::string("createSkin2_Fogged") + suffix));
    noTex_ = fromText("createSkin2_NoTex()");
    // Every loop sets "skin2" back to nil, so scripts keep no handle to a
    // material that clear frees.
    for (const char* suffix : kSuffixes)
      projectShadow_.push_back(fromFactory(L, std::string("createSkin2_ProjectShadow") + suffix));
    // Index 0 is the plain outline and 1 the one for characters, matching the first two suffixes
    // and the index that chooseOutline() computes.
    for (int i = 0; i < 2; ++i) {
      outline_[i] = fromText(std::string("createSkin2_Outline") + kSuffixes[i] + "()");
      outlineAlphaTest_[i] =
          fromText(std::string("createSkin2_OutlineAlphaTest") + kSuffixes[i] + "()");
    }
  });
  // A factory that failed left its material in the table: clear it too.
  orvix::script::ScriptCall("FoggedOptimize::checkInited", [](lua_State*) {
    luabind::object load = PrepareLoad();
    if (load.is_valid()) load["skin2"] = luabind::object();
  });
}

// Tests run from the most specific to the most general: grass kinds, characters, alpha test, alpha
// blend, then the opaque variant. `texture` is written only on the branches whose variant needs
// the material's own texture, and otherwise keeps what the caller put in it.
Skin2* FoggedOptimize::chooseFromSkin2(const std::vector<Skin2::Ref>& list, Skin2* material,
                                       TextureRef& texture, bool shadow) {
  Pass2* first = firstPass(material);
  if (material == nullptr || material->getChosenTechnique() == nullptr) return at(list, kOpacity);
  const uint32_t kind = material->_nType;
  if (kind == kKindBillboardGrass || kind == kKindWindGrass) {
    if (first != nullptr) texture = first->stageTexture(0);
    return at(list, kind == kKindBillboardGrass ? kBillboardGrass : kWindGrass);
  }
  const bool programmed = first != nullptr && static_cast<bool>(first->_vertexProgram);
  // Kind 13 counts as a character for shadows alone; in the fogged choice it falls through to the
  // alpha tests below. A character with a vertex program gets entry 1, one without gets entry 0.
  if (kind == kKindCharacter || (shadow && kind == kKindCharacter2)) {
    if (shadow && first != nullptr) texture = first->stageTexture(0);
    return at(list, programmed ? kCharacterGPU : kOpacity);
  }
  if (first != nullptr && first->_bEnableAlphaTest) {
    texture = first->stageTexture(0);
    return at(list, kAlphaTest);
  }
  // Null here means that no fogged variant applies to a blended material. The shadow choice skips
  // this test and gives such a material the opaque variant.
  if (!shadow && first != nullptr && first->_bEnableAlphaBlend) return nullptr;
  return at(list, kOpacity);
}

Skin2* FoggedOptimize::chooseFogged(Skin2* material, TextureRef& texture) {
  return chooseFromSkin2(fogged_, material, texture, false);
}

Skin2* FoggedOptimize::chooseProjectShadow(Skin2* material, TextureRef& texture) {
  return chooseFromSkin2(projectShadow_, material, texture, true);
}

// The alpha-test variant is chosen only when its texture can be handed over too; a missing pass,
// group or map falls back to the opaque one.
Skin2* FoggedOptimize::chooseForOldSkin(const std::vector<Skin2::Ref>& list, gl::IShader* shader,
                                        const GroupList& groups, TextureRef& texture) {
  gl::IShaderPass* pass = shader != nullptr ? shader->GetPass(0) : nullptr;
  if (pass == nullptr || !pass->Desc().GetAlphaTestEnable() || groups.empty() || !groups[0])
    return at(list, kOpacity);
  gl::TexMapGroup* group = groups[0].get();
  // A pending layer has to be resolved before its map is read below. Without a render device it
  // stays pending, and the map is read as it is.
  if (group->IsPending(0)) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
    if (auto* device = dynamic_cast<gl::IRenderDevice*>(object.get()))
      group->ResolvePending(0, device);
  }
  auto* map = dynamic_cast<gl::TexMap*>(group->GetlayerTexMap(0));
  if (map == nullptr) return at(list, kOpacity);
  texture = map->GetTexture();
  return at(list, kAlphaTest);
}

Skin2* FoggedOptimize::chooseFoggedForOldSkin(gl::IShader* shader, const GroupList& groups,
                                              TextureRef& texture) {
  return chooseForOldSkin(fogged_, shader, groups, texture);
}

Skin2* FoggedOptimize::chooseProjectShadowForOldSkin(gl::IShader* shader, const GroupList& groups,
                                                     TextureRef& texture) {
  return chooseForOldSkin(projectShadow_, shader, groups, texture);
}

// The returned pass belongs to a shared outline material, so its texture, colour and width hold
// only until the next call. The caller has to draw with it before choosing another outline.
Pass2* FoggedOptimize::chooseOutline(Skin2* material) {
  const uint32_t kind = material != nullptr ? material->_nType : 0;
  const int index = kind == kKindCharacter || kind == kKindCharacter2 ? 1 : 0;
  Pass2* own = firstPass(material);
  Skin2* chosen = nullptr;
  if (own == nullptr || !own->_bEnableAlphaTest) {
    chosen = outline_[index].get();
  } else {
    chosen = outlineAlphaTest_[index].get();
    // The outline must be cut out by the same texture as the material it surrounds, so stage 0 is
    // replaced on each call.
    if (Pass2* target = firstPass(chosen)) target->setStageTexture(0, own->stageTexture(0).get());
  }
  Pass2* pass = firstPass(chosen);
  if (pass == nullptr) return nullptr;
  const Skin2Config& config = Skin2Config::getInstance();
  // Read from the configuration on each call, so changed settings show at the next draw. The
  // fourth diffuse component is left as the outline material has it.
  pass->_Material.diffuse[0] = config._vCartoonOutlineColor.x;
  pass->_Material.diffuse[1] = config._vCartoonOutlineColor.y;
  pass->_Material.diffuse[2] = config._vCartoonOutlineColor.z;
  pass->_Material.shininess = config._fCartoonOutlineWidth;
  return pass;
}

void FoggedOptimize::clear() {
  fogged_.clear();
  projectShadow_.clear();
  noTex_ = nullptr;
  for (int i = 0; i < 2; ++i) {
    outline_[i] = nullptr;
    outlineAlphaTest_[i] = nullptr;
  }
  // Lets the next checkInited() build the whole set again.
  inited_ = false;
}

}  // namespace orvix::engine
