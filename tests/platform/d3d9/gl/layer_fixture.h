#pragma once
// A 64 x 64 GL window on the test display with a device of the Direct3D 9
// layer on it, the layer's log captured, and helpers that draw coloured
// geometry and read the back buffer (Direct3D's row order: top first).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d9/gl/d3d9_gl.h"
#include "platform/window/window.h"

namespace orvix::test {

namespace pw = platform::window;
namespace d3dgl = platform::d3d9::gl;

// The layer's log lines, kept while a test runs.
class LayerLog {
 public:
  LayerLog() {
    d3dgl::SetLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LayerLog() { d3dgl::SetLogSink({}); }
  bool contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  std::string text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A pre-transformed vertex: screen position, depth, 1/w, colour.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
};
// A vertex in model space with a colour.
struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

// A pre-transformed vertex with a colour and one texture coordinate set.
struct TexturedVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

inline const D3DVERTEXELEMENT9 kTexturedElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
    {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};
inline const D3DVERTEXELEMENT9 kScreenElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};
inline const D3DVERTEXELEMENT9 kColourElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};

// Windowed at the window's size, X8R8G8B8 with D24S8, no vertical sync.
inline D3DPRESENT_PARAMETERS DefaultParameters(HWND window) {
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = window;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return p;
}

class LayerTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    window = pw::Window::create("layer", 0, 0, kSize, kSize, pw::kOpenGL | pw::kBorderless);
    ASSERT_NE(window, nullptr) << pw::lastError();
    direct3d = d3dgl::CreateDirect3D9OverGL(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr) << log.text();
    parameters = DefaultParameters(window->nativeId());
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window->nativeId(),
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              D3D_OK)
        << log.text();
    ASSERT_EQ(device->CreateVertexDeclaration(kScreenElements, &screenDeclaration), D3D_OK);
    ASSERT_EQ(device->CreateVertexDeclaration(kColourElements, &colourDeclaration), D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // A new depth buffer holds nothing defined: every test starts at 1.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                            0xFF000000u, 1.0f, 0),
              D3D_OK);
  }
  void TearDown() override {
    for (IUnknown* object : owned_) object->Release();
    if (screenDeclaration != nullptr) screenDeclaration->Release();
    if (colourDeclaration != nullptr) colourDeclaration->Release();
    if (device != nullptr) EXPECT_EQ(device->Release(), 0u);
    if (direct3d != nullptr) EXPECT_EQ(direct3d->Release(), 0u);
    window.reset();
  }

  // A vertex buffer holding the vertices, released at the end of the test.
  template <class Vertex>
  IDirect3DVertexBuffer9* buffer(const std::vector<Vertex>& vertices,
                                 D3DPOOL pool = D3DPOOL_MANAGED) {
    IDirect3DVertexBuffer9* created = nullptr;
    const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(Vertex));
    EXPECT_EQ(device->CreateVertexBuffer(bytes, 0, 0, pool, &created, nullptr), D3D_OK);
    if (created == nullptr) return nullptr;
    void* data = nullptr;
    EXPECT_EQ(created->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices.data(), bytes);
    EXPECT_EQ(created->Unlock(), D3D_OK);
    owned_.push_back(created);
    return created;
  }

  // An index buffer of 16- or 32-bit indices, released at the end of the
  // test.
  template <class Index>
  IDirect3DIndexBuffer9* indexBuffer(const std::vector<Index>& values) {
    IDirect3DIndexBuffer9* created = nullptr;
    const UINT bytes = static_cast<UINT>(values.size() * sizeof(Index));
    EXPECT_EQ(
        device->CreateIndexBuffer(bytes, 0, sizeof(Index) == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                  D3DPOOL_MANAGED, &created, nullptr),
        D3D_OK);
    if (created == nullptr) return nullptr;
    void* data = nullptr;
    EXPECT_EQ(created->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, values.data(), bytes);
    EXPECT_EQ(created->Unlock(), D3D_OK);
    owned_.push_back(created);
    return created;
  }

  // Draws the pre-transformed vertices as a list of primitives.
  HRESULT drawScreen(D3DPRIMITIVETYPE type, const std::vector<ScreenVertex>& vertices,
                     UINT primitives) {
    device->SetVertexDeclaration(screenDeclaration);
    device->SetStreamSource(0, buffer(vertices), 0, sizeof(ScreenVertex));
    return device->DrawPrimitive(type, 0, primitives);
  }
  HRESULT drawColour(D3DPRIMITIVETYPE type, const std::vector<ColourVertex>& vertices,
                     UINT primitives) {
    device->SetVertexDeclaration(colourDeclaration);
    device->SetStreamSource(0, buffer(vertices), 0, sizeof(ColourVertex));
    return device->DrawPrimitive(type, 0, primitives);
  }
  // A quad of two triangles (a strip) over the screen rectangle.
  std::vector<ScreenVertex> screenQuad(float x0, float y0, float x1, float y1, uint32_t colour) {
    return {{x0, y0, 0.5f, 1, colour},
            {x1, y0, 0.5f, 1, colour},
            {x0, y1, 0.5f, 1, colour},
            {x1, y1, 0.5f, 1, colour}};
  }

  // The render target's pixels as 0xAARRGGBB, top row first.
  std::vector<uint32_t> readTarget() {
    IDirect3DSurface9* target = nullptr;
    EXPECT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                  D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK) << log.text();
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&pixels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                  desc.Width * 4);
    copy->UnlockRect();
    copy->Release();
    target->Release();
    width_ = desc.Width;
    return pixels;
  }
  uint32_t pixel(const std::vector<uint32_t>& pixels, int x, int y) const {
    return pixels[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] & 0xFFFFFFu;
  }

  LayerLog log;
  std::unique_ptr<pw::Window> window;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS parameters{};
  IDirect3DVertexDeclaration9* screenDeclaration = nullptr;
  IDirect3DVertexDeclaration9* colourDeclaration = nullptr;

 private:
  std::vector<IUnknown*> owned_;
  UINT width_ = kSize;
};

}  // namespace orvix::test
