// A polygon soup drawn by the OpenGL device through the view under Xvfb:
// a unit quad model placed one unit up and right, seen from above with an
// orthographic camera, drawn by the material its "Skin2" line builds (a
// pass whose material emits magenta and reflects nothing). The quad's pixels are magenta where
// the node put it, and the model's own place and the rest stay black.
#include <gtest/gtest.h>
#include <lua.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/material_script_bindings.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Npolygonsoup;

// 8 pixels a unit: x and y from -4 to 4.
constexpr float kHalfWindow = 4.0f;

// The material line a scene file would hold: one lit pass whose material
// only emits (1, 0, 1), its stage taking the lit colour.
constexpr const char* kMagentaLine =
    "local p = orvix_load.skin2:addNewTech('default'):addPass() "
    "p._bEnableLight = true p._bEnableFog = false p._bEnableZTest = false "
    "p._bEnableZWrite = false p._nCullMode = 2 p._nStageCount = 1 p._nStreamMask = 3 "
    "p._Material._Diffuse = Vector4f(0, 0, 0, 1) p._Material._Ambient = Vector4f(0, 0, 0, 1) "
    "p._Material._Specular = Vector4f(0, 0, 0, 1) p._Material._Emission = Vector4f(1, 0, 1, 1) "
    "local s = p:getStage(0) "
    "s._OpColor._nOperate = TEXTUREOP_REPLACE s._OpColor._nArg1 = TEXTUREARG_DIFFUSE "
    "s._OpAlpha._nOperate = TEXTUREOP_REPLACE s._OpAlpha._nArg1 = TEXTUREARG_DIFFUSE";

class SoupScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    orvix::engine::InstallCharacterStartHooks();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::test::RegisterMaterialScriptBindings();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    const std::string bytes = model_files::SimpleModelFile(model_files::GridModel(1, 1, false));
    std::ofstream(disk_.path() / "quad.sm", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    q5Kernel_CreateDirectory("/soups");
    ASSERT_TRUE(q5Kernel_MountVFS("/soups", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    view_.setRootNode(nullptr);
    root_ = nullptr;
    view_.clear();
    orvix::engine::Node::clearUpdateLists();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/soups");
  }

  TempDir disk_;
  bool wasAsync_ = true;
  ScreenFrameView view_;
  orvix::utils::AutoRef<orvix::engine::Group> root_;
};

TEST_F(SoupScreen, TheSoupAppearsWhereTheNodePutsItInItsLinesMaterial) {
  root_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view_, root_.get()));
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);

  // Placed as scene files place soups: under a transform.
  orvix::utils::AutoRef<orvix::engine::Ntransform> place(q5Kernel_CreateObject("Ntransform"));
  ASSERT_TRUE(place);
  place->setTranslation({1, 1, 0});
  root_->append(orvix::utils::AutoRef<orvix::engine::Node>(place.get()));
  orvix::utils::AutoRef<Npolygonsoup> soup(q5Kernel_CreateObject("Npolygonsoup"));
  ASSERT_TRUE(soup);
  soup->setAttribFile("/soups/quad.sm");
  soup->setAttribSkin2({kMagentaLine});
  place->append(orvix::utils::AutoRef<orvix::engine::Node>(soup.get()));

  for (int frame = 0; frame < 3; ++frame) view_.renderScene(nullptr, nullptr, true);
  ASSERT_TRUE(soup->modelReady());
  ASSERT_TRUE(soup->materialSlots().at(0).skin2);
  const std::vector<uint8_t>& pixels = view_.frames.back();
  // The quad covers x and y 1 to 2: pixels 40 to 47.
  for (int y : {41, 44, 46})
    for (int x : {41, 44, 46})
      EXPECT_TRUE(screenClose(screenPixel(pixels, x, y), {255, 0, 255})) << x << ", " << y;
  const ScreenRgb black = {0, 0, 0};
  EXPECT_TRUE(screenClose(screenPixel(pixels, 36, 36), black)) << "the model's own place";
  EXPECT_TRUE(screenClose(screenPixel(pixels, 50, 44), black));
  EXPECT_TRUE(screenClose(screenPixel(pixels, 44, 38), black));
  EXPECT_TRUE(screenClose(screenPixel(pixels, 10, 10), black));
}

}  // namespace
}  // namespace orvix::test
