// The character tests' small figure on a dialog's screen test: the classes
// that draw a simple character (the game object's test classes stand in for
// it, the real one takes its place while a view draws it), the skin folder
// with its lit materials, the test's actor scripts with the actor table's two
// steps cached, and the figure's files with a white skin beside the test's
// simple character file. The look table, which names that file, stays the
// test's own.
#pragma once

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/cached_functions.h"
#include "item_use_screen_fixture.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character_screen/character_drawing_setup.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "script/xml_script.h"
#include "support/lit_character_skin.h"
#include "support/scene_test_nodes.h"
#include "support/temp_dir.h"

namespace dialog_screen {

// Stages the figure; `charsimple` names the simple character file written
// into `folder` (its two meshes with the white skin). Fails the test, with
// nothing else staged after the failing step, when a step fails.
inline void StageScreenFigure(orvix::test::TempDir& folder, const char* savedSkin,
                              const char* actorScripts, const char* charsimple) {
  orvix::test::RegisterCharacterDrawingClasses();
  orvix::test::registerSceneTestClasses();
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("Ncharsimple");
  q5Kernel_RegisterObjectType("Ncharsimple",
                              &orvix::engine::createEngineObject<orvix::engine::Ncharsimple>,
                              &orvix::engine::destroyEngineObject<orvix::engine::Ncharsimple>,
                              &orvix::engine::Ncharsimple::Ncharsimple_ScriptInterface::instance());
  q5Kernel_RegisterObjectType(
      "CoreCharacterSimple", &orvix::engine::createEngineObject<orvix::engine::CoreCharacterSimple>,
      &orvix::engine::destroyEngineObject<orvix::engine::CoreCharacterSimple>,
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  q5Kernel_CreateDirectory("/skin2");
  ASSERT_TRUE(q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_TEST_SKIN2));
  ASSERT_TRUE(orvix::test::LoadCharacterMaterials());
  ASSERT_TRUE(
      LuaManager::getInstance()->DoString(orvix::test::LitCharacterSkinScript(savedSkin).c_str()));
  inventory_screen::RegisterUseScriptClasses();
  // What the actor table's model step is handed and hands back.
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regTinyXml(L);
  orvix::engine::RegisterCharacterNodeScripts(L);
  ASSERT_TRUE(LuaManager::getInstance()->DoString(actorScripts));
  client::scripts::cachedFunction("Actor.initialize") = luabind::globals(L)["Actor"]["initialize"];
  client::scripts::cachedFunction("Actor.modelInitialize") =
      luabind::globals(L)["Actor"]["modelInitialize"];
  orvix::test::WriteFigureFiles(folder);
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  folder.write("skin.png", orvix::test::WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, white));
  folder.write(charsimple,
               "<npc csf=\"figure.csf\">\n"
               "  <show id=\"0\" mesh=\"torso.cmf\" tex0=\"skin.png\"/>\n"
               "  <show id=\"0\" mesh=\"arm.cmf\" tex0=\"skin.png\"/>\n"
               "</npc>\n");
  client::characters::ResetCharModelConfigForTest();
}

// Undoes the stage: `scriptGlobals` is the Lua that clears the globals the
// actor scripts made ("Actor = nil ...").
inline void UnstageScreenFigure(const char* savedSkin, const char* scriptGlobals) {
  client::characters::ResetCharModelConfigForTest();
  client::scripts::cachedFunction("Actor.initialize") = luabind::object();
  client::scripts::cachedFunction("Actor.modelInitialize") = luabind::object();
  LuaManager::getInstance()->DoString(
      (std::string(scriptGlobals) + "\n" + orvix::test::RestoreCharacterSkinScript(savedSkin))
          .c_str());
  orvix::engine::Ncharsimple::ClearCoreCache();
  orvix::engine::Character::releasePools();
  orvix::kernel::q5Resource::clearCache();
  // The game's stand-in again.
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("Ncharsimple");
  orvix::engine::registerEngineObjectTypes();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
}

// Loads the character's model at once, the loader's asynchronous loads off
// meanwhile, onto the render device.
inline void LoadFigureModelNow(client::characters::CClientCharBase& figure) {
  orvix::engine::Ntransform* transform = figure._transform.get();
  if (transform == nullptr) return;
  const bool wasAsync = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::kernel::AutorefObject device = q5Kernel_FindObject("$RenderDevice");
  transform->load(dynamic_cast<orvix::glrender::IRenderDevice*>(device.get()), nullptr);
  orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync);
}

}  // namespace dialog_screen
