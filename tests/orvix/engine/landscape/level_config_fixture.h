#pragma once
// The level configuration tests' world: the kernel with the world classes
// and a marker node class ("TestEnvMarker", attribute "Mark") that logs
// every visibility pass it gets, sky scenes in a mounted folder
// ("/leveltest"), stand-in models for region meshes, a device that answers
// textures by name, a collector whose pass kind and camera-under-water flag
// the test sets, the viewer position and the captured log.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment_map.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/level_config_writer.h"
#include "support/recording_collector.h"
#include "support/recording_device.h"
#include "support/scene_test_nodes.h"
#include "support/standin_core_drawable.h"
#include "support/stub_texture.h"
#include "support/temp_dir.h"

namespace orvix::test {

using orvix::engine::Color4;
using orvix::engine::EnvParam;
using orvix::engine::Nconstpos;
using orvix::engine::Nlevelconfig;
using orvix::engine::RegionEnv;
using LevelRef = orvix::utils::AutoRef<Nlevelconfig>;

// Every marker's visibility pass, in order, by mark.
inline std::vector<std::string>& markerPasses() {
  static std::vector<std::string> passes;
  return passes;
}

class EnvMarker : public orvix::engine::Node {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    Table() : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
      add(std::make_unique<orvix::kernel::PersistentAttribAccessor<EnvMarker, std::string>>(
          "Mark", nullptr, &EnvMarker::setMark, &EnvMarker::getMark, std::string()));
    }
  };
  std::string mark;
  void setMark(const std::string& value) { mark = value; }
  std::string getMark() const { return mark; }
  void cullAndCollect(orvix::glrender::IRenderDevice*, orvix::engine::RenderCollector*) override {
    markerPasses().push_back(mark);
  }
};

class NamedTexture : public StubTexture {};

// Textures by name: one per name, made on first find and owned by the
// device (textures made outside the factory are not freed by their count).
class NamedTextureDevice : public RecordingDevice {
 public:
  AutoRef<ITexture> FindTexture(const char* name) override { return texture(name); }
  ITexture* texture(const std::string& name) {
    std::unique_ptr<NamedTexture>& held = textures_[name];
    if (!held) held = std::make_unique<NamedTexture>();
    return held.get();
  }

 private:
  std::map<std::string, std::unique_ptr<NamedTexture>> textures_;
};

inline std::string markerText(const std::string& mark) {
  return "<node class=\"TestEnvMarker\" Mark=\"" + mark + "\" />";
}

class LevelConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      q5Kernel_GetKernelServer()->Initialize();
      orvix::engine::registerWorldClasses();
      registerSceneTestClasses();
      orvix::engine::registerEngineObjectTypes();
      q5Kernel_RegisterObjectType("TestEnvMarker", &orvix::engine::createEngineObject<EnvMarker>,
                                  &orvix::engine::destroyEngineObject<EnvMarker>,
                                  &EnvMarker::Table::instance());
      orvix::engine::startCollisionLibrary();
      return true;
    }();
    (void)registered;
    registerStandInCoreDrawable();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/leveltest");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/leveltest", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    markerPasses().clear();
    setViewer(0, 0, 0);
    collector_._jitterFlag = false;
  }
  void TearDown() override {
    // The map is the process's own and outlives the test's textures.
    orvix::engine::EnvironmentMap::instance().setSources(nullptr, nullptr, 1);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/leveltest");
    clearStandInModels();
    removeStandInCoreDrawable();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  // A sky scene file holding a marker, named by the VFS path returned.
  std::string skyFile(const std::string& mark) {
    const std::string name = "sky_" + mark + ".xml";
    disk_.write(name, skyBoxScene("TestEnvMarker", {{"Mark", mark}}));
    return "/leveltest/" + name;
  }

  static LevelRef makeLevel() {
    return LevelRef(dynamic_cast<Nlevelconfig*>(q5Kernel_CreateObject("Nlevelconfig").get()));
  }
  static LevelRef loadLevel(const LevelConfigXml& xml) {
    LevelRef level = makeLevel();
    TiXmlElement element = xml.element();
    EXPECT_TRUE(level->loadAttribute(&element));
    return level;
  }
  static std::string savedText(Nlevelconfig& level) {
    TiXmlElement element("node");
    EXPECT_TRUE(level.saveAttribute(&element));
    return printedXml(element);
  }

  static void setViewer(float x, float y, float z) {
    orvix::glrender::g_CurrentEyePosition = orvix::math::Vector3f(x, y, z);
  }
  // One ordinary pass (or one of the kind) with the viewer at x.
  void passAt(Nlevelconfig& level, float x, uint32_t kind = 0) {
    setViewer(x, 0, 0);
    collector_._layerMask = kind;
    collector_._lightCount = 0;
    level.collectRenderDatas(&device_, &collector_);
  }
  // Info lines that report a region change.
  std::vector<std::string> changeLines() const {
    std::vector<std::string> found;
    for (const std::string& line : log_.messages())
      if (line.rfind("Change Env", 0) == 0) found.push_back(line);
    return found;
  }

  TempDir disk_;
  NamedTextureDevice device_;
  RecordingCollector collector_;
  CaptureAppender log_;
  bool wasAsync_ = true;
};

}  // namespace orvix::test
