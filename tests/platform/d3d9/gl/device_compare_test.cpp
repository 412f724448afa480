// The same scene through the layer and through the OpenGL device gives the
// same pixels, but for a band of one pixel along the geometry's edges,
// where the two devices' pixel centres lie half a pixel apart.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "gl_device/gl_device.h"
#include "layer_fixture.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/glrender/window_request.h"
#include "orvix/math/matrix44f.h"

namespace orvix::test {
namespace {

using namespace orvix::glrender;

// A quad or triangle of one colour or a colour per corner, in normalised
// device units: drawn the same on both devices.
struct SceneVertex {
  float x, y, z;
  uint32_t argb;
};
using Shape = std::vector<SceneVertex>;

Shape quad(float x0, float y0, float x1, float y1, float z, uint32_t argb) {
  // A strip: top left, top right, bottom left, bottom right.
  return {{x0, y1, z, argb}, {x1, y1, z, argb}, {x0, y0, z, argb}, {x1, y0, z, argb}};
}

const Shape kTriangle = {{-0.8f, -0.6f, 0.5f, 0xFFFA1414u},
                         {0.7f, -0.5f, 0.5f, 0xFF14F01Eu},
                         {0.1f, 0.8f, 0.5f, 0xFF1E28E6u}};

uint32_t abgrOf(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}

// Pixels as 0xRRGGBB, top row first.
using Image = std::vector<uint32_t>;

// Draws shapes on the OpenGL device: three vertices a triangle, four a
// quad.
class PeerDraw {
 public:
  explicit PeerDraw(IGLDevice& device) : device_(device) {}
  ~PeerDraw() {
    for (IVertexArray* array : arrays_) device_.FreeVertexArray(array);
  }
  void draw(const Shape& shape) {
    IVertexArray* array = device_.AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_STATIC,
                                                   static_cast<int>(shape.size()));
    struct Vertex {
      float x, y, z;
      uint32_t abgr;
    };
    std::vector<Vertex> vertices;
    // The quad goes round its corners rather than as a strip.
    const size_t order[4] = {0, 1, 3, 2};
    for (size_t i = 0; i < shape.size(); ++i) {
      const SceneVertex& v = shape[shape.size() == 4 ? order[i] : i];
      vertices.push_back({v.x, v.y, v.z, abgrOf(v.argb)});
    }
    EXPECT_TRUE(array->UpdateData(vertices.data(), vertices.size() * sizeof(Vertex)));
    device_.SetStreamSource(array, 0);
    device_.RenderStreams(shape.size() == 4 ? PRIMITIVE_QUADS : PRIMITIVE_TRIANGLES, 1);
    arrays_.push_back(array);
  }

 private:
  IGLDevice& device_;
  std::vector<IVertexArray*> arrays_;
};

Image drawOnTheGLDevice(int size, const std::function<void(IGLDevice&, PeerDraw&)>& scene) {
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
    device.SetClearDepth(1.0f);
    device.Clear(true, true, false);
    {
      PeerDraw draw(device);
      scene(device, draw);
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
    }
  }
  window.Close();
  return image;
}

// Whether a pixel lies within one pixel of an edge of what was drawn in
// either image: a neighbour whose colour jumps.
bool nearAnEdge(const Image& a, const Image& b, int size, int x, int y) {
  const auto jump = [](uint32_t p, uint32_t q) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >
          24)
        return true;
    return false;
  };
  for (const Image* image : {&a, &b}) {
    const uint32_t centre = (*image)[static_cast<size_t>(y) * size + x];
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
        if (jump((*image)[static_cast<size_t>(ny) * size + nx], centre)) return true;
      }
  }
  return false;
}

