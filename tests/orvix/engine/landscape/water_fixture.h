#pragma once
// The water tests' world: the kernel with a disk folder mounted at "/water",
// the collision library, the stand-in model resource, synchronous resource
// loads, the material scripts the water code calls (each recording what it
// was given) and the 15-bit generator seeded before each test.
#include <gtest/gtest.h>
#include <lua.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/capture_appender.h"
#include "support/material_script_bindings.h"
#include "support/standin_core_drawable.h"
#include "support/temp_dir.h"
#include "support/water_file_writer.h"

namespace orvix::test {

// "createSkin2_Water" keeps every texture name it was called with and builds
// one pass; the creation texts count their runs.
inline const char* const kWaterMaterialScripts = R"lua(
waterTextures = {}
noReflectionRuns = 0
spindriftRuns = 0
function createSkin2_Water(texture)
  waterTextures[#waterTextures + 1] = texture
  orvix_load.skin2:addNewTech("default"):addPass()
end
function createSkin2_Water_NoRefl()
  noReflectionRuns = noReflectionRuns + 1
  orvix_load.skin2:addNewTech("default"):addPass()
end
function createSkin2_Spindrift()
  spindriftRuns = spindriftRuns + 1
  orvix_load.skin2:addNewTech("default"):addPass()
end
)lua";

class WaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::startCollisionLibrary();
    registerStandInCoreDrawable();
    orvix::engine::Skin2::registerClass();
    orvix::test::RegisterMaterialScriptBindings();
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kWaterMaterialScripts));
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/water");
    ASSERT_TRUE(q5Kernel_MountVFS("/water", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
    orvix::kernel::CSeedRand(1);
  }
  void TearDown() override {
    clearStandInModels();
    removeStandInCoreDrawable();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/water");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  // The classes the node tests make by name: "Nwater" and "Group".
  static void registerWaterNodes() {
    static bool registered = [] {
      orvix::engine::registerWaterClasses();
      const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Nwater"));
      q5Kernel_RegisterObjectType("Nwater", entry.create, entry.destroy, entry.typeId);
      q5Kernel_RegisterObjectType("Group", &orvix::engine::createEngineObject<orvix::engine::Group>,
                                  &orvix::engine::destroyEngineObject<orvix::engine::Group>,
                                  &orvix::engine::Group::Group_ScriptInterface::instance());
      return true;
    }();
    (void)registered;
  }

  // Writes the file into the mounted folder; its virtual path.
  std::string put(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return "/water/" + name;
  }

  // Requests a reload of the file and calls checkLoaded until the load ends
  // (a stream may arrive on the loader's threads); the answer that ended it.
  static bool reload(orvix::engine::WaterRenderDatas& data, const std::string& file) {
    data.fileName = file;
    data.reloadRequested = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool answer = data.checkLoaded();
    while (data.isLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
      answer = data.checkLoaded();
    }
    EXPECT_FALSE(data.isLoading()) << file;
    return answer;
  }

  static double luaNumber(const char* expression) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    const std::string text = std::string("probe_value = ") + expression;
    if (!LuaManager::getInstance()->DoString(text.c_str())) return -9999;
    lua_getglobal(L, "probe_value");
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
  }

  TempDir disk_;
  CaptureAppender errors_{orvix::kernel::LOG_ERROR};

 private:
  bool wasAsync_ = true;
};

}  // namespace orvix::test
