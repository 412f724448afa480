// The scene graph's hooks in the engine start-up: q5Font_Init starts the
// collision library with the engine's allocation handlers and registers the
// built-in classes with the object factory.
#include "orvix/engine/font/scene_startup.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cstdio>
#include <cstdlib>

#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/group.h"
#include "orvix/engine/node_script.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"

namespace orvix::test {
namespace {

// The collision library starts once per process, at the first q5Font_Init,
// so the start-up is checked in a process of its own: an earlier test of
// this program may already have made that first call.
[[noreturn]] void failInChild(const char* what) {
  std::fprintf(stderr, "start-up check failed: %s\n", what);
  std::_Exit(1);
}

void startUpInAFreshProcess() {
  q5Kernel_GetKernelServer()->Initialize();
  if (q5Kernel_CreateObject("Group", nullptr)) failInChild("a class was registered before");
  if (dGetAllocHandler() != nullptr) failInChild("the handlers were set before");

  orvix::engine::installSceneStartHooks();
  if (!q5Font_Init()) failInChild("q5Font_Init");

  // The engine's handlers count what the collision library holds.
  if (dGetAllocHandler() == nullptr) failInChild("no allocation handler");
  const int64_t before = orvix::engine::g_CollisionMemoryUse.load();
  dWorldID world = dWorldCreate();
  if (orvix::engine::g_CollisionMemoryUse.load() <= before) failInChild("memory not counted");
  dWorldDestroy(world);

  orvix::kernel::AutorefObject group = q5Kernel_CreateObject("Group", nullptr);
  if (dynamic_cast<orvix::engine::Group*>(group.get()) == nullptr) failInChild("no Group");
  group = nullptr;

  // The character classes: the simple character by name, and its script
  // classes once the scene's script registration has run.
  orvix::kernel::AutorefObject npc = q5Kernel_CreateObject("Ncharsimple", nullptr);
  if (dynamic_cast<orvix::engine::Ncharsimple*>(npc.get()) == nullptr)
    failInChild("no Ncharsimple");
  npc = nullptr;
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regObjectScript(L);
  orvix::script::regMathTypes(L);
  orvix::engine::registerNodeScripts(L);
  if (!LuaManager::getInstance()->DoString(
          "assert(OVICharacter and OVCharacter and OVNcharsimple)\n"
          "assert(AutorefObject2Ncharsimple(CreateObject('Ncharsimple', 'npc')))\n"
          "assert(AutorefObject2Character(CreateObject('Group', 'g')) == nil)"))
    failInChild("no character script classes");

  // A second start-up neither starts the library again nor fails.
  if (!q5Font_Init()) failInChild("second q5Font_Init");
  ovFont_Shutdown();
  q5Font_SetCollisionStart(nullptr);
  q5Font_SetClassRegistration(nullptr);
  std::fprintf(stderr, "start-up checked\n");
  std::exit(0);
}

TEST(SceneStartup, EngineStartUpStartsCollisionsAndRegistersTheClasses) {
  // "threadsafe" runs the statement in a newly started copy of this program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startUpInAFreshProcess(), ::testing::ExitedWithCode(0), "start-up checked");
}

}  // namespace
}  // namespace orvix::test