class LayerComparison : public LayerTest {
 protected:
  void drawOnTheLayer(const Shape& shape) {
    std::vector<ColourVertex> vertices;
    for (const SceneVertex& v : shape) vertices.push_back({v.x, v.y, v.z, v.argb});
    if (shape.size() == 4)
      ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, vertices, 2), D3D_OK) << log.text();
    else
      ASSERT_EQ(drawColour(D3DPT_TRIANGLELIST, vertices, 1), D3D_OK) << log.text();
  }
  // Compares outside a band of one pixel along the edges of what either
  // drew; the number of pixels compared.
  int compare(const Image& peer, const Image& layer, const char* scene, int tolerance) {
    int compared = 0, differing = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (nearAnEdge(peer, layer, kSize, x, y)) continue;
        ++compared;
        const uint32_t a = peer[static_cast<size_t>(y) * kSize + x];
        const uint32_t b = layer[static_cast<size_t>(y) * kSize + x];
        for (int shift : {0, 8, 16}) {
          if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                       static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            if (++differing <= 5)
              ADD_FAILURE() << scene << ": pixel " << x << ", " << y << ": " << std::hex << a
                            << " against " << b;
            break;
          }
        }
      }
    return compared;
  }
  Image layerImage() {
    const std::vector<uint32_t> raw = readTarget();
    Image image(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) image[i] = raw[i] & 0xFFFFFFu;
    return image;
  }
};

TEST_F(LayerComparison, ScenesMatchTheOpenGLDevice) {
  // The vertex colour alone, as the render device sets its stages.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  const Shape farRed = quad(-0.9f, -0.9f, 0.5f, 0.5f, 0.8f, 0xFFFF0000u);
  const Shape nearGreen = quad(-0.3f, -0.5f, 0.9f, 0.9f, 0.2f, 0x8000FF00u);
  const struct {
    const char* name;
    // Levels apart: the half pixel between the devices' pixel centres
    // moves a gradient by half its step, which a small viewport makes
    // steeper.
    int tolerance;
    std::function<void(IGLDevice&, PeerDraw&)> peer;
    std::function<void()> layer;
  } scenes[] = {
      {"triangle", 4, [](IGLDevice&, PeerDraw& draw) { draw.draw(kTriangle); },
       [&] { drawOnTheLayer(kTriangle); }},
      {"blend", 4,
       [&](IGLDevice& d, PeerDraw& draw) {
         draw.draw(farRed);
         d.EnableAlphaBlend(true, false);
         d.SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, false);
         draw.draw(nearGreen);
       },
       [&] {
         drawOnTheLayer(farRed);
         device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
         device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
         device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
         drawOnTheLayer(nearGreen);
         device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
       }},
      {"depth", 4,
       [&](IGLDevice& d, PeerDraw& draw) {
         d.EnableZTest(true, false);
         d.EnableZWrite(true, false);
         d.SetZFunc(COMPAREFUNC_LESS, false);
         draw.draw(nearGreen);
         draw.draw(farRed);
       },
       [&] {
         device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
         device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
         drawOnTheLayer(nearGreen);
         drawOnTheLayer(farRed);
         device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
       }},
      // A viewport of part of the window (top-left origin 12, 8, 40 x 44)
      // and a scissor rectangle that cuts it on the left.
      {"viewport and scissor", 8,
       [&](IGLDevice& d, PeerDraw& draw) {
         d.SetViewport(12, kSize - 8 - 44, 40, 44);
         const int scissor[4] = {20, 0, 40, kSize};
         d.SetScissorRect(scissor);
         draw.draw(kTriangle);
         const int none[4] = {0, 0, 0, 0};
         d.SetScissorRect(none);
       },
       [&] {
         D3DVIEWPORT9 viewport{12, 8, 40, 44, 0, 1};
         device->SetViewport(&viewport);
         RECT scissor{20, 0, 60, kSize};
         device->SetScissorRect(&scissor);
         device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
         drawOnTheLayer(kTriangle);
         device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
         D3DVIEWPORT9 whole{0, 0, kSize, kSize, 0, 1};
         device->SetViewport(&whole);
       }},
  };
  for (const auto& scene : scenes) {
    const Image peer = drawOnTheGLDevice(kSize, scene.peer);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0),
              D3D_OK);
    scene.layer();
    const Image layer = layerImage();
    // Most of the window was compared, and something was drawn there.
    EXPECT_GT(compare(peer, layer, scene.name, scene.tolerance), kSize * kSize / 2) << scene.name;
    EXPECT_NE(std::count(layer.begin(), layer.end(), 0u), kSize * kSize) << scene.name;
  }
}

}  // namespace
}  // namespace orvix::test
