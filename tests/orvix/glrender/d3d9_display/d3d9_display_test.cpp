// The display object's Direct3D 9 pair on Xvfb: with useDirect3D9 set, the
// display opens the Direct3D 9 device on the layer over OpenGL, with the
// shader library behind its shaders, and an old-style shader loaded from
// text with a texture-map group draws the same pixels as on the OpenGL
// device, whether its pass names its streams or asks for every stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "render_kernel_fixture.h"
#include "support/textured_shader.h"

namespace {

using namespace orvix::glrender;
using orvix::test::kTexturedShader;
using Rgba = std::array<int, 4>;

constexpr int kSize = 64;

// The four texels of a 2 x 2 texture, in memory order.
const Rgba kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

// The colour buffer, bottom row first, as 0..255 channels.
struct Picture {
  std::vector<uint8_t> bgra;
  Rgba at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
    return {bgra[i + 2], bgra[i + 1], bgra[i], bgra[i + 3]};
  }
};

class D3D9Display : public orvix::test::RenderKernelTest {
 protected:
  static bool Open(q5RenderGL& display, bool direct3D9) {
    useDirect3D9 = direct3D9 ? 1 : 0;
    return display.OpenDisplay(kSize, kSize, 32, 24, 8, 0, "display", true, 0);
  }

  // The shader from text with a texture-map group over a 2 x 2 texture,
  // drawn over the whole window from vertex arrays, as the engine draws.
  static Picture DrawTexturedShader(IRenderDevice& device, const std::string& text) {
    Picture picture;
    int line = -1;
    IShader* shader = device.LoadShader(text.c_str(), &line);
    EXPECT_NE(shader, nullptr) << "error line " << line;
    if (shader == nullptr) return picture;
    // Texels in the device's colour order, as the engine hands them over:
    // Direct3D 9's A8R8G8B8 keeps blue first in memory.
    const bool blueFirst = useDirect3D9 != 0;
    std::vector<uint8_t> texels;
    for (const Rgba& texel : kTexels)
      for (int c : {blueFirst ? 2 : 0, 1, blueFirst ? 0 : 2, 3})
        texels.push_back(static_cast<uint8_t>(texel[c]));
    AutoRef<ITexture> texture =
        device.CreateTexture("quads", texels.data(), 2, 2, 0, 0, TEXTURE_2D);
    EXPECT_TRUE(texture);
    AutoRef<INormalTexMap> map(
        dynamic_cast<INormalTexMap*>(device.AllocTexMap(TEXMAP_NORMAL, "quadsMap").get()));
    EXPECT_TRUE(map);
    if (!texture || !map) return picture;
    map->SetTexture(texture);
    map->minFilter = map->magFilter = FILTER_NEAREST;
    map->mipmap = false;
    map->anisotropic = false;
    map->address[0] = map->address[1] = WRAP_CLAMP_TO_EDGE;
    TexMapGroup group;
    group.SetlayerCount(1);
    group.SetlayerTexMap(0, map.get());
    shader->SetTexMapGroup(0, &group);

    // One array a stream, as render data hand them to both devices.
    const uint32_t uv0 = StreamTexCoordBits(0, 2);
    IVertexArray* positions = device.AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
    IVertexArray* coordinates = device.AllocVertexArray(uv0, BUFFER_STATIC, 4);
    const float corners[4][3] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}, {-1, 1, 0.5f}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(positions->UpdateData(corners, sizeof corners));
    EXPECT_TRUE(coordinates->UpdateData(uvs, sizeof uvs));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (TransformType transform : {TRANSFORM_CAMERA, TRANSFORM_WORLD, TRANSFORM_PROJECTION})
      device.SetTransform(transform, identity);
    device.SetViewport(0, 0, kSize, kSize);

