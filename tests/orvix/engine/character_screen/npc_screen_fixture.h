#pragma once
// The scene of the character screen tests: a simple character NPC of the
// test figure in a scene file, drawn by the OpenGL device through the view
// under Xvfb, with the frames kept as masks of lit pixels; and the coverage
// mask the test computes by skinning the same vertices with the character
// library and projecting them.
#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cal3d/model.h"
#include "cal3d/renderer.h"
#include "character_drawing_setup.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"

// Last: the JPEG header it brings defines FAR and NEAR, which the engine's
// headers use as names.
#include "orvix/basic/library_fixtures.h"

namespace orvix::test {

using namespace orvix::engine;

constexpr int kSide = 128;
// The orthographic window the camera sees, in engine units.
constexpr float kLeft = -0.6f, kRight = 1.8f, kBottom = 0.4f, kTop = 2.8f;

// The arm's cycle: the upper arm turns about the library's y axis, which
// swings the arm within the screen plane, and back.
inline void WriteSwing(const std::string& path) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(2.0f);
  auto* track = new CalCoreTrack();
  track->create();
  track->setCoreBoneId(2);
  const float angles[3] = {0.0f, -1.2f, 0.0f};
  for (int k = 0; k < 3; ++k) {
    auto* keyframe = new CalCoreKeyframe();
    keyframe->create();
    keyframe->setTime(1.0f * k);
    keyframe->setTranslation(CalVector(0.3f, 0.0f, 0.6f));
    keyframe->setRotation(Cal3dTurn(angles[k], 0.0f, 1.0f, 0.0f));
    track->addCoreKeyframe(keyframe);
  }
  animation->addCoreTrack(track);
  CalCoreAnimationPtr owned = animation;
  CalSaver::saveCoreAnimation(path, owned.get());
}

// Show 0: torso and arm, a skin per line for slots 0 and 1 in turn; show
// 1: torso and head, whose skins name their slots (the head's material
// thread is 2). Every skin is the texture beside the file. Action 1 is the
// swing.
inline const char* const kNpcFile =
    "<npc csf=\"figure.csf\">\n"
    "  <show id=\"0\" mesh=\"torso.cmf\" tex0=\"skin.png\"/>\n"
    "  <show id=\"0\" mesh=\"arm.cmf\" tex0=\"skin.png\"/>\n"
    "  <show id=\"1\" skinslot=\"3\">\n"
    "    <skin index=\"0\" tex0=\"skin.png\"/><skin index=\"2\" tex0=\"skin.png\"/>\n"
    "    <mesh file=\"torso.cmf\"/><mesh file=\"head.cmf\"/>\n"
    "  </show>\n"
    "  <action id=\"1\" animation=\"swing.caf\"/>\n"
    "</npc>\n";

// The skin's one colour, RGBA: its green alone marks a pixel as lit.
inline constexpr uint8_t kSkin[4] = {200, 230, 40, 255};

inline void WriteSkin(const std::string& path) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), kSkin, kSkin + 4);
  const auto png = WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

using Mask = std::vector<uint8_t>;

// Pixel (x, y) from the bottom left is covered when its centre lies in a
// triangle of the model's skinned vertices, turned into engine axes and
// projected by the orthographic window.
inline Mask CoverageMask(CalModel* model) {
  Mask mask(static_cast<size_t>(kSide * kSide), 0);
  CalRenderer* renderer = model->getRenderer();
  if (!renderer->beginRendering()) return mask;
  for (int m = 0; m < renderer->getMeshCount(); ++m) {
    for (int s = 0; s < renderer->getSubmeshCount(m); ++s) {
      if (!renderer->selectMeshSubmesh(m, s)) continue;
      std::vector<float> v(3u * static_cast<size_t>(renderer->getVertexCount()));
      std::vector<CalIndex> faces(3u * static_cast<size_t>(renderer->getFaceCount()));
      renderer->getVertices(v.data());
      renderer->getFaces(faces.data());
      auto screen = [&](CalIndex i, float& sx, float& sy) {
        const float x = v[3u * static_cast<size_t>(i)];
        const float y = v[3u * static_cast<size_t>(i) + 2];  // library z is engine y
        sx = (x - kLeft) / (kRight - kLeft) * kSide;
        sy = (y - kBottom) / (kTop - kBottom) * kSide;
      };
      for (size_t f = 0; f + 2 < faces.size(); f += 3) {
        float ax, ay, bx, by, cx, cy;
        screen(faces[f], ax, ay);
        screen(faces[f + 1], bx, by);
        screen(faces[f + 2], cx, cy);
        const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (std::fabs(area) < 1e-6f) continue;
        for (int py = 0; py < kSide; ++py) {
          for (int px = 0; px < kSide; ++px) {
            const float x = px + 0.5f, y = py + 0.5f;
            const float w0 = ((bx - x) * (cy - y) - (by - y) * (cx - x)) / area;
            const float w1 = ((cx - x) * (ay - y) - (cy - y) * (ax - x)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) mask[static_cast<size_t>(py * kSide + px)] = 1;
          }
        }
      }
    }
  }
  renderer->endRendering();
  return mask;
}

// Whether any pixel within two of (x, y) has the value.
inline bool NearValue(const Mask& mask, int x, int y, uint8_t value) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= kSide || py >= kSide) continue;
      if (mask[static_cast<size_t>(py * kSide + px)] == value) return true;
    }
  return false;
}

