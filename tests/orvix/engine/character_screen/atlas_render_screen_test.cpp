// The atlas character renderers on the OpenGL device: slot textures from
// solid-colour PNG files merged into their regions of the merged textures
// (checked texel by texel against an image composed on the processor, on
// the processor copy and on the texture read back from OpenGL), the body
// held back while a merge job is outstanding, re-tinting, and the
// distribution of submeshes by slot and by the robe flag.
#include <png.h>

#include <fstream>

#include "npc_screen_fixture.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/library_fixtures.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/char_render_fixture.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/glrender/gl_texture.h"
#include "support/capture_appender.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::AtlasLayout;
using orvix::engine::CharacterRenderCv;
using orvix::engine::CharacterRenderS2;
using orvix::engine::TextureMerger;
using Bytes = std::vector<uint8_t>;

// An avatar of either renderer kind with the robe flag of the test.
class AtlasAvatar : public FigureCharacter, public orvix::engine::AvatarBodyFlags {
 public:
  orvix::engine::CharacterRender* createRenderer() override {
    if (common) return FigureCharacter::createRenderer();
    if (cv) return new CharacterRenderCv(this);
    return new CharacterRenderS2(this);
  }
  bool bodyRobe() const override { return robe; }
  bool bodyBigSleeve() const override { return false; }
  bool bodyRobeOrBigTrousers() const override { return false; }
  bool cv = true;
  bool common = false;
  bool robe = false;
};

Bytes solid(uint32_t size, std::array<uint8_t, 4> rgba) {
  Bytes out;
  for (uint32_t i = 0; i < size * size; ++i) out.insert(out.end(), rgba.begin(), rgba.end());
  return out;
}

class AtlasScreen : public CharacterScreen {
 protected:
  void SetUp() override {
    CharacterScreen::SetUp();
    if (HasFatalFailure()) return;
    RegisterTestClass<FigureCore>("FigureCore");
    RegisterTestClass<AtlasAvatar>("AtlasAvatar");
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    ASSERT_TRUE(CharacterRenderCv::setLayoutSizes(256, 256, 0, 0, 0, 0));
    ASSERT_TRUE(CharacterRenderS2::setLayoutSizes(128, 128, 256, 32));
    // 64 texels a side, and 256 ("wide-") to cover a whole merged texture.
    for (const auto& [name, colour] : colours_)
      for (uint32_t side : {64u, 256u}) {
        const Bytes png = WritePng(side, side, PNG_COLOR_TYPE_RGBA, 8, solid(side, colour));
        std::ofstream(disk_.root() + "/" + (side == 64 ? "" : "wide-") + name + ".png",
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
      }
  }
  void TearDown() override {
    TextureMerger::getInstance().holdWorker(false);
    TextureMerger::getInstance().waitIdle();
    avatar_ = nullptr;
    core_ = nullptr;
    AtlasLayout::resetDefaults();
    CharacterScreen::TearDown();
  }
  // An avatar on the figure with the torso (slot 0), arm (slot 1, part 6)
  // and head (slot 2) meshes attached.
  void makeAvatar(bool cv, bool common = false) {
    avatar_ = nullptr;
    core_ = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
    core_->setSkeletonFile("/fig/figure.csf");
    orvix::kernel::ResLoader::instance().load(core_.get(), true);
    avatar_ = orvix::utils::AutoRef<AtlasAvatar>(q5Kernel_CreateObject("AtlasAvatar"));
    avatar_->cv = cv;
    avatar_->common = common;
    ASSERT_TRUE(avatar_->create(core_.get()));
    ASSERT_TRUE(avatar_->attachMesh("/fig/torso.cmf", 0));
    ASSERT_TRUE(avatar_->attachMesh("/fig/arm.cmf", 6));
    ASSERT_TRUE(avatar_->attachMesh("/fig/head.cmf", 2));
    for (int n = 0; n < 4 && avatar_->pendingMeshCount() > 0; ++n)
      avatar_->load(view_.getDevice(), nullptr);
    ASSERT_EQ(avatar_->pendingMeshCount(), 0u);
  }
  orvix::engine::SkinInfo textures(const std::string& name,
                                   std::array<float, 4> tone = {1, 1, 1, 1}) {
    orvix::engine::SkinInfo skin;
    skin.kind = 2;
    skin.files = {"/fig/" + name + ".png"};
    skin.tones = {tone};
    return skin;
  }
  // The processor copy of a merged texture, and its read-back from OpenGL
  // as the same blue-first bytes.
  static Bytes processor(orvix::glrender::ITexture* texture) {
    auto* gl = dynamic_cast<orvix::glrender::IGLTexture*>(texture);
    Bytes pixels;
    EXPECT_TRUE(gl != nullptr && gl->ReadProcessorLevel(0, &pixels, nullptr, nullptr));
    return pixels;
  }
  Bytes readBack(orvix::glrender::ITexture* texture) {
    Bytes pixels(texture->GetWidth() * texture->GetHeight() * 4);
    EXPECT_TRUE(texture->GetTexImage(orvix::basic::PF_BGRA8, pixels.data(), 0));
    return pixels;
  }
  static void paint(Bytes& image, uint32_t width, int x, int y, int w, int h,
                    std::array<uint8_t, 4> bgra) {
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col)
        std::copy(bgra.begin(), bgra.end(), image.begin() + (row * width + col) * 4);
  }
  // Collects into a fresh recorder; the avatar's batches handed over.
  size_t collected() {
    RecordingCollector collector;
    avatar_->getRenderer()->collect(view_.getDevice(), &collector);
    return collector.of(avatar_.get()).size();
  }