    EXPECT_TRUE(device.BeginFrame());
    device.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device.Clear(true, true, false);
    device.SetShader(shader);
    device.ResetStreamSources();
    device.SetStreamSource(positions, STREAM_POSITION);
    device.SetStreamSource(coordinates, uv0);
    device.RenderStreams(PRIMITIVE_QUADS, 1, 0);
    picture.bgra.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    EXPECT_TRUE(device.ReadColorBuffer(0, 0, kSize, kSize,
                                       static_cast<PixelFormat>(orvix::basic::PF_BGRA8),
                                       static_cast<PixelType>(5), picture.bgra.data()));
    device.EndFrame();
    device.SetShader(nullptr);
    // A device whose rows run from the top reads them that way.
    if (GetRenderConfig()->topLeftPixelOrigin != 0) {
      std::vector<uint8_t> flipped(picture.bgra.size());
      const size_t row = kSize * 4;
      for (int y = 0; y < kSize; ++y)
        std::copy_n(&picture.bgra[y * row], row, &flipped[(kSize - 1 - y) * row]);
      picture.bgra.swap(flipped);
    }
    device.ResetStreamSources();
    device.FreeVertexArray(positions);
    device.FreeVertexArray(coordinates);
    shader->SetTexMapGroup(0, nullptr);
    group.SetlayerTexMap(0, nullptr);
    device.FreeShader(shader);
    device.FreeTexMap(map.get());
    return picture;
  }

  // The shader drawn on the OpenGL device and on the Direct3D 9 pair shows
  // the texels where the coordinates put them, the same on both.
  void ExpectTheSamePictures(const std::string& text) {
    SCOPED_TRACE(text);
    Picture pictures[2];
    for (int direct3D9 = 0; direct3D9 < 2; ++direct3D9) {
      q5RenderGL display;
      ASSERT_TRUE(Open(display, direct3D9 != 0)) << logText();
      AutoRef<IRenderDevice> device = display.GetRenderDevice();
      ASSERT_NE(device.get(), nullptr);
      EXPECT_EQ(dynamic_cast<ID3D9Device*>(device.get()) != nullptr, direct3D9 != 0);
      pictures[direct3D9] = DrawTexturedShader(*device, text);
      device.reset();
      display.CloseDisplay();
      ASSERT_FALSE(pictures[direct3D9].bgra.empty());
    }
    // The texels where the coordinates put them, on both devices; the two
    // agree within a few levels everywhere but the one-pixel band along the
    // edges between texels, where their pixel centres lie half a pixel
    // apart.
    const int q = kSize / 4;
    const int centres[4][2] = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
    for (int i = 0; i < 4; ++i) {
      for (int device = 0; device < 2; ++device) {
        const Rgba seen = pictures[device].at(centres[i][0], centres[i][1]);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(seen[c], kTexels[i][c], 2) << "texel " << i << " on device " << device;
      }
    }
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool edge = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1 ||
                          std::abs(x - kSize / 2) <= 1 || std::abs(y - kSize / 2) <= 1;
        if (edge) continue;
        const Rgba gl = pictures[0].at(x, y);
        const Rgba d3d = pictures[1].at(x, y);
        for (int c = 0; c < 3; ++c)
          if (std::abs(gl[c] - d3d[c]) > 3) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
};

TEST_F(D3D9Display, TheDirect3D9PairOpensOnTheLayerWithTheShaderLibrary) {
  q5RenderGL display;
  ASSERT_TRUE(Open(display, true)) << logText();
  auto* device = dynamic_cast<ID3D9Device*>(display.GetRenderDevice().get());
  ASSERT_NE(device, nullptr);
  IDirect3DDevice9* direct3d = device->D3DDevice();
  ASSERT_NE(direct3d, nullptr);
  // The device is the layer's: its adapter names the GL renderer, and the
  // translator makes it claim shader model 3.
  IDirect3D9* direct3d9 = nullptr;
  ASSERT_EQ(direct3d->GetDirect3D(&direct3d9), D3D_OK);
  D3DADAPTER_IDENTIFIER9 identifier{};
  ASSERT_EQ(direct3d9->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  direct3d9->Release();
  EXPECT_NE(std::string(identifier.Description), "");
  D3DCAPS9 caps{};
  ASSERT_EQ(direct3d->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(3, 0));
  EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
  EXPECT_EQ(GetRenderConfig()->shaderProfiles.count("ps_3_0"), 1u);
  EXPECT_EQ(GetRenderConfig()->topLeftPixelOrigin, 1);
  display.CloseDisplay();
}

// The textured shader whose pass has no stream list: its mask asks for
// every stream, and each device draws with the streams the data has.
std::string EveryStreamShader() {
  std::string text = kTexturedShader;
  const std::string list = "  StreamMask = (POSITION, UV0)\n";
  const size_t at = text.find(list);
  if (at != std::string::npos) text.erase(at, list.size());
  return text;
}

TEST_F(D3D9Display, AShaderWithATextureMapGroupDrawsAsOnTheOpenGLDevice) {
  ASSERT_NE(EveryStreamShader(), kTexturedShader);
  for (const std::string& text : {std::string(kTexturedShader), EveryStreamShader()})
    ExpectTheSamePictures(text);
}

}  // namespace
