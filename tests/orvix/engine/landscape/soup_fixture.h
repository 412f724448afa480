#pragma once
// The polygon-soup and grass tests' world: the kernel with the real static
// model resource, the world classes, models written into a mounted folder
// "/models", the material script classes with the template factories and a
// few of the tests' own, a root group with a collision space, resources
// loaded at once, and log lines captured.
#include <gtest/gtest.h>
#include <lua.h>
#include <ode/ode.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/capture_appender.h"
#include "support/material_script_bindings.h"
#include "support/material_templates.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {

// Factories of the tests: a material with a surface kind in its collide
// mask, and the probe that tells whether a material line sees os.execute.
inline const char* const kSoupMaterialScripts = R"lua(
function createSkin2_Earth()
  orvix_load.skin2._nCollideMask = 0x80
  orvix_load.skin2:addNewTech("default"):addPass()
end
function recordOsHidden(hidden) osHidden = hidden end
)lua";

class SoupTest : public ::testing::Test {
 protected:
  using SoupRef = orvix::utils::AutoRef<orvix::engine::Npolygonsoup>;

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::InstallCharacterStartHooks();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    cacheCapacity_ = orvix::kernel::q5Resource::cacheCapacity();
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::Node::clearUpdateLists();
    orvix::test::RegisterMaterialScriptBindings();
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kMaterialTemplates));
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kSoupMaterialScripts));
    q5Kernel_CreateDirectory("/models");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/models", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    root = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(root);
    root->createODESpace();
  }
  void TearDown() override {
    root = nullptr;
    orvix::engine::Node::clearUpdateLists();
    orvix::kernel::q5Resource::clearCache();
    orvix::kernel::q5Resource::setCacheSize(cacheCapacity_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/models");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool fileExists(const std::string& name) const {
    return std::filesystem::exists(disk_.path() / name);
  }

  // A node of the class under the root, placed, with its attributes, then
  // loaded once.
  template <class T = orvix::engine::Npolygonsoup>
  orvix::utils::AutoRef<T> place(
      const char* className, const std::string& file, const orvix::math::Matrix44f& world,
      const std::vector<std::pair<const char*, orvix::kernel::AttribValue>>& attributes = {}) {
    orvix::utils::AutoRef<T> node(q5Kernel_CreateObject(className));
    EXPECT_TRUE(node);
    if (!node) return node;
    root->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get()));
    orvix::math::Matrix44f inverse = world;
    inverse.invert();
    node->setMatrices(world, inverse, false);
    for (const auto& [key, value] : attributes) q5Kernel_SetObjectAttrib(node.get(), key, value);
    q5Kernel_SetObjectAttrib(node.get(), "file",
                             orvix::kernel::AttribValue(std::string("/models/") + file));
    node->load(nullptr, nullptr);
    return node;
  }
  dSpaceID space() const { return static_cast<dSpaceID>(root->getCollisionSpace()->space); }

  static double number(const char* expression) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    const std::string text = std::string("probe_value = ") + expression;
    if (!LuaManager::getInstance()->DoString(text.c_str())) return -9999;
    lua_getglobal(L, "probe_value");
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
  }

  orvix::utils::AutoRef<orvix::engine::Group> root;
  CaptureAppender log_;
  TempDir disk_;

 private:
  bool wasAsync_ = true;
  int32_t cacheCapacity_ = 0;
};

}  // namespace orvix::test
