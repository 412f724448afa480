#pragma once
// The engine started on the generated sample set for the read-back tests
// of its world: the kernel with the image, texture map, world, effect,
// audio and character classes, the collision library, loading on the
// calling thread, a recording render device, and the served "/data" tree
// mounted; plus the served list and the engine's image loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"
#include "support/recording_device.h"

namespace orvix::sample::test {

class ServedWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    q5Kernel_GetKernelServer()->Initialize();
    basic::RegisterImageClasses();
    glrender::RegisterTexMapClasses();
    engine::registerWorldClasses();
    engine::registerEffectClasses();
    engine::registerAudioClasses();
    engine::InstallCharacterStartHooks();
    engine::registerEngineObjectTypes();
    ASSERT_TRUE(engine::startCollisionLibrary());
    wasAsync_ = kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_RegisterObjectType(
        "RecordingDevice",
        [] { return static_cast<kernel::q5Object*>(new orvix::test::RecordingDevice); },
        [](kernel::q5Object* object) {
          delete dynamic_cast<orvix::test::RecordingDevice*>(object);
        },
        &kernel::q5Object::q5Object_ScriptInterface::Instance());
    device_ = q5Kernel_CreateObject("RecordingDevice", "$RenderDevice");
    q5Kernel_CreateDirectory("/data");
    ASSERT_TRUE(q5Kernel_MountVFS("/data", kernel::VFS_TYPE_PHYSICS,
                                  (tree_.data() / "data").string().c_str()));
  }
  void TearDown() override {
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data");
    kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    device_ = nullptr;
  }

  bool listed(const std::string& name) const {
    const std::vector<std::string>& list = tree_.result().listed;
    return std::find(list.begin(), list.end(), name) != list.end();
  }

  // A served image through the engine's image loader.
  utils::AutoRef<basic::q5Image> image(const std::string& name) {
    auto resource = kernel::ResLoader::instance().Load("q5Image", "", name.c_str(), true, 0, false);
    utils::AutoRef<basic::q5Image> loaded(dynamic_cast<basic::q5Image*>(resource.get()));
    if (!loaded || loaded->getData() == nullptr) {
      ADD_FAILURE() << name << " does not load";
      return utils::AutoRef<basic::q5Image>();
    }
    return loaded;
  }

  SampleTree tree_;
  kernel::AutorefObject device_;
  bool wasAsync_ = true;
};

}  // namespace orvix::sample::test
