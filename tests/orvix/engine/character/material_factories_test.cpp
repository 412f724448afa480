// The four material factories of a character batch call the character
// material script of the test data, which fills the batch's new material:
// its program-free technique with one pass, the stages and the texture
// files each function is given.
#include <gtest/gtest.h>
#include <lua.h>

#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::CharRenderDatas;

// The size of `files` sets how many stages have their texture checked, and entry s is compared
// with stage s. `stages` is checked on its own, so a stage with no expected file still counts.
struct FactoryCase {
  const char* name;
  std::function<void(CharRenderDatas&)> call;
  int32_t stages;
  std::vector<std::string> files;  // stage by stage
};

TEST(CharacterMaterialFactories, EachFactoryFillsTheMaterialThroughTheScript) {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::Skin2::registerClass();
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regObjectScript(L);
  orvix::script::regMathTypes(L);
  orvix::engine::registerSkin2Interface(L);
  q5Kernel_CreateDirectory("/skin2");
  // The script is opened through the /skin2 path, so a failed mount ends the test here, before the
  // script load could fail for a less obvious reason.
  ASSERT_TRUE(q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_TEST_SKIN2));
  ASSERT_TRUE(LuaUtil::DoFile("/skin2/character/character_materials.lua"));

  const FactoryCase cases[] = {
      {"normal", [](CharRenderDatas& d) { d.CreateSkinNormal("/c/main.png"); }, 1, {"main.png"}},
      {"flow",
       [](CharRenderDatas& d) { d.CreateSkinEffect("/c/main.png", "/c/strip.png", 0); },
       2,
       {"main.png", "strip.png"}},
      {"normal map",
       [](CharRenderDatas& d) { d.CreateSkinEffect("/c/main.png", "/c/n.png", 1); },
       1,
       {"main.png"}},
      {"three layers",
       [](CharRenderDatas& d) {
         // This row and the next pass the same three layer paths and differ only in the flag: true
         // expects stages l0, l1, l2, false expects l0 alone.
         d.createSkin2_CharacterCvEx("/c/l0.png", "/c/l1.png", "/c/l2.png", true);
       },
       3,
       {"l0.png", "l1.png", "l2.png"}},
      {"one layer",
       [](CharRenderDatas& d) {
         d.createSkin2_CharacterCvEx("/c/l0.png", "/c/l1.png", "/c/l2.png", false);
       },
       1,
       {"l0.png"}},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both objects are new for each case, so the material found below comes from this row's call
    // and an error logged by one row is not charged to the next.
    CaptureAppender log;
    CharRenderDatas datas;
    c.call(datas);
    orvix::engine::Skin2* material = datas.getMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->_nType, 6);
    orvix::engine::Technique2* technique = material->getTech("default");
    ASSERT_NE(technique, nullptr) << "the script filled the material";
    ASSERT_EQ(technique->getPassCount(), 1);
    orvix::engine::Pass2* pass = technique->getPass(0);
    // The count follows what the script sets up, not the number of paths passed: the normal map
    // row hands over two files but expects one stage.
    EXPECT_EQ(pass->_nStageCount, c.stages);
    EXPECT_TRUE(pass->_sGPUProgram2VS.empty()) << "drawn on the processor path";
    for (size_t s = 0; s < c.files.size(); ++s) {
      const orvix::engine::TextureDef2* def = pass->getTextureDef(static_cast<uint32_t>(s));
      // Exactly one file per stage is required before `_files[0]` is read.
      ASSERT_EQ(def->_files.size(), 1u) << s;
      const std::string& file = def->_files[0];
      // Only the tail is compared, so the folder part may differ. For "/c/main.png" (11
      // characters) and "main.png" (8) the substring starts at 3 and gives "main.png".
      EXPECT_EQ(file.substr(file.size() - c.files[s].size()), c.files[s]) << file;
    }
    EXPECT_FALSE(log.contains("error occurred")) << c.name;
  }
  // The resource cache and the mount outlive the test body, so both are released here, the cache
  // first, while /skin2 is still mounted.
  orvix::kernel::q5Resource::clearCache();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
}

}  // namespace
}  // namespace orvix::test