// The pixels the frame lit against the mask: a lit pixel needs a covered
// one within two pixels, a covered pixel whose neighbourhood is all
// covered must be lit. The count of pixels that break either rule.
inline int MaskMismatches(const Mask& lit, const Mask& mask) {
  int bad = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool on = lit[static_cast<size_t>(y * kSide + x)] != 0;
      if (on && !NearValue(mask, x, y, 1)) ++bad;
      if (!on && !NearValue(mask, x, y, 0)) ++bad;
    }
  return bad;
}

inline int Count(const Mask& mask) {
  int n = 0;
  for (uint8_t v : mask) n += v;
  return n;
}

// Keeps each frame's colour buffer as a mask of the pixels brighter than
// the black background, and the last frame's colours.
class NpcView : public View {
 public:
  std::vector<Mask> frames;
  std::vector<uint8_t> colours;
  void onCameraDrawn(Camera*) override {
    std::vector<uint8_t> buffer(static_cast<size_t>(kSide * kSide * 4));
    getDevice()->ReadColorBuffer(0, 0, kSide, kSide, static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), buffer.data());
    Mask lit(static_cast<size_t>(kSide * kSide), 0);
    for (size_t i = 0; i < lit.size(); ++i) lit[i] = buffer[4 * i + 1] > 128 ? 1 : 0;
    frames.push_back(std::move(lit));
    colours = std::move(buffer);
  }
};

class CharacterScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCharacterDrawingClasses();
    q5Kernel_RegisterObjectType("CoreCharacterSimple", &createEngineObject<CoreCharacterSimple>,
                                &destroyEngineObject<CoreCharacterSimple>,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    q5Kernel_CreateDirectory("/fig");
    ASSERT_TRUE(q5Kernel_MountVFS("/fig", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    WriteFigureFiles(disk_);
    WriteSwing(disk_.root() + "/swing.caf");
    WriteSkin(disk_.root() + "/skin.png");
    std::ofstream(disk_.root() + "/npc.charsimple") << kNpcFile;
    // The character materials, where the game keeps its material scripts.
    q5Kernel_CreateDirectory("/skin2");
    ASSERT_TRUE(q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_TEST_SKIN2));
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    ASSERT_TRUE(LoadCharacterMaterials());
  }
  void TearDown() override {
    npc_ = nullptr;
    scene_.reset();
    view_.clear();
    Ncharsimple::ClearCoreCache();
    Character::releasePools();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fig");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
  }

  // Opens the view on the scene file with the NPC and frames the figure.
  void openScene() {
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    SceneXmlNode npc("Ncharsimple", "npc");
    npc.text("file", "/fig/npc.charsimple").text("cycle", "1");
    SceneXmlNode root("Group", "scene");
    root.child(npc);
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_TRUE(SceneIO::instance().loadSceneText(view_.getDevice(), writeSceneXml({root}),
                                                  "/scene.xml", scene_.get()));
    view_.setRootNode(scene_.get());
    lookOrtho(kLeft, kRight, kBottom, kTop);
    // The file's root group holds the NPC.
    ASSERT_EQ(scene_->children().size(), 1u);
    auto* top = dynamic_cast<Group*>(scene_->children()[0].get());
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->children().size(), 1u);
    npc_ = dynamic_cast<Ncharsimple*>(top->children()[0].get());
    ASSERT_NE(npc_, nullptr) << top->children()[0]->GetClassName();
    npc_->setUpdateEnabled(true);
  }
  // The main camera looks down the engine's -z at the window, on black.
  void lookOrtho(float left, float right, float bottom, float top) {
    Camera& camera = view_.getMainCamera();
    camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    camera.setOrtho(left, right, bottom, top, 0.1f, 100.0f);
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
  }
  // Whether the NPC has batches and each has the material its skin made.
  bool materialsMade() const {
    auto* renderer = dynamic_cast<CharacterRenderCommon*>(npc_->getRenderer());
    if (renderer == nullptr || renderer->batches().empty()) return false;
    for (auto& [slot, batch] : renderer->batches())
      if (batch->getMaterial() == nullptr) return false;
    return true;
  }
  // Frames until the batches have their material from the script and a
  // frame was drawn with them (the first frame builds the batches).
  const Mask& settled() {
    for (int n = 0; n < 10 && (n < 2 || !materialsMade()); ++n)
      view_.renderScene(nullptr, nullptr, true);
    EXPECT_TRUE(materialsMade()) << "the skin's material was made";
    view_.renderScene(nullptr, nullptr, true);
    return view_.frames.back();
  }
  // Whether the last frame's pixel at (x, y) from the bottom left, read as
  // BGRA, has the skin's colour.
  bool skinAt(int x, int y) const {
    const uint8_t* pixel = &view_.colours[static_cast<size_t>(4 * (y * kSide + x))];
    for (int c = 0; c < 3; ++c)
      if (std::abs(pixel[2 - c] - kSkin[c]) > 8) return false;
    return true;
  }

  TempDir disk_;
  bool wasAsync_ = orvix::kernel::ResLoader::instance().isAsyncLoad();
  NpcView view_;
  orvix::utils::AutoRef<Group> scene_;
  Ncharsimple* npc_ = nullptr;
};

}  // namespace orvix::test
