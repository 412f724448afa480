#pragma once
// What drawing characters through the view needs, for the character screen
// tests and the benchmarks alike: the kernel, the render, image, material,
// engine and character classes, and the character materials of the test
// tree read into the main script state (they must be mounted at "/skin2").
#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node_script.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "script/math_script.h"
#include "script/object_script.h"

namespace orvix::test {

inline void RegisterCharacterDrawingClasses() {
  using namespace orvix::engine;
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  Skin2::registerClass();
  registerEngineObjectTypes();
  RegisterCharacterLoaderClasses();
  q5Kernel_RegisterObjectType("Ncharsimple", &createEngineObject<Ncharsimple>,
                              &destroyEngineObject<Ncharsimple>,
                              &Ncharsimple::Ncharsimple_ScriptInterface::instance());
}

// The player avatar's classes: the look table, the player core, the avatar.
inline void RegisterPlayerClasses() {
  using namespace orvix::engine;
  SetPlayerEngineClasses();
  for (const char* name : {"EquipLook", "CoreCharacterPlayer", "CharacterPlayer"}) {
    const EngineClassEntry entry = engineClassEntry(engineClassIndex(name));
    q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
  }
}

// The script registrations and the character materials, once per process.
inline bool LoadCharacterMaterials() {
  static const bool loaded = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(L);
    orvix::script::regMathTypes(L);
    orvix::engine::registerSkin2Interface(L);
    orvix::engine::RegisterCharacterScripts(L);
    orvix::engine::registerNodeScripts(L);
    orvix::engine::RegisterSimpleCharacterScripts(L);
    return LuaUtil::DoFile("/skin2/character/character_materials.lua");
  }();
  return loaded;
}

}  // namespace orvix::test
