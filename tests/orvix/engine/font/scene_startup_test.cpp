// The scene graph's hooks in the engine start-up: q5Font_Init starts the
// collision library with the engine's allocation handlers and registers the
// built-in classes with the object factory.
#include "orvix/engine/font/scene_startup.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {
namespace {

TEST(SceneStartup, EngineStartUpStartsCollisionsAndRegistersTheClasses) {
  q5Kernel_GetKernelServer()->Initialize();
  EXPECT_FALSE(q5Kernel_CreateObject("Group", nullptr));  // nothing registered yet
  EXPECT_EQ(dGetAllocHandler(), nullptr);

  orvix::engine::installSceneStartHooks();
  ASSERT_TRUE(q5Font_Init());

  // The engine's handlers count what the collision library holds.
  EXPECT_NE(dGetAllocHandler(), nullptr);
  const int64_t before = orvix::engine::g_CollisionMemoryUse.load();
  dWorldID world = dWorldCreate();
  EXPECT_GT(orvix::engine::g_CollisionMemoryUse.load(), before);
  dWorldDestroy(world);

  orvix::kernel::AutorefObject group = q5Kernel_CreateObject("Group", nullptr);
  EXPECT_NE(dynamic_cast<orvix::engine::Group*>(group.get()), nullptr);

  // A second start-up neither starts the library again nor fails.
  EXPECT_TRUE(q5Font_Init());
  ovFont_Shutdown();
  q5Font_SetCollisionStart(nullptr);
  q5Font_SetClassRegistration(nullptr);
}

}  // namespace
}  // namespace orvix::test