  const std::vector<std::pair<std::string, std::array<uint8_t, 4>>> colours_ = {
      {"red", {200, 20, 10, 255}},
      {"green", {30, 180, 40, 255}},
      {"blue", {10, 40, 220, 255}},
      {"white", {255, 255, 255, 255}}};
  orvix::utils::AutoRef<FigureCore> core_;
  orvix::utils::AutoRef<AtlasAvatar> avatar_;
};

TEST_F(AtlasScreen, TheSingleBatchRendererMergesEachSlotIntoItsRegionAndWaitsForTheMerge) {
  makeAvatar(true);
  auto* renderer = dynamic_cast<CharacterRenderCv*>(avatar_->getRenderer());
  ASSERT_NE(renderer, nullptr);
  orvix::kernel::AttribVec4 skin{{0.5f, 0.25f, 1.0f, 1.0f}};
  avatar_->setAttribSkinColor(skin);
  orvix::glrender::ITexture* merged = renderer->layerTexture(0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetWidth(), 256u);
  Bytes expected = processor(merged);

  TextureMerger::getInstance().holdWorker(true);
  ASSERT_TRUE(renderer->setSlotSkin(view_.getDevice(), 3, textures("red")));
  ASSERT_TRUE(renderer->setSlotSkin(view_.getDevice(), 8, textures("green")));
  ASSERT_TRUE(renderer->setSlotSkin(view_.getDevice(), 10, textures("blue")));  // no region
  EXPECT_FALSE(renderer->setSlotSkin(view_.getDevice(), 14, textures("blue")));
  EXPECT_EQ(collected(), 0u);  // three jobs held: nothing of the body
  EXPECT_EQ(renderer->pendingMerges(), 3);
  EXPECT_TRUE(renderer->pending().empty());
  TextureMerger::getInstance().holdWorker(false);
  TextureMerger::getInstance().waitIdle();
  EXPECT_EQ(renderer->pendingMerges(), 0);
  EXPECT_EQ(collected(), 1u);

  // Slot 3 plain at (192, 128), 64 x 64; slot 8 (masked, with the skin
  // colour) at (128, 0), 128 x 128 from the 64-texel source's 64 texels.
  paint(expected, 256, 192, 128, 64, 64, {10, 20, 200, 255});
  Bytes green = solid(1, {40, 180, 30, 255});
  const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  orvix::basic::ModulateColor(green.data(), 1, 1, tint, 1);
  paint(expected, 256, 128, 0, 64, 64, {green[0], green[1], green[2], green[3]});
  EXPECT_EQ(processor(merged), expected);
  EXPECT_EQ(readBack(merged), expected);

  // A new skin colour re-requests slot 8's texture and merges it again.
  orvix::kernel::AttribVec4 grey{{0.5f, 0.5f, 0.5f, 1.0f}};
  avatar_->setAttribSkinColor(grey);
  renderer->refreshSlotColour(8);
  TextureMerger::getInstance().holdWorker(true);
  EXPECT_EQ(collected(), 0u);
  EXPECT_EQ(renderer->pendingMerges(), 1);
  TextureMerger::getInstance().holdWorker(false);
  TextureMerger::getInstance().waitIdle();
  EXPECT_EQ(collected(), 1u);
  EXPECT_FLOAT_EQ(renderer->slotColour(8)[0], 0.5f);
}

