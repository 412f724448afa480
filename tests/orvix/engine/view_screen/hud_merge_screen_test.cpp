// HUD batch merging drawn on the OpenGL device under Xvfb: three hundred
// quads in the screen bucket, each placed by its own projection, drawn with
// "_bMergeHUD" off and on. Half show their vertex colour, half a texture of
// four texels times their vertex colour, so each of their pixels comes
// from its own texture coordinate. The pictures are the same pixel for
// pixel, and the device's draw-call counter shows one draw per merged
// material group in place of one per quad.
#include <memory>
#include <vector>

#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2_config.h"
#include "queue_screen_fixture.h"
#include "support/colour_quads.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

constexpr int kHudColumns = 20;
constexpr int kHudRows = 15;
constexpr int kHudCell = 3;  // pixels; each quad covers 2 x 2 of them
constexpr int kTexturedFrom = kHudColumns * kHudRows / 2;

class HudMergeScreen : public QueueScreenTest {
 protected:
  void SetUp() override {
    QueueScreenTest::SetUp();
    savedMerge_ = orvix::engine::g_bMergeHUD.load();
    camera.setViewport(0, 0, kSize, kSize);
    materials.push_back(VertexColourSkin2(31, false));
    coloured = materials.back().get();
    materials.push_back(TexturedSkin2(32));
    textured = materials.back().get();
    // One quad of two pixels a side at the origin's corner, indexed as two
    // triangles; each copy is moved into its cell by its projection.
    const float pixel = 2.0f / kSize;
    const Vector3f corners[4] = {
        {0, 0, 0.5f}, {2 * pixel, 0, 0.5f}, {2 * pixel, 2 * pixel, 0.5f}, {0, 2 * pixel, 0.5f}};
    const Vector2f coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < kHudColumns * kHudRows; ++i) {
      const uint32_t abgr = 0xFF000000u | uint32_t((i * 37) % 256) << 16 |
                            uint32_t((i * 11) % 256) << 8 | uint32_t(40 + (i * 5) % 200);
      quads.push_back(ColourQuad(corners, abgr));
      quads.back()->_screenSpace = true;
      if (i >= kTexturedFrom) {
        quads.back()->addTexCoords(0, coords, 4);
        quads.back()->_streamFlags |= RenderDatas::stageBits(0, 2);
      }
    }
  }
  // Texture x vertex colour; the texture has four texels of four colours,
  // and the pixel centres of a 2 x 2 quad fall on the texel centres.
  Skin2::Ref TexturedSkin2(uint32_t shaderId) {
    const uint8_t texels[16] = {255, 255, 255, 255, 255, 64, 64,  255,
                                64,  255, 64,  255, 64,  64, 255, 255};
    texture_ =
        device->CreateTexture("$hudTexels", texels, 2, 2, 0, 0,
                              orvix::glrender::TEXTURE_2D | orvix::glrender::TEXTURE_NOMIPMAP);
    EXPECT_TRUE(texture_);
    Skin2::Ref skin;
    orvix::engine::Pass2* pass = UnlitSkin2Pass(shaderId, skin);
    pass->_nStreamMask =
        RenderDatas::kPositionFlag | RenderDatas::kColorFlag | RenderDatas::stageBits(0, 2);
    pass->getStage(0)->_OpColor = {2, 3, 2, 0, 1};  // texture x vertex colour
    pass->getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
    pass->getTextureDef(0)->addFile("$hudTexels");
    EXPECT_EQ(skin->loadToDevice(nullptr), 3u);
    return skin;
  }
  void TearDown() override {
    orvix::engine::g_bMergeHUD = savedMerge_;
    texture_ = orvix::utils::AutoRef<orvix::glrender::ITexture>();
    QueueScreenTest::TearDown();
  }

  // One frame of the HUD: its picture and its draw calls, indexed or not.
  std::vector<Rgba> drawHud(bool merge, int& drawCalls) {
    orvix::engine::g_bMergeHUD = merge;
    const float pixel = 2.0f / kSize;
    for (int i = 0; i < kHudColumns * kHudRows; ++i) {
      const int column = i % kHudColumns;
      const int row = i / kHudColumns;
      collector->_hudRect[0] = 2 + column * kHudCell;
      collector->_hudRect[1] = 2 + row * kHudCell;
      collector->_hudRect[2] = 2;
      collector->_hudRect[3] = 2;
      const Matrix44f place = translationMatrix(-1.0f + (2 + column * kHudCell) * pixel,
                                                -1.0f + (2 + row * kHudCell) * pixel, 0.0f);
      const bool withTexture = i >= kTexturedFrom;
      collector->queueSkin2Batch(quads[i].get(), identity, place, withTexture ? textured : coloured,
                                 nullptr, 3, 0, 0.0f, withTexture ? 32 : 31, 0,
                                 orvix::engine::TextureRef());
    }
    device->BeginFrame();
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    collector->sortQueue();
    RenderQueue::updatePendingRenderDatas(device.get());
    collector->draw(device.get());
    device->EndFrame();
    drawCalls = device->GetLastDrawCallCount() + device->GetLastIndexedDrawCallCount();
    std::vector<uint8_t> bytes(size_t(kSize) * kSize * 4);
    EXPECT_TRUE(device->ReadColorBuffer(0, 0, kSize, kSize, static_cast<PixelFormat>(0),
                                        static_cast<PixelType>(5), bytes.data()));
    std::vector<Rgba> picture;
    for (size_t i = 0; i < bytes.size(); i += 4)
      picture.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    collector->clear();
    return picture;
  }

  Skin2* coloured = nullptr;
  Skin2* textured = nullptr;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  bool savedMerge_ = true;
};

TEST_F(HudMergeScreen, MergedAndSeparateHudsLookTheSameWithFarFewerDraws) {
  int separateDraws = 0;
  int mergedDraws = 0;
  const std::vector<Rgba> separate = drawHud(false, separateDraws);
  const std::vector<Rgba> merged = drawHud(true, mergedDraws);
  // A second merged frame reuses the pool's render data.
  int againDraws = 0;
  const std::vector<Rgba> again = drawHud(true, againDraws);

  int lit = 0;
  for (const Rgba& p : separate) lit += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
  EXPECT_EQ(lit, kHudColumns * kHudRows * 4) << "every quad covers its 2 x 2 pixels";
  // A textured quad shows its four texels, one per pixel.
  const int x = 2 + (kTexturedFrom % kHudColumns) * kHudCell;
  const int y = 2 + (kTexturedFrom / kHudColumns) * kHudCell;
  const Rgba block[4] = {separate[y * kSize + x], separate[y * kSize + x + 1],
                         separate[(y + 1) * kSize + x], separate[(y + 1) * kSize + x + 1]};
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(block[a], block[b]) << "pixels " << a << " and " << b << " of a textured quad";
  int differing = 0;
  for (size_t i = 0; i < separate.size(); ++i) differing += separate[i] != merged[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(again, merged);
  std::printf("HUD of %d quads: %d draw calls separate, %d merged\n", kHudColumns * kHudRows,
              separateDraws, mergedDraws);
  EXPECT_GE(separateDraws, kHudColumns * kHudRows);
  EXPECT_LE(mergedDraws, 4) << "at most two draws for each material's group";
  EXPECT_EQ(againDraws, mergedDraws);
}

}  // namespace
}  // namespace orvix::test
