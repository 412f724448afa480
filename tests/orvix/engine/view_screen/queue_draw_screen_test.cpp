// The render queue drawn on the OpenGL device under Xvfb: an opaque quad
// from the state list and a half-transparent quad from the blended list,
// queued, sorted and drawn through the queue's draw, read back as the
// colours that blending them gives.
#include <cmath>
#include <memory>

#include "queue_screen_fixture.h"
#include "support/colour_quads.h"

namespace orvix::test {
namespace {

using orvix::engine::RenderCollector;
using orvix::engine::RenderDatas;
using orvix::engine::RenderQueue;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

class QueueDrawScreen : public QueueScreenTest {
 protected:
  // A quad in clip space between the x values, of one vertex colour.
  RenderDatas* quad(float left, float right, uint32_t abgr) {
    const Vector3f corners[4] = {{left, -1, 0}, {right, -1, 0}, {right, 1, 0}, {left, 1, 0}};
    quads.push_back(ColourQuad(corners, abgr));
    return quads.back().get();
  }
  // A material whose one pass shows the vertex colour, blended or not.
  Skin2* material(uint32_t id, bool blend) {
    uint32_t state = 0;
    materials.push_back(VertexColourSkin2(id, blend, &state));
    EXPECT_EQ(state, 3u);
    return materials.back().get();
  }
  void expectPixel(int x, int y, const Rgba& expected) {
    const Rgba got = pixel(x, y);
    EXPECT_TRUE(near(got, expected, 4))
        << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2];
  }
};

TEST_F(QueueDrawScreen, OpaqueThenBlendedQuadThroughTheQueue) {
  device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  device->Clear(true, true, false);
  // The blended quad is queued first: the queue still draws it last.
  collector->queueSkin2Batch(quad(-0.5f, 1.0f, 0x8000FF00u), identity, identity, material(2, true),
                             nullptr, 1, 4, 5.0f, 2, 0, orvix::engine::TextureRef());
  collector->queueSkin2Batch(quad(-1.0f, 0.5f, 0xFF0000FFu), identity, identity, material(1, false),
                             nullptr, 1, 2, 5.0f, 1, 0, orvix::engine::TextureRef());
  RenderQueue::updatePendingRenderDatas(device.get());
  collector->sortQueue();
  collector->draw(device.get());
  const int half = 128;
  expectPixel(4, 32, {255, 0, 0, 255});             // opaque only
  expectPixel(32, 32, {255 - half, half, 0, 255});  // green over red
  expectPixel(60, 32, {0, half, 255 - half, 255});  // green over the clear colour
  collector->clear();
}

}  // namespace
}  // namespace orvix::test