TEST_F(AtlasScreen, TheSplitRendererKeepsLayersApartAndGivesSlotZeroToTheHead) {
  makeAvatar(false);
  auto* renderer = dynamic_cast<CharacterRenderS2*>(avatar_->getRenderer());
  ASSERT_NE(renderer, nullptr);
  orvix::glrender::ITexture* merged = renderer->mainTexture();
  ASSERT_NE(merged, nullptr);
  Bytes expected = processor(merged);
  orvix::engine::SkinInfo twoLayers = textures("red", {1.02f, 1, 1, 1});
  twoLayers.files.push_back("/fig/blue.png");
  ASSERT_TRUE(renderer->setSlotSkin(view_.getDevice(), 3, twoLayers));
  ASSERT_TRUE(renderer->setSlotSkin(view_.getDevice(), 8, textures("green", {1.005f, 1, 1, 1})));
  EXPECT_EQ(renderer->layeredBatch(), nullptr);
  collected();
  TextureMerger::getInstance().waitIdle();
  ASSERT_NE(renderer->layeredBatch(), nullptr);
  ASSERT_NE(renderer->stripTexture(), nullptr);
  EXPECT_EQ(renderer->stripTexture()->GetWidth(), 256u);

  // Slot 3 tinted by (1.02, 1, 1, 1) at (96, 64), 32 x 32 from level 1;
  // slot 8 white (plain whatever the mask) at (64, 0), 64 x 64.
  Bytes red = solid(1, {10, 20, 200, 255});
  const float tint[4] = {1.02f, 1, 1, 1};
  orvix::basic::ModulateColor(red.data(), 1, 1, tint, 0);
  paint(expected, 128, 96, 64, 32, 32, {red[0], red[1], red[2], red[3]});
  paint(expected, 128, 64, 0, 64, 64, {40, 180, 30, 255});
  EXPECT_EQ(processor(merged), expected);
  EXPECT_EQ(readBack(merged), expected);
  // Layer 1 of slot 3 in the strip's fourth column, the strip's full height.
  Bytes strip = processor(renderer->stripTexture());
  Bytes blue = solid(1, {220, 40, 10, 255});
  orvix::basic::ModulateColor(blue.data(), 1, 1, tint, 0);  // the first tone for every layer
  for (int x : {96, 127})
    for (int y : {0, 31})
      EXPECT_EQ(Bytes(strip.begin() + (y * 256 + x) * 4, strip.begin() + (y * 256 + x + 1) * 4),
                blue)
          << x << "," << y;
  EXPECT_EQ(strip[(0 * 256 + 128) * 4 + 0], 0);

  // Slot 0 (the torso) goes to the head batch, the others to the main one.
  renderer->onMeshAttached(0);
  renderer->distributeSubmeshes();
  ASSERT_EQ(renderer->headBatch()->submeshes().size(), 1u);
  EXPECT_EQ(renderer->headBatch()->submeshes()[0].mesh, 0);
  EXPECT_EQ(renderer->mainBatch()->submeshes().size(), 2u);
  // With the robe the arm (part 6) leaves the main batch.
  avatar_->robe = true;
  renderer->distributeSubmeshes();
  ASSERT_EQ(renderer->mainBatch()->submeshes().size(), 1u);
  EXPECT_EQ(renderer->mainBatch()->submeshes()[0].mesh, 2);
  EXPECT_EQ(renderer->headBatch()->submeshes().size(), 1u);
}

