// HUD batch merging drawn on the OpenGL device under Xvfb: three hundred
// coloured quads of one material in the screen bucket, each placed by its
// own projection, drawn with "_bMergeHUD" off and on. The pictures are the
// same pixel for pixel, and the device's draw-call counter shows one draw
// for the merged group in place of one per quad.
#include <memory>
#include <vector>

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
using orvix::math::Vector3f;

constexpr int kHudColumns = 20;
constexpr int kHudRows = 15;
constexpr int kHudCell = 3;  // pixels; each quad covers 2 x 2 of them

class HudMergeScreen : public QueueScreenTest {
 protected:
  void SetUp() override {
    QueueScreenTest::SetUp();
    savedMerge_ = orvix::engine::g_bMergeHUD.load();
    camera.setViewport(0, 0, kSize, kSize);
    materials.push_back(VertexColourSkin2(31, false));
    material = materials.back().get();
    // One quad of two pixels a side at the origin's corner, indexed as two
    // triangles; each copy is moved into its cell by its projection.
    const float pixel = 2.0f / kSize;
    const Vector3f corners[4] = {
        {0, 0, 0.5f}, {2 * pixel, 0, 0.5f}, {2 * pixel, 2 * pixel, 0.5f}, {0, 2 * pixel, 0.5f}};
    for (int i = 0; i < kHudColumns * kHudRows; ++i) {
      const uint32_t abgr = 0xFF000000u | uint32_t((i * 37) % 256) << 16 |
                            uint32_t((i * 11) % 256) << 8 | uint32_t(40 + (i * 5) % 200);
      quads.push_back(ColourQuad(corners, abgr));
      quads.back()->_screenSpace = true;
    }
  }
  void TearDown() override {
    orvix::engine::g_bMergeHUD = savedMerge_;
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
      collector->queueSkin2Batch(quads[i].get(), identity, place, material, nullptr, 3, 0, 0.0f, 31,
                                 0, orvix::engine::TextureRef());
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

  Skin2* material = nullptr;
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
  int differing = 0;
  for (size_t i = 0; i < separate.size(); ++i) differing += separate[i] != merged[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(again, merged);
  std::printf("HUD of %d quads: %d draw calls separate, %d merged\n", kHudColumns * kHudRows,
              separateDraws, mergedDraws);
  EXPECT_GE(separateDraws, kHudColumns * kHudRows);
  EXPECT_LE(mergedDraws, 2);
  EXPECT_EQ(againDraws, mergedDraws);
}

}  // namespace
}  // namespace orvix::test
