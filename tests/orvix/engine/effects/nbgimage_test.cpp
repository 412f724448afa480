// The background image: its corners in clip space from the reference
// rectangle with and without the half-pixel origin, its quad, its queueing
// in the background group under the camera's placement, and its skin
// shown, hidden by an empty name and shown again.
#include <string>

#include "orvix/engine/effects/nbgimage.h"
#include "orvix/glrender/render_config.h"
#include "particle_fixture.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::NBGImage;

// Makes an image with its rectangle and the fixture's skin name set but not loaded; the caller
// goes on to load or collect it.
orvix::utils::AutoRef<NBGImage> image(const AttribVec4& rect) {
  orvix::utils::AutoRef<NBGImage> node(q5Kernel_CreateObject("NBGImage"));
  EXPECT_TRUE(node);
  q5Kernel_SetObjectAttrib(node.get(), "Rect", orvix::kernel::AttribValue(rect));
  q5Kernel_SetObjectAttrib(node.get(), "Skin", orvix::kernel::AttribValue(kSkin));
  return node;
}

TEST_F(ParticleTest, TheImagesCornersComeFromItsReferenceRectangle) {
  struct Case {
    AttribVec4 rect;
    uint8_t halfPixel;
    float x0, y0, x1, y1;
  };
  // The rectangle is left, top, width, height on an 800 x 600 screen, with y turned over: left 100
  // gives 2 * 100 / 800 - 1 = -0.75, and right 100 + 200 gives -0.25. A half pixel moves x by
  // -1/800 and y by +1/600. A width or height of 0 takes the full 800 or 600. Fractions are cut
  // after the sum, so 10.7 + 100.6 ends at 111, not at 10 + 100.
  const Case cases[] = {
      {V4(100, 50, 200, 100), 0, -0.75f, 0.833333f, -0.25f, 0.5f},
      {V4(100, 50, 200, 100), 1, -0.75125f, 0.835f, -0.25125f, 0.501667f},
      {V4(0, 0, 0, 0), 0, -1.0f, 1.0f, 1.0f, -1.0f},
      {V4(0, 0, 0, 100), 0, -1.0f, 1.0f, 1.0f, 0.666667f},
      {V4(10.7f, 20.2f, 100.6f, 0), 0, 2 * 10 / 800.0f - 1, 1 - 2 * 20 / 600.0f,
       2 * 111 / 800.0f - 1, 1 - 2 * 620 / 600.0f},
  };
  orvix::glrender::RenderConfig& config = *orvix::glrender::GetRenderConfig();
  const uint8_t origin = config.topLeftPixelOrigin;
  for (const Case& c : cases) {
    config.topLeftPixelOrigin = c.halfPixel;
    // A new image for each case, made after the origin is set, so no corner computed under the
    // earlier origin can carry over.
    auto node = image(c.rect);
    node->load(nullptr, nullptr);
    const auto& corners = node->quad()._positions;
    ASSERT_EQ(corners.size(), 4u);
    // Top left, bottom left, bottom right, top right: the order the triangle fan and the texture
    // coordinates rely on.
    const float expected[4][2] = {{c.x0, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i].x, expected[i][0], 1e-5f) << c.rect.v[0] << " corner " << i;
      EXPECT_NEAR(corners[i].y, expected[i][1], 1e-5f) << c.rect.v[0] << " corner " << i;
      EXPECT_EQ(corners[i].z, 0.999f);
    }
  }
  config.topLeftPixelOrigin = origin;
}

TEST_F(ParticleTest, TheImageIsQueuedBehindEverythingWhileItsSkinIsReadyAndNamed) {
  auto node = image(V4(0, 0, 0, 0));
  RecordingCollector collector;
  Matrix44f camera;
  camera.MakeTranslation(3.0f, 4.0f, 5.0f);
  collector.camera.transform.setMatrix(camera.data());
  // A projection other than the default, so the check on the model matrix would notice if it were
  // mixed in.
  collector._projection.MakeTranslation(0.0f, 9.0f, 0.0f);
  // No load comes first: collecting alone has to be enough to queue the image.
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_EQ(collector.batches.size(), 1u);
  const RecordingCollector::Batch& batch = collector.batches[0];
  EXPECT_EQ(batch.renderClass, 0) << "the background group";
  EXPECT_EQ(batch.hint, 4);
  EXPECT_EQ(batch.world, camera);
  EXPECT_EQ(batch.model, Matrix44f()) << "corners reach clip space as they are";
  EXPECT_EQ(batch.triangles, 2u);
  EXPECT_EQ(batch.skinName, kSkin);
  ASSERT_EQ(batch.texCoords.size(), 4u);
  EXPECT_EQ(batch.texCoords[1].y, 1.0f);
  EXPECT_EQ(batch.texCoords[3].x, 1.0f);
  EXPECT_EQ(node->quad()._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_FAN);
  Matrix44f out[2];
  node->getMatrices(out, collector);
  EXPECT_EQ(out[0], camera);

  // An empty name hides it, through every later visit, until a name is set.
  q5Kernel_SetObjectAttrib(node.get(), "Skin", orvix::kernel::AttribValue(""));
  // The second visit shows that a repeated load does not bring the image back.
  for (int visit = 0; visit < 2; ++visit) {
    node->load(nullptr, nullptr);
    RecordingCollector hidden;
    node->collectRenderDatas(nullptr, &hidden);
    EXPECT_TRUE(hidden.batches.empty()) << visit;
    EXPECT_FALSE(node->shown());
  }
  q5Kernel_SetObjectAttrib(node.get(), "Skin", orvix::kernel::AttribValue(kSkin));
  RecordingCollector again;
  node->collectRenderDatas(nullptr, &again);
  EXPECT_EQ(again.batches.size(), 1u);

  // A skin still loading draws nothing.
  skin_->setState(orvix::kernel::RES_STATE_OPENED);
  // The name is still set here, so only the skin's state can keep the batch out.
  RecordingCollector loading;
  node->collectRenderDatas(nullptr, &loading);
  EXPECT_TRUE(loading.batches.empty());
  // The bounds still report success while the skin is not ready.
  EXPECT_TRUE(node->updateBounds());
}

}  // namespace
}  // namespace orvix::test
