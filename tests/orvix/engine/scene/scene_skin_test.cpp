// The engine's "Skin" is the old-style skin resource that the render queue
// reads: made through the class table, it answers the queue's interface
// with the skin's own state, shader name and group slots.
#include <gtest/gtest.h>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {
namespace {

using orvix::engine::RenderSkin;
using orvix::engine::Skin;

TEST(SceneSkinTest, TheClassTableMakesSkinsTheQueueReads) {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterTexMapClasses();
  const orvix::engine::EngineClassEntry entry =
      orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Skin"));
  ASSERT_NE(entry.create, nullptr);
  EXPECT_EQ(entry.typeId, &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  orvix::engine::registerEngineObjectTypes();
  Skin::Ref skin(q5Kernel_CreateObject("Skin", "scene_skin"));
  ASSERT_TRUE(skin);
  RenderSkin* queued = orvix::engine::renderSkinOf(skin.get());
  ASSERT_NE(queued, nullptr);
  skin->setShaderName("queued_shader");
  skin->setTexMapGroupCount(2);
  skin->clearTexMapGroup(1);
  EXPECT_STREQ(queued->shaderName(), "queued_shader");
  ASSERT_EQ(queued->texMapGroups().size(), 2u);
  EXPECT_EQ(queued->texMapGroups()[1].get(), nullptr);
  EXPECT_NE(queued->updateLoadState(), 3u) << "not loaded";
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(queued->updateLoadState(), 3u) << "an empty group and an empty slot are ready";
  EXPECT_NE(orvix::engine::GetSkinFileSearch(), nullptr) << "the engine configuration";
  skin->SetObjectName(nullptr);
}

}  // namespace
}  // namespace orvix::test