// Drawn by the view: while the worker is held the body is absent from the
// frame; once the merge is done the body shows, in the merged colour where
// its batches sample the merged textures. The single-batch renderer
// draws its three layers (the layered technique), the second and third
// white.
TEST_F(AtlasScreen, TheBodyIsAbsentFromTheFrameWhileItsMergeIsHeld) {
  orvix::engine::Skin2Config& config = orvix::engine::Skin2Config::getInstance();
  config.SetTechName(13, "layered");
  for (bool cv : {true, false}) {
    makeAvatar(cv);
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_TRUE(scene_->append(orvix::engine::Group::NodeRef(avatar_.get())));
    view_.setRootNode(scene_.get());
    Camera& camera = view_.getMainCamera();
    camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    camera.setOrtho(kLeft, kRight, kBottom, kTop, 0.1f, 100.0f);
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
    avatar_->setUpdateEnabled(true);
    view_.updateScene(2, 0.05f);
    TextureMerger::getInstance().holdWorker(true);
    // Slot 3's region is the whole texture, so that the body, whose texture
    // coordinates span the merged texture, shows one colour at every level;
    // every slot takes the green texture, and white on the other layers.
    CharacterRenderCv::setLayoutEntry(3, 0, 0, 1, 1);
    CharacterRenderS2::setLayoutEntry(3, 0, 0, 1, 1);
    orvix::engine::SkinInfo layers = textures("wide-green");
    layers.files.push_back("/fig/wide-white.png");
    layers.files.push_back("/fig/wide-white.png");
    layers.tones.resize(3, {1, 1, 1, 1});
    for (int32_t slot = 0; slot < 14; ++slot)
      avatar_->getRenderer()->setSlotSkin(view_.getDevice(), slot,
                                          cv ? layers : textures("wide-green"));
    for (int n = 0; n < 3; ++n) view_.renderScene(nullptr, nullptr, true);
    EXPECT_GT(avatar_->getRenderer()->pendingMerges(), 0) << cv;
    EXPECT_EQ(Count(view_.frames.back()), 0) << cv;
    TextureMerger::getInstance().holdWorker(false);
    TextureMerger::getInstance().waitIdle();
    EXPECT_EQ(avatar_->getRenderer()->pendingMerges(), 0) << cv;
    for (int n = 0; n < 3; ++n) view_.renderScene(nullptr, nullptr, true);
    EXPECT_GT(Count(view_.frames.back()), 50) << cv;
    // Lit pixels carry the green texture's colour (read blue first).
    int lit = 0, green = 0;
    for (size_t i = 0; i < view_.frames.back().size(); ++i) {
      if (view_.frames.back()[i] == 0) continue;
      ++lit;
      const uint8_t* pixel = &view_.colours[4 * i];
      if (std::abs(pixel[0] - 40) <= 8 && std::abs(pixel[1] - 180) <= 8 &&
          std::abs(pixel[2] - 30) <= 8)
        ++green;
    }
    // The split renderer's head batch (the torso, slot 0) has no face skin
    // and so no material: it is drawn untextured.
    if (cv)
      EXPECT_EQ(green, lit);
    else
      EXPECT_GT(green, 30);
    avatar_->setUpdateEnabled(false);
    view_.setRootNode(nullptr);
    scene_ = nullptr;
  }
  config.SetTechName(13, config.defaultName());
}

TEST_F(AtlasScreen, SkinKindsTheRenderersDoNotTakeAreRefused) {
  for (bool cv : {true, false}) {
    makeAvatar(cv);
    CaptureAppender log;
    orvix::engine::SkinInfo script;
    script.kind = 1;
    script.files = {"material.lua"};
    EXPECT_FALSE(avatar_->getRenderer()->setSlotSkin(view_.getDevice(), 2, script));
    EXPECT_TRUE(log.contains(cv ? "CharacterCv does not support skin config (material.lua)\r\n"
                                : "CharacterS2 does not support skin config (material.lua)\r\n"));
    EXPECT_FALSE(avatar_->getRenderer()->setSlotSkin(view_.getDevice(), -1, textures("red")));
    EXPECT_TRUE(log.contains("::setSlotSkin] Invalid slot -1.\r\n"));
    // A region without texels copies nothing and counts as done.
    EXPECT_FALSE(avatar_->getRenderer()->setTex(10, 0, nullptr, nullptr));
  }
}

// A skin file is asked for at the avatar's load priority, its textures
// forced to the slot's creation flags: the atlas renderers keep their skins'
// textures on the processor to merge them (0x280010), except the face skin
// of the split renderer, which its head batch draws from OpenGL (0x10); the
// common renderer forces none.
TEST_F(AtlasScreen, SkinFilesTakeTheSlotsCreationFlagsAndTheAvatarsPriority) {
  struct Case {
    const char* renderer;
    bool cv, common;
    int32_t slot;
    uint32_t forced;
  };
  const Case cases[] = {{"single-batch", true, false, 2, 0x280010},
                        {"single-batch", true, false, 11, 0x280010},
                        {"split", false, false, 2, 0x280010},
                        {"split", false, false, 11, 0x10},
                        {"common", false, true, 2, 0}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " slot " + std::to_string(c.slot));
    makeAvatar(c.cv, c.common);
    avatar_->setAttribPriority(100);
    orvix::engine::SkinInfo file;
    file.kind = 0;
    // A path of its own each time: skins are shared by path.
    file.files = {"/fig/flags" + std::to_string(++made) + ".skin"};
    ASSERT_TRUE(avatar_->getRenderer()->setSlotSkin(view_.getDevice(), c.slot, file));
    const orvix::engine::Skin* skin = nullptr;
    for (const orvix::engine::PendingSkin& record : avatar_->getRenderer()->pending())
      if (record.slot == c.slot && record.layer == 0) skin = record.skin.get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->textureFlags(), static_cast<uint32_t>(100 - 4096));
    EXPECT_EQ(skin->textureOptionA(), c.forced);
    EXPECT_EQ(skin->textureOptionB(), 0u);
  }
}

}  // namespace
}  // namespace orvix::test
