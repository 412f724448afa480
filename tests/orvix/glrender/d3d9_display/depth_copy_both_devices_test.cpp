// The depth copy on both devices opened by the display: the depth buffer
// being drawn (the window's or a bound target's) arrives in a depth
// texture top row first, point for point, and the texture is then sampled
// like any other (its depth in red). Colour textures and stretching are
// refused; a rectangle of the viewport goes into the same-sized corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/glrender/vertex_array.h"
#include "render_kernel_fixture.h"

namespace orvix::test::depth_copy {
namespace {

using namespace orvix::glrender;
// Draws a known depth pattern, copies the depth buffer into a texture and reads that texture back
// as the red channel of a picture. A bool parameter runs each test on OpenGL and on Direct3D 9.
// open() has to come first, since it makes the device and settles which depth range quad() writes;
// then follow drawDepth(), the copy under test and sampled(). The fixture holds the display, the
// device and the vertex arrays of the drawn quads until TearDown gives them back.
constexpr int kSize = 64;
constexpr uint32_t kUV0 = StreamTexCoordBits(0, 2);
constexpr uint32_t kDepthFlags = TEXTURE_2D | TEXTURE_NOMIPMAP;

class DepthCopy : public RenderKernelTest {
 protected:
  // The arrays are freed and the frame begun by open() is ended while the display still exists,
  // and the device reference is dropped before CloseDisplay. When OpenDisplay failed, device_ is
  // null and only the display and the base class are left to tidy.
  void TearDown() override {
    if (device_) {
      device_->ResetStreamSources();
      for (IVertexArray* array : arrays_) device_->FreeVertexArray(array);
      device_->EndFrame();
      device_->SetRenderTarget(nullptr);
    }
    device_ = nullptr;
    display_.CloseDisplay();
    RenderKernelTest::TearDown();
  }
  bool open(bool direct3D9) {
    // The switch is a global that chooses the device kind, so it has to be set before OpenDisplay;
    // the base TearDown puts it back to 0.
    useDirect3D9 = direct3D9 ? 1 : 0;
    direct3D9_ = direct3D9;
    if (!display_.OpenDisplay(kSize, kSize, 32, 24, 8, 0, "depth copy", true, 0)) return false;
    device_ = display_.GetRenderDevice();
    StartPlainFrame(*device_, kSize);
    // An opened display is not enough: the cast makes sure that the device is of the kind asked
    // for, so that neither run passes on the other's device.
    return direct3D9 == (dynamic_cast<ID3D9Device*>(device_.get()) != nullptr);
  }
  // A quad in normalised device units at the window depth given (0 near,
  // 1 far on either device), texture coordinates 0 to 1 from the top left.
  void quad(float x0, float y0, float x1, float y1, float depth) {
    // Clip space depth runs from 0 to 1 in Direct3D and from -1 to 1 in OpenGL. A depth of 0.25
    // stays 0.25 on the first and becomes -0.5 on the second, which ends up as window depth 0.25
    // again.
    const float z = direct3D9_ ? depth : depth * 2 - 1;
    const float positions[4][3] = {{x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    device_->ResetStreamSources();
    add(STREAM_POSITION, positions, sizeof positions);
    add(STREAM_COLOR0, colours, sizeof colours);
    add(kUV0, uvs, sizeof uvs);
    device_->RenderStreams(PRIMITIVE_QUADS, 1);
  }
  // Depth 0.25 over the top-left quarter of a buffer cleared to 1.
  void drawDepth() {
    device_->SetClearDepth(1.0f);
    device_->Clear(true, true, false);
    device_->EnableZTest(true, false);
    device_->EnableZWrite(true, false);
    // Both interfaces write depth only while the depth test is on, so the test is enabled and made
    // to pass at every point.
    device_->SetZFunc(COMPAREFUNC_ALWAYS, false);
    quad(-1, 0, 0, 1, 0.25f);
    // With the test off again, the quad that sampled() draws at 0.5 is neither hidden by the
    // pattern nor written into the depth buffer.
    device_->EnableZTest(false, false);
  }
  // The texture over the window, point-sampled and clamped, its colour
  // alone; the picture's red channel, top row first.
  std::vector<int> sampled(ITexture* texture) {
    // Nearest filtering keeps probes two points from an edge free of values blended across it.
    for (int which : {0, 1}) device_->SetTextureFilter(texture, which, FILTER_NEAREST, false);
    for (int axis : {0, 1}) device_->SetTextureWrapping(texture, axis, WRAP_CLAMP_TO_EDGE, false);
    device_->ActivateTextureLayer(0);
    device_->BindTexture(texture);
    device_->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                    TEXTUREARG_NONE, 1, false);
    device_->SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                    TEXTUREARG_NONE, 1, false);
    device_->Clear(true, false, false);
    quad(-1, -1, 1, 1, 0.5f);
    device_->BindTexture(nullptr);
    std::vector<int> red;
    // ReadPicture gives 0xRRGGBB, so the shift leaves red alone, 0 to 255.
    for (uint32_t rgb : ReadPicture(*device_, kSize)) red.push_back(static_cast<int>(rgb >> 16));
    return red;
  }
  AutoRef<ITexture> depthTexture(const std::string& name, int side) {
    return device_->CreateTexture(name.c_str(), nullptr, side, side, 0, orvix::basic::PF_D24S8,
                                  kDepthFlags);
  }

  AutoRef<IRenderDevice> device_;

