// The model instance part: binding cores, the per-entry flags, and the
// references it holds on skins, render data and its core.
#include "orvix/engine/character/model/drawable.h"

#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/capture_appender.h"
#include "support/model_file_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::CoreDrawableModel;
using orvix::engine::Drawable;
using orvix::engine::Skin;

class ModelInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    engine::InstallCharacterStartHooks();
    engine::registerEngineObjectTypes();
  }
  // A core whose model has the given number of sub-meshes.
  utils::AutoRef<CoreDrawableModel> core(size_t subMeshes) {
    utils::AutoRef<CoreDrawableModel> made(q5Kernel_CreateObject("CoreDrawable"));
    model_files::ModelPlan plan = model_files::OneQuadModel(true, true);
    plan.skinRefs.resize(subMeshes, {"g", {"s.skin"}});
    const std::string bytes = model_files::SimpleModelFile(plan);
    kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    engine::SimpleModel model;
    EXPECT_TRUE(model.load(&buffer));
    EXPECT_TRUE(made->load(model));
    return made;
  }
  Skin::Ref skin() { return Skin::Ref(q5Kernel_CreateObject("Skin")); }
  utils::AutoRef<kernel::q5Object> renderData() {
    return utils::AutoRef<kernel::q5Object>(q5Kernel_CreateObject("SimpleModel"));
  }
};

TEST_F(ModelInstances, EntriesFollowTheCoreAndKeepWhatTheyHold) {
  auto two = core(2);
  auto one = core(1);
  Skin::Ref first = skin();
  Skin::Ref second = skin();
  auto data = renderData();
  const int32_t skinRefs = second->getRefCount();
  const int32_t coreRefs = two->getRefCount();
  {
    Drawable drawable;
    ASSERT_TRUE(drawable.setCore(nullptr, two.get()));
    EXPECT_EQ(two->getRefCount(), coreRefs + 1);
    ASSERT_EQ(drawable.entries().size(), 2u);
    for (const auto& entry : drawable.entries())
      EXPECT_TRUE(entry.rebuild && entry.fetchSkin && !entry.skinApplied && !entry.skin);
    ASSERT_TRUE(drawable.setSkin(0, first));
    ASSERT_TRUE(drawable.setSkin(1, second));
    drawable.entries()[1].renderData = data;
    for (auto& entry : drawable.entries()) {
      entry.rebuild = entry.fetchSkin = false;
      entry.skinApplied = true;
    }

    // The same core again: every flag is reset, what the entries hold stays.
    ASSERT_TRUE(drawable.setCore(nullptr, two.get()));
    EXPECT_EQ(two->getRefCount(), coreRefs + 1);
    EXPECT_EQ(drawable.entries()[1].skin.get(), second.get());
    EXPECT_EQ(drawable.entries()[1].renderData.get(), data.get());
    for (const auto& entry : drawable.entries())
      EXPECT_TRUE(entry.rebuild && entry.fetchSkin && !entry.skinApplied);

    // The same skin only clears the applied flag; an index past the entries
    // is refused.
    drawable.entries()[0].skinApplied = true;
    EXPECT_TRUE(drawable.setSkin(0, first));
    EXPECT_FALSE(drawable.entries()[0].skinApplied);
    EXPECT_EQ(drawable.entries()[0].skin.get(), first.get());
    EXPECT_FALSE(drawable.setSkin(2, first));

    // A core of one sub-mesh drops the second entry and what it held.
    ASSERT_TRUE(drawable.setCore(nullptr, one.get()));
    EXPECT_EQ(two->getRefCount(), coreRefs);
    EXPECT_EQ(drawable.entries().size(), 1u);
    EXPECT_EQ(second->getRefCount(), skinRefs);
    EXPECT_EQ(data->getRefCount(), 1);

    // No core: refused, nothing changes.
    CaptureAppender log;
    EXPECT_FALSE(drawable.setCore(nullptr, nullptr));
    EXPECT_EQ(drawable.core(), one.get());
    EXPECT_TRUE(log.contains("[Drawable::setCore]"));
  }
  // Destruction released the first skin and the core.
  EXPECT_EQ(first->getRefCount(), skinRefs);
  EXPECT_EQ(one->getRefCount(), coreRefs);
}

}  // namespace
}  // namespace orvix::test
