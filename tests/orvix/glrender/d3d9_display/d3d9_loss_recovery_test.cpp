// A forced loss of the Direct3D 9 device on the layer, seen through the
// display's Direct3D 9 render device: Present reports the loss, the next
// frame's resource update resets the device, the dynamic arrays report
// themselves lost, and once their owners have filled them and the dynamic
// texture again the same frame draws the same pixels; the static arrays
// and the managed texture come through untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "render_kernel_fixture.h"

namespace orvix::test::d3d9_loss {

using namespace orvix::glrender;

constexpr int kSize = 64;
constexpr uint32_t kUV0 = StreamTexCoordBits(0, 2);

// 2 x 2 texels of one colour, blue first as the Direct3D 9 device takes
// them.
std::vector<uint8_t> Texels(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {b, g, r, 255});
  return bytes;
}

// A quad over the left or right half of the window.
std::vector<float> HalfQuad(bool left) {
  const float x0 = left ? -0.875f : 0.125f, x1 = left ? -0.125f : 0.875f;
  return {x0, 0.875f, 0.5f, x1, 0.875f, 0.5f, x1, -0.875f, 0.5f, x0, -0.875f, 0.5f};
}

class D3D9LossRecovery : public RenderKernelTest {
 protected:
  void SetUp() override {
    RenderKernelTest::SetUp();
    useDirect3D9 = 1;
    ASSERT_TRUE(display.OpenDisplay(kSize, kSize, 32, 24, 8, 0, "loss", true, 0)) << logText();
    device = dynamic_cast<ID3D9Device*>(display.GetRenderDevice().get());
    ASSERT_NE(device, nullptr);
  }
  void TearDown() override {
    display.CloseDisplay();
    RenderKernelTest::TearDown();
  }

  // The frame: the left half from the dynamic positions with the dynamic
  // texture, the right half from static positions with the managed one.
  // The colour at the middle of each half.
  std::pair<uint32_t, uint32_t> frame() {
    StartPlainFrame(*device, kSize);
    device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1, false);
    device->SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1, false);
    for (bool left : {true, false}) {
      device->ActivateTextureLayer(0);
      device->BindTexture(left ? dynamicTexture.get() : managedTexture.get());
      device->ResetStreamSources();
      device->SetStreamSource(left ? dynamicPositions : staticPositions, STREAM_POSITION);
      device->SetStreamSource(coordinates, kUV0);
      device->RenderStreams(PRIMITIVE_QUADS, 1);
    }
    const std::vector<uint32_t> picture = ReadPicture(*device, kSize);
    device->EndFrame();
    device->BindTexture(nullptr);
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y) * kSize + x]; };
    return {at(16, 32), at(48, 32)};
  }

  // What the owners of the dynamic resources do after a loss.
  void refill() {
    const std::vector<float> left = HalfQuad(true);
    ASSERT_TRUE(dynamicPositions->UpdateData(left.data(), left.size() * sizeof(float)));
    dynamicPositions->ClearLost();
    const std::vector<uint8_t> red = Texels(255, 0, 0);
    ASSERT_TRUE(
        dynamicTexture->UpdateTexImage(red.data(), 0, 0, 0, 2, 2, 0, orvix::basic::PF_BGRA8));
  }

  q5RenderGL display;
  ID3D9Device* device = nullptr;
  IVertexArray* dynamicPositions = nullptr;
  IVertexArray* staticPositions = nullptr;
  IVertexArray* coordinates = nullptr;
  AutoRef<ITexture> dynamicTexture;
  AutoRef<ITexture> managedTexture;
};

TEST_F(D3D9LossRecovery, TheSameFrameDrawsAgainOnceTheOwnersHaveRefilled) {
  dynamicPositions = device->AllocVertexArray(STREAM_POSITION, BUFFER_DYNAMIC, 4);
  staticPositions = device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
  coordinates = device->AllocVertexArray(kUV0, BUFFER_STATIC, 4);
  ASSERT_TRUE(dynamicPositions && staticPositions && coordinates);
  const std::vector<float> right = HalfQuad(false);
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  ASSERT_TRUE(staticPositions->UpdateData(right.data(), right.size() * sizeof(float)));
  ASSERT_TRUE(coordinates->UpdateData(uvs, sizeof uvs));
  dynamicTexture = device->CreateTexture("dynamic", nullptr, 2, 2, 0, orvix::basic::PF_BGRA8,
                                         TEXTURE_2D | TEXTURE_DYNAMIC | TEXTURE_NOMIPMAP);
  const std::vector<uint8_t> green = Texels(0, 255, 0);
  managedTexture = device->CreateTexture("managed", green.data(), 2, 2, 0, orvix::basic::PF_BGRA8,
                                         TEXTURE_2D | TEXTURE_NOMIPMAP);
  ASSERT_TRUE(dynamicTexture && managedTexture);
  refill();
  const auto before = frame();
  EXPECT_EQ(before.first, 0xFF0000u);
  EXPECT_EQ(before.second, 0x00FF00u);

  // The loss shows at Present; the next frame's resource update resets
  // the device, and the dynamic positions are lost.
  IDirect3DDevice9* direct3d = device->D3DDevice();
  ASSERT_TRUE(platform::d3d9::gl::ForceDeviceLoss(direct3d));
  device->Present();
  EXPECT_EQ(direct3d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  device->UpdateResources();
  EXPECT_EQ(direct3d->TestCooperativeLevel(), D3D_OK) << logText();
  EXPECT_EQ(device->D3DDevice(), direct3d);
  EXPECT_TRUE(dynamicPositions->IsLost());
  EXPECT_FALSE(staticPositions->IsLost());
  // Until they are refilled the dynamic half draws nothing; the static
  // half with its managed texture draws as before.
  const auto unfilled = frame();
  EXPECT_NE(unfilled.first, 0xFF0000u);
  EXPECT_EQ(unfilled.second, 0x00FF00u);

  refill();
  const auto after = frame();
  EXPECT_EQ(after, before);
  device->Present();
  EXPECT_EQ(direct3d->TestCooperativeLevel(), D3D_OK);

  device->ResetStreamSources();
  for (IVertexArray* array : {dynamicPositions, staticPositions, coordinates})
    device->FreeVertexArray(array);
  dynamicTexture.reset();
  managedTexture.reset();
}

}  // namespace orvix::test::d3d9_loss
