// The sample's player avatar drawn through the view under Xvfb: the files
// its makers write beside the sample's player core and equipment look
// table, one "CharacterPlayer" of that core in a scene file, seen from its
// side. Once loaded it stands in its default cycle (idle) with the parts'
// textures on its head, body and legs; walking, its legs and arms swing
// out of the standing figure, and its pose changes along the loop.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "npc_screen_fixture.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/equip_look.h"
#include "orvix/engine/character/texture_merger.h"
#include "sample_avatar.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using Bytes = std::vector<uint8_t>;

// The window across the figure's side, in engine units: the camera looks
// along the engine's -x, so the screen's right is the engine's -z.
constexpr float kHalfWidth = 1.0f, kBottomY = -0.1f, kTopY = 1.9f;

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string ReadTemplate(const std::string& name) {
  return ReadWholeFile(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/" + name);
}

struct Rgb {
  int r, g, b;
};

class SampleAvatarScreen : public CharacterScreen {
 protected:
  void SetUp() override {
    CharacterScreen::SetUp();
    RegisterPlayerClasses();
    const std::string root = disk_.root() + "/";
    struct File {
      const char* part;
      const char* name;
    };
    for (const File& file :
         {File{"skeleton", "avatar.csf"}, File{"head", "head.cmf"}, File{"body", "body.cmf"},
          File{"legs", "legs.cmf"}, File{"idle", "idle.caf"}, File{"walk", "walk.caf"}}) {
      Bytes bytes;
      ASSERT_TRUE(orvix::sample::MakeAvatarFile(file.part, bytes)) << file.part;
      WriteBytes(root + file.name, bytes);
    }
    for (const orvix::sample::AvatarPart& part : orvix::sample::kAvatarParts) {
      Bytes bytes;
      ASSERT_TRUE(orvix::sample::MakeAvatarTexture(part.name, bytes));
      WriteBytes(root + part.name + ".png", bytes);
    }
    const std::string core = ReadTemplate("char/avatar.xml");
    ASSERT_FALSE(core.empty());
    std::ofstream(root + "avatar.xml") << core;
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, config_.root().c_str()));
    std::ofstream(config_.root() + "/equiplook.xml") << ReadTemplate("config/equiplook.xml");
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");

    SceneXmlNode avatar("CharacterPlayer", "avatar");
    avatar.text("file", "/fig/avatar.xml");
    SceneXmlNode sceneRoot("Group", "scene");
    sceneRoot.child(avatar);
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_TRUE(SceneIO::instance().loadSceneText(view_.getDevice(), writeSceneXml({sceneRoot}),
                                                  "/avatar_scene.xml", scene_.get()));
    view_.setRootNode(scene_.get());
    auto* top = dynamic_cast<Group*>(scene_->children().at(0).get());
    ASSERT_NE(top, nullptr);
    avatar_ = dynamic_cast<CharacterPlayer*>(top->children().at(0).get());
    ASSERT_NE(avatar_, nullptr);
    avatar_->setUpdateEnabled(true);
    Camera& camera = view_.getMainCamera();
    camera.setLookAt({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    camera.setOrtho(-kHalfWidth, kHalfWidth, kBottomY, kTopY, 0.1f, 100.0f);
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
  }
  void TearDown() override {
    TextureMerger::getInstance().waitIdle();
    avatar_ = nullptr;
    view_.setRootNode(nullptr);
    scene_.reset();
    ReleasePlayerCaches();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
    CharacterScreen::TearDown();
  }
  // A frame after the time passed.
  void step(float seconds) {
    view_.updateScene(++tick_, seconds);
    view_.renderScene(nullptr, nullptr, true);
  }
  // Frames until the avatar is made and its textures merged, then one
  // drawn with them.
  void settle() {
    for (int n = 0; n < 20 && (n < 2 || avatar_->getRenderer() == nullptr ||
                               avatar_->getRenderer()->pendingMerges() != 0 ||
                               !avatar_->getRenderer()->pending().empty());
         ++n) {
      step(0.0f);
      TextureMerger::getInstance().waitIdle();
    }
    ASSERT_NE(avatar_->getRenderer(), nullptr);
    EXPECT_EQ(avatar_->getRenderer()->pendingMerges(), 0);
    step(0.0f);
  }
  // The last frame's colour at engine height y and screen column x (0 at
  // the window's left), rows from the bottom.
  Rgb colourAt(int x, float y) const {
    const int row = static_cast<int>((y - kBottomY) / (kTopY - kBottomY) * kSide);
    const uint8_t* pixel = &view_.colours[static_cast<size_t>(4 * (row * kSide + x))];
    return {pixel[2], pixel[1], pixel[0]};
  }
  // The last frame's pixels the figure covers: anything but the black
  // background.
  Mask figure() const {
    Mask covered(static_cast<size_t>(kSide * kSide), 0);
    for (size_t i = 0; i < covered.size(); ++i) {
      const uint8_t* pixel = &view_.colours[4 * i];
      covered[i] = pixel[0] > 8 || pixel[1] > 8 || pixel[2] > 8 ? 1 : 0;
    }
    return covered;
  }
  static int differing(const Mask& a, const Mask& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
  }

  TempDir config_;
  CharacterPlayer* avatar_ = nullptr;
  uint32_t tick_ = 1;
};

TEST_F(SampleAvatarScreen, TheAvatarStandsIdleAndThenWalksInAnotherPose) {
  ASSERT_NO_FATAL_FAILURE(settle());
  // Standing: the figure's height of the window, its parts' textures on
  // it (the hair and the face red before blue, the shirt blue, the
  // trousers and boots red before blue).
  for (int n = 0; n < 4; ++n) step(0.05f);
  const Mask standing = figure();
  EXPECT_GT(Count(standing), 600);
  const int middle = kSide / 2;
  struct Place {
    const char* part;
    float y;
    bool blue;
  };
  for (const Place& place : {Place{"head", 1.70f, false}, Place{"shirt", 1.35f, true},
                             Place{"legs", 0.70f, false}, Place{"boots", 0.10f, false}}) {
    SCOPED_TRACE(place.part);
    const Rgb colour = colourAt(middle, place.y);
    EXPECT_GT(colour.r + colour.g + colour.b, 40) << "drawn";
    EXPECT_EQ(colour.b > colour.r, place.blue) << colour.r << "," << colour.g << "," << colour.b;
  }
  // Nothing stands above the head or far beside the standing figure.
  EXPECT_LT(colourAt(middle, 1.86f).r, 9);
  EXPECT_LT(colourAt(4, 0.5f).r + colourAt(kSide - 5, 0.5f).b, 18);

  // Walking, a loop of frames: the legs and arms swing out of the standing
  // figure, and the pose keeps changing along the loop.
  avatar_->clearCycle(0, 0.0f, 0);
  avatar_->doCycle(1, 1.0f, 0.0f, 0);
  std::vector<Mask> walking;
  for (int n = 0; n < 20; ++n) {
    step(0.05f);
    walking.push_back(figure());
  }
  int fromStanding = 0, alongTheLoop = 0;
  for (const Mask& pose : walking) {
    EXPECT_GT(Count(pose), 600);
    fromStanding = std::max(fromStanding, differing(standing, pose));
    alongTheLoop = std::max(alongTheLoop, differing(walking.front(), pose));
  }
  EXPECT_GT(fromStanding, 150);
  EXPECT_GT(alongTheLoop, 150);
}

}  // namespace
}  // namespace orvix::test