 private:
  // Makes a new four-vertex array for each stream of each quad and binds it. The pointer is kept
  // in arrays_ because ResetStreamSources is not what frees it; TearDown does that.
  void add(uint32_t stream, const void* data, size_t bytes) {
    IVertexArray* array = device_->AllocVertexArray(stream, BUFFER_STATIC, 4);
    EXPECT_TRUE(array->UpdateData(data, bytes));
    device_->SetStreamSource(array, stream);
    arrays_.push_back(array);
  }

  q5RenderGL display_;
  bool direct3D9_ = false;
  std::vector<IVertexArray*> arrays_;
};

class DepthCopyOnBothDevices : public DepthCopy, public ::testing::WithParamInterface<bool> {};

TEST_P(DepthCopyOnBothDevices, CopiesTheDepthBeingDrawnTopRowFirst) {
  ASSERT_TRUE(open(GetParam())) << logText();
  const RenderRect window{0, 0, kSize, kSize};
  AutoRef<ITexture> target = device_->CreateTexture("$depthCopyTarget", nullptr, kSize, kSize, 0, 0,
                                                    TEXTURE_2D | TEXTURE_NOMIPMAP | 0x1);
  ASSERT_TRUE(target);
  for (const bool fromTarget : {false, true}) {
    SCOPED_TRACE(fromTarget ? "bound target" : "back buffer");
    AutoRef<ITexture> depth = depthTexture(fromTarget ? "$depthOfTarget" : "$depthOfWindow", kSize);
    ASSERT_TRUE(depth) << logText();
    // Bound before drawDepth(), so that the clear, the quad and the copy all work on the target's
    // depth buffer.
    if (fromTarget) ASSERT_TRUE(device_->SetRenderTarget(target.get()));
    drawDepth();
    ASSERT_TRUE(device_->CopyDepthBufferToTexture(&window, depth.get(), nullptr)) << logText();
    // The window has to be current again before sampled(), which draws to and reads from whatever
    // is bound.
    if (fromTarget) ASSERT_TRUE(device_->SetRenderTarget(nullptr));
    const std::vector<int> red = sampled(depth.get());
    // Depth 0.25 is 63.75 of 255, hence 64 with a tolerance of 1, and the cleared 1.0 is 255. The
    // near quarter ends at 32, so (30, 30) lies just inside it. A copy with its bottom row first
    // would give 255 at (8, 8) and 64 at (8, 56).
    const struct {
      int x, y, red;
    } probes[] = {{8, 8, 64},
                  {kSize / 2 - 2, kSize / 2 - 2, 64},
                  {kSize - 8, 8, 255},
                  {8, kSize - 8, 255},
                  {kSize - 8, kSize - 8, 255}};
    for (const auto& p : probes)
      EXPECT_NEAR(red[static_cast<size_t>(p.y * kSize + p.x)], p.red, 1) << p.x << "," << p.y;
  }
}

TEST_P(DepthCopyOnBothDevices, RefusesColourTexturesAndStretchingAndCopiesARectangle) {
  ASSERT_TRUE(open(GetParam())) << logText();
  const RenderRect window{0, 0, kSize, kSize};
  // Covers 16 to 48 on both axes, 32 points a side like the corner, so the copy moves the picture
  // without scaling it.
  const RenderRect middle{kSize / 4, kSize / 4, kSize * 3 / 4, kSize * 3 / 4};
  const RenderRect corner{0, 0, kSize / 2, kSize / 2};
  AutoRef<ITexture> colour = device_->CreateTexture("$depthCopyColour", nullptr, kSize, kSize, 0, 0,
                                                    TEXTURE_2D | TEXTURE_NOMIPMAP | 0x1);
  AutoRef<ITexture> small = depthTexture("$depthSmall", kSize / 2);
  AutoRef<ITexture> whole = depthTexture("$depthWhole", kSize);
  ASSERT_TRUE(colour && small && whole) << logText();
  drawDepth();
  // Without a target rectangle the source is held against the whole texture: 64 points into 32 are
  // refused, 32 into 32 are taken. Only the last row writes to the texture sampled below.
  const struct {
    const char* name;
    const RenderRect* from;
    ITexture* to;
    const RenderRect* toRect;
    bool copied;
  } cases[] = {
      {"colour texture", &window, colour.get(), nullptr, false},
      {"no texture", &window, nullptr, nullptr, false},
      {"stretched", &window, small.get(), nullptr, false},
      {"a quarter into the smaller texture", &corner, small.get(), nullptr, true},
      {"the middle into a corner", &middle, whole.get(), &corner, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device_->CopyDepthBufferToTexture(c.from, c.to, c.toRect), c.copied);
  }
  // The middle's top-left quarter lay in the drawn quarter; the rest of
  // the middle is far.
  const std::vector<int> red = sampled(whole.get());
  const auto at = [&](int x, int y) { return red[static_cast<size_t>(y * kSize + x)]; };
  // A point of the corner comes from 16 further right and down: (2, 2) from (18, 18) and (14, 14)
  // from (30, 30), both near, but (18, 2) from (34, 18), past the edge at 32 and so far.
  EXPECT_NEAR(at(2, 2), 64, 1);
  EXPECT_NEAR(at(kSize / 4 - 2, kSize / 4 - 2), 64, 1);
  EXPECT_NEAR(at(kSize / 4 + 2, 2), 255, 1);
  EXPECT_NEAR(at(2, kSize / 4 + 2), 255, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, DepthCopyOnBothDevices, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
}  // namespace orvix::test::depth_copy
