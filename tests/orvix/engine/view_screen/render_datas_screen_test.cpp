// Render data on the OpenGL device under Xvfb: a batch with positions,
// colours and two texture stages drawn with bindStreams and renderRaw after
// a pass is applied reads back as computed, and again after its positions
// were edited; a stream whose array gives no place to point at has its
// client array switched off instead of drawing an earlier array's data.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "orvix/engine/material/pass2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "published_device_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Pass2;
using orvix::engine::RenderDatas;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

int scaled(int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); }

class RenderDatasScreen : public PublishedDeviceTest {
 protected:
  void SetUp() override {
    PublishedDeviceTest::SetUp();
    orvix::glrender::g_FrameTick = 1;
    background();
  }
  void TearDown() override {
    textures_.clear();
    PublishedDeviceTest::TearDown();
  }
  void background() {
    device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    device->Clear(true, true, false);
  }
  void texture(const char* name, const std::vector<uint8_t>& texels, uint32_t w, uint32_t h) {
    textures_.push_back(
        device->CreateTexture(name, texels.data(), w, h, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP));
    ASSERT_TRUE(textures_.back());
  }
  // A viewport-filling quad, two indexed triangles, with positions only.
  static void fillQuad(RenderDatas& data) {
    const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    data.addPositions(corners, 4);
    data.addIndices(indices, 6);
    data._streamFlags = RenderDatas::kPositionFlag;
    data._indexed = true;
    data._primitiveCount = 2;
  }
  void draw(RenderDatas& data, Pass2* pass) {
    data.update(device.get());
    if (pass != nullptr) {
      ASSERT_EQ(pass->loadToDevice(nullptr, nullptr), 3u);
      ASSERT_TRUE(pass->apply(nullptr));
    }
    data.bindStreams(device.get(), pass);
    data.renderRaw(device.get(), pass);
  }
  void expectPixel(int x, int y, const Rgba& expected) {
    const Rgba got = pixel(x, y);
    EXPECT_TRUE(near(got, expected))
        << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  static bool clientArrayOn(GLenum array) { return glIsEnabled(array) == GL_TRUE; }

 private:
  std::vector<AutoRef<ITexture>> textures_;
};

TEST_F(RenderDatasScreen, ColoursAndTwoTextureStagesAfterAPass) {
  std::vector<uint8_t> stone;
  for (int i = 0; i < 16; ++i) stone.insert(stone.end(), {200, 100, 40, 255});
  texture("$stone", stone, 4, 4);
  // Left half white, right half grey 128, eight texels wide.
  std::vector<uint8_t> stripe;
  for (int i = 0; i < 8; ++i) {
    const uint8_t v = i < 4 ? 255 : 128;
    stripe.insert(stripe.end(), {v, v, v, 255});
  }
  texture("$stripe", stripe, 8, 1);

  RenderDatas data;
  fillQuad(data);
  const uint32_t colors[4] = {0xFF40FF80u, 0xFF40FF80u, 0xFF40FF80u, 0xFF40FF80u};
  const Vector2f coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  data.addColors(colors, 4);
  data.addTexCoords(0, coords, 4);
  data.addTexCoords(1, coords, 4);
  data._streamFlags |=
      RenderDatas::kColorFlag | RenderDatas::stageBits(0, 2) | RenderDatas::stageBits(1, 2);

  Pass2 pass;
  pass._device = device.get();
  pass._bEnableLight = false;
  pass._bEnableFog = false;
  pass._bEnableZTest = false;
  pass._nCullMode = 2;
  pass._nStageCount = 2;
  pass._nStreamMask = data._streamFlags;
  pass.getStage(0)->_OpColor = {2, 3, 2, 0, 1};  // texture × vertex colour
  pass.getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
  pass.getStage(1)->_OpColor = {2, 3, 1, 0, 1};  // texture × previous
  pass.getStage(1)->_OpAlpha = {1, 1, 0, 0, 1};
  pass.getTextureDef(0)->addFile("$stone");
  pass.getTextureDef(1)->addFile("$stripe");
  draw(data, &pass);
  const Rgba lit = {scaled(200, 128), scaled(100, 255), scaled(40, 64), 255};
  expectPixel(8, 32, lit);
  expectPixel(56, 32, {scaled(lit[0], 128), scaled(lit[1], 128), scaled(lit[2], 128), 255});

  // Edited positions go to the device again: the quad keeps the left half.
  std::vector<Vector3f>& positions = data.mutablePositions();
  positions[1].x = 0.0f;
  positions[2].x = 0.0f;
  background();
  draw(data, &pass);
  expectPixel(8, 32, lit);
  expectPixel(56, 32, {0, 0, 255, 255});
}

// Stands for an array whose format lacks what it is bound for: every
// attribute answers "no common bit".
class NoCommonBitArray : public IVertexArray {
 public:
  explicit NoCommonBitArray(IVertexArray* inner)
      : IVertexArray(inner->GetVertexBuffer(), inner->GetFormat(), inner->GetOffset(),
                     inner->GetSize()) {}
  void* GetDataPointer(uint32_t) override { return kNoCommonBit; }
};

TEST_F(RenderDatasScreen, AStreamWithNoCommonBitIsSwitchedOff) {
  RenderDatas red;
  fillQuad(red);
  const uint32_t reds[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
  red.addColors(reds, 4);
  red._streamFlags |= RenderDatas::kColorFlag;
  draw(red, nullptr);
  EXPECT_TRUE(clientArrayOn(GL_COLOR_ARRAY));
  expectPixel(32, 32, {255, 0, 0, 255});

  IVertexArray* colors = device->AllocVertexArray(STREAM_COLOR0, BUFFER_STATIC, 4);
  ASSERT_NE(colors, nullptr);
  NoCommonBitArray skipped(colors);
  RenderDatas plain;
  fillQuad(plain);
  plain._streamFlags |= RenderDatas::kColorFlag;
  plain._colorArray = &skipped;
  background();
  device->SetGlobalColorub(0, 255, 0, 255);
  draw(plain, nullptr);
  // The colour array is off, so the quad takes the device's global colour
  // rather than the red one's colours.
  EXPECT_FALSE(clientArrayOn(GL_COLOR_ARRAY));
  expectPixel(32, 32, {0, 255, 0, 255});

  plain._colorArray = nullptr;
  device->FreeVertexArray(colors);
}

}  // namespace
}  // namespace orvix::test
