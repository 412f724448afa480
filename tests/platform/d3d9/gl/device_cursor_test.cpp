// The hardware cursor on the layer: a 32 x 32 A8R8G8B8 surface becomes the
// window system's colour cursor, read back through XFixes while the pointer
// is over the window, and surfaces it cannot show are refused.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstring>
#include <vector>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

constexpr UINT kSide = 32;

// A texel every cursor pixel can be told by: opaque, red from x, green from
// y, blue fixed.
uint32_t CursorTexel(UINT x, UINT y) { return 0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | 0x40; }

class LayerCursor : public LayerTest {
 protected:
  // A managed texture of the size and format, filled with CursorTexel; its
  // level 0 in *surface.
  IDirect3DTexture9* cursorTexture(UINT side, D3DFORMAT format, IDirect3DSurface9** surface) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(side, side, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    if (texture == nullptr) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < side; ++y) {
      for (UINT x = 0; x < side; ++x) {
        const uint32_t texel = CursorTexel(x, y);
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
      }
    }
    texture->UnlockRect(0);
    EXPECT_EQ(texture->GetSurfaceLevel(0, surface), D3D_OK);
    return texture;
  }
};

TEST_F(LayerCursor, TheSurfaceBecomesTheWindowsColourCursor) {
  IDirect3DSurface9* surface = nullptr;
  IDirect3DTexture9* texture = cursorTexture(kSide, D3DFMT_A8R8G8B8, &surface);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(device->SetCursorProperties(5, 7, surface), D3D_OK) << log.text();
  device->ShowCursor(TRUE);

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  int eventBase = 0, errorBase = 0;
  ASSERT_TRUE(XFixesQueryExtension(display, &eventBase, &errorBase));
  XWarpPointer(display, None, static_cast<::Window>(window->nativeId()), 0, 0, 0, 0, kSize / 2,
               kSize / 2);
  XSync(display, False);
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, kSide);
  EXPECT_EQ(image->height, kSide);
  EXPECT_EQ(image->xhot, 5);
  EXPECT_EQ(image->yhot, 7);
  int differing = 0;
  if (image->width == kSide && image->height == kSide) {
    for (UINT y = 0; y < kSide; ++y)
      for (UINT x = 0; x < kSide; ++x)
        if ((image->pixels[y * kSide + x] & 0xFFFFFFFFu) != CursorTexel(x, y)) ++differing;
  }
  EXPECT_EQ(differing, 0);
  XFree(image);
  XCloseDisplay(display);
  surface->Release();
  texture->Release();
}

TEST_F(LayerCursor, SurfacesItCannotShowAreRefused) {
  IDirect3DSurface9* small = nullptr;
  IDirect3DSurface9* opaque = nullptr;
  IDirect3DSurface9* right = nullptr;
  IDirect3DTexture9* textures[] = {cursorTexture(16, D3DFMT_A8R8G8B8, &small),
                                   cursorTexture(kSide, D3DFMT_X8R8G8B8, &opaque),
                                   cursorTexture(kSide, D3DFMT_A8R8G8B8, &right)};
  ASSERT_NE(right, nullptr);
  const struct {
    const char* name;
    IDirect3DSurface9* surface;
    UINT hotX, hotY;
  } cases[] = {
      {"16 x 16", small, 0, 0},
      {"X8R8G8B8", opaque, 0, 0},
      {"hot spot outside", right, 32, 0},
      {"no surface", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    log.clear();
    EXPECT_EQ(device->SetCursorProperties(c.hotX, c.hotY, c.surface), D3DERR_INVALIDCALL) << c.name;
    EXPECT_TRUE(log.contains("[IDirect3DDevice9::SetCursorProperties]")) << c.name;
  }
  for (IDirect3DSurface9* surface : {small, opaque, right})
    if (surface != nullptr) surface->Release();
  for (IDirect3DTexture9* texture : textures)
    if (texture != nullptr) texture->Release();
}

}  // namespace
}  // namespace orvix::test
