// The same scene through the layer and through the OpenGL device gives the
// same pixels, but for a band of one pixel along the geometry's edges,
// where the two devices' pixel centres lie half a pixel apart.
#include <array>
#include <cstdlib>

#include "gl_device/gl_device.h"
#include "layer_fixture.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/glrender/window_request.h"
#include "orvix/math/matrix44f.h"

namespace orvix::test {
namespace {

using namespace orvix::glrender;

struct SceneVertex {
  float x, y, z;
  uint8_t r, g, b;
};

// A triangle with a colour at each corner, in normalised device units.
const SceneVertex kTriangle[3] = {{-0.8f, -0.6f, 0.5f, 250, 20, 20},
                                  {0.7f, -0.5f, 0.5f, 20, 240, 30},
                                  {0.1f, 0.8f, 0.5f, 30, 40, 230}};

// Pixels as 0xRRGGBB, top row first.
using Image = std::vector<uint32_t>;

Image drawOnTheGLDevice(int size) {
  IGLWindow window;
  WindowRequest request;
  request.width = size;
  request.height = size;
  EXPECT_TRUE(window.Open("peer", &request, true, 0));
  Image image(static_cast<size_t>(size) * size, 0);
  {
    IGLDevice device;
    device.SetViewport(0, 0, size, size);
    const float* identity = orvix::math::Matrix44f::Identity.data();
    device.SetTransform(TRANSFORM_PROJECTION, identity);
    device.SetTransform(TRANSFORM_CAMERA, identity);
    device.SetTransform(TRANSFORM_WORLD, identity);
    device.EnableZTest(false, false);
    device.SetCullMode(CULLMODE_NONE, false);
    device.EnableLighting(false, false);
    device.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device.Clear(true, true, false);
    IVertexArray* array =
        device.AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_STATIC, 3);
    struct Vertex {
      float x, y, z;
      uint32_t abgr;
    } vertices[3];
    for (int i = 0; i < 3; ++i) {
      const SceneVertex& v = kTriangle[i];
      vertices[i] = {v.x, v.y, v.z,
                     0xFF000000u | (uint32_t{v.b} << 16) | (uint32_t{v.g} << 8) | v.r};
    }
    EXPECT_TRUE(array->UpdateData(vertices, sizeof vertices));
    device.SetStreamSource(array, 0);
    device.RenderStreams(PRIMITIVE_TRIANGLES, 1);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    EXPECT_TRUE(device.ReadColorBuffer(0, 0, size, size, static_cast<PixelFormat>(0),
                                       static_cast<PixelType>(5), rgba.data()));
    // The device reads from the bottom row up.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
        image[static_cast<size_t>(y) * size + x] =
            (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      }
    device.FreeVertexArray(array);
  }
  window.Close();
  return image;
}

// Whether a pixel lies within one pixel of an edge of the drawn shape in
// either image.
bool nearAnEdge(const Image& a, const Image& b, int size, int x, int y) {
  for (const Image* image : {&a, &b}) {
    const bool inside = (*image)[static_cast<size_t>(y) * size + x] != 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
        if (((*image)[static_cast<size_t>(ny) * size + nx] != 0) != inside) return true;
      }
  }
  return false;
}

using LayerComparison = LayerTest;

TEST_F(LayerComparison, ATriangleMatchesTheOpenGLDevice) {
  const Image peer = drawOnTheGLDevice(kSize);

  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  std::vector<ColourVertex> vertices;
  for (const SceneVertex& v : kTriangle)
    vertices.push_back(
        {v.x, v.y, v.z, 0xFF000000u | (uint32_t{v.r} << 16) | (uint32_t{v.g} << 8) | v.b});
  ASSERT_EQ(drawColour(D3DPT_TRIANGLELIST, vertices, 1), D3D_OK) << log.text();
  const std::vector<uint32_t> raw = readTarget();
  Image layer(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) layer[i] = raw[i] & 0xFFFFFFu;

  int compared = 0, differing = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (nearAnEdge(peer, layer, kSize, x, y)) continue;
      ++compared;
      const uint32_t a = peer[static_cast<size_t>(y) * kSize + x];
      const uint32_t b = layer[static_cast<size_t>(y) * kSize + x];
      for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 4) {
          ++differing;
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << a << " against " << b;
          break;
        }
      }
      if (differing > 5) return;
    }
  // Most of the window was compared, the triangle's inside among it.
  EXPECT_GT(compared, kSize * kSize * 3 / 4);
  EXPECT_NE(layer[static_cast<size_t>(40) * kSize + 32], 0u);
}

}  // namespace
}  // namespace orvix::test
