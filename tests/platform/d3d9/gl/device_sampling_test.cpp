// Sampler states, cube textures, generated mipmaps and the base level, and
// multisampled back buffers resolved for read-back and Present.
#include <cmath>
#include <cstdlib>

#include "layer_fixture.h"
#include "platform/window/x11_embed.h"
#include "support/x_screen.h"

namespace orvix::test {
namespace {

// A vertex with its position already in pixels and three texture coordinates, so that one layout
// serves 2D textures, which leave w unused, and cube textures, which take (u, v, w) as a
// direction.
struct UvVertex {
  float x, y, z, rhw;
  float u, v, w;
};

// The coordinates start at byte 16, behind the four floats of the position. Offsets and types must
// follow UvVertex, whose size is passed as the stride.
const D3DVERTEXELEMENT9 kUvElements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                         {0, 16, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                         D3DDECL_END()};

class LayerSampling : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    ASSERT_EQ(device->CreateVertexDeclaration(kUvElements, &declaration), D3D_OK);
    // Stage 0 returns its first argument, by default the texture, without mixing in a vertex
    // colour. The tests can therefore compare pixels with texel values directly.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  }
  void TearDown() override {
    device->SetTexture(0, nullptr);
    // The declaration is null when SetUp stopped before creating it.
    if (declaration != nullptr) declaration->Release();
    LayerTest::TearDown();
  }
  // The window covered with coordinates from (u0, v0) to (u1, v1) at w.
  void drawUv(IDirect3DBaseTexture9* texture, float u0, float v0, float u1, float v1, float w = 0) {
    // The corners lie on 0 and kSize without a half-pixel shift, because Direct3D samples pixel x
    // at x. Pixel x therefore gets u0 + (u1 - u0) * x / kSize: with u from 0 to 2, pixel 40 of 64
    // reads 1.25.
    const float e = static_cast<float>(kSize);
    const std::vector<UvVertex> quad = {{0, 0, 0.5f, 1, u0, v0, w},
                                        {e, 0, 0.5f, 1, u1, v0, w},
                                        {0, e, 0.5f, 1, u0, v1, w},
                                        {e, e, 0.5f, 1, u1, v1, w}};
    device->SetTexture(0, texture);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, buffer(quad), 0, sizeof(UvVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  }
  // Makes a one-level managed texture from four texels given row by row, top left first; they need
  // not be equal. The caller releases it. Failures are reported with EXPECT, since ASSERT cannot
  // be used in a function that returns a value.
  IDirect3DTexture9* solid2x2(const uint32_t texels[4]) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are stepped by the pitch, which may be wider than the 8 bytes of a row. Texel 3, for
    // example, goes to row 1, column 1.
    for (int i = 0; i < 4; ++i)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + (i / 2) * locked.Pitch + (i % 2) * 4,
                  &texels[i], 4);
    texture->UnlockRect(0);
    return texture;
  }
  IDirect3DVertexDeclaration9* declaration = nullptr;
};

// Coordinates 0 to 2 over a 2 x 2 texture: WRAP repeats it, CLAMP stops at
// the edge texels, BORDER shows the border colour, MIRROR turns it.
TEST_F(LayerSampling, AddressModes) {
  const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  IDirect3DTexture9* texture = solid2x2(texels);
  // Yellow is in none of the four texels, so seeing it means the border was sampled.
  device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, 0xFFFFFF00u);
  // At v = 0.25 the top row, red then green, is read. WRAP takes u = 1.25 to 0.25, the red texel;
  // CLAMP stays at the right edge, green; MIRROR folds it back to 0.75, green as well; BORDER lies
  // outside the texture.
  const struct {
    DWORD mode;
    uint32_t at;  // the texel the pixel at (40, 8) shows: u = 1.25, v = 0.25
  } cases[] = {{D3DTADDRESS_WRAP, 0xFF0000u},
               {D3DTADDRESS_CLAMP, 0x00FF00u},
               {D3DTADDRESS_BORDER, 0xFFFF00u},
               {D3DTADDRESS_MIRROR, 0x00FF00u}};
  for (const auto& c : cases) {
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, c.mode);
    drawUv(texture, 0, 0, 2, 2);
    EXPECT_EQ(pixel(readTarget(), 40, 8), c.at) << "mode " << c.mode;
  }
  texture->Release();
}

// Each face's top-left texel is where Direct3D puts it.
TEST_F(LayerSampling, CubeFacesAreLookedUpByDirection) {
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(device->CreateCubeTexture(1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
            D3D_OK);
  // The colours follow the order of D3DCUBEMAP_FACES: +X, -X, +Y, -Y, +Z, -Z. With one texel to a
  // face, the colour read tells which face a direction picked.
  const uint32_t colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                               0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu};
  for (UINT face = 0; face < 6; ++face) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, &colours[face], 4);
    ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
  }
  // One direction along each axis, listed in face order, so the expected colours repeat the list
  // above without alpha.
  const struct {
    float u, v, w;
    uint32_t expected;
  } directions[] = {{1, 0, 0, 0xFF0000u},  {-1, 0, 0, 0x00FF00u}, {0, 1, 0, 0x0000FFu},
                    {0, -1, 0, 0xFFFF00u}, {0, 0, 1, 0xFF00FFu},  {0, 0, -1, 0x00FFFFu}};
  for (const auto& d : directions) {
    const float e = static_cast<float>(kSize);
    const std::vector<UvVertex> quad = {{0, 0, 0.5f, 1, d.u, d.v, d.w},
                                        {e, 0, 0.5f, 1, d.u, d.v, d.w},
                                        {0, e, 0.5f, 1, d.u, d.v, d.w},
                                        {e, e, 0.5f, 1, d.u, d.v, d.w}};
    device->SetTexture(0, cube);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, buffer(quad), 0, sizeof(UvVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
    EXPECT_EQ(pixel(readTarget(), 32, 32), d.expected) << d.u << " " << d.v << " " << d.w;
  }
  device->SetTexture(0, nullptr);
  cube->Release();
}

// A level-0 change regenerates the chain of an AUTOGENMIPMAP texture, and
// SetLOD makes a managed texture's most detailed level the one sampled.
TEST_F(LayerSampling, GeneratedMipmapsAndTheBaseLevel) {
  IDirect3DTexture9* generated = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8,
                                  D3DPOOL_MANAGED, &generated, nullptr),
            D3D_OK);
  // The application sees one level only; the generated ones below it are not counted or open to
  // locking.
  EXPECT_EQ(generated->GetLevelCount(), 1u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(generated->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t texel = ((x + y) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
    }
  // Unlocking level 0 completes the change from which the smaller levels must be made before the
  // next draw.
  ASSERT_EQ(generated->UnlockRect(0), D3D_OK);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  // The checker squeezed 16 times reads as its average grey.
  drawUv(generated, 0, 0, 16, 16);
  // Sixteen repeats of 64 texels over 64 pixels put 16 texels on each pixel, which selects level
  // 4, since 2 to the 4th is 16. A texel there averages 16 x 16 texels, half of them white: about
  // 128.
  const uint32_t grey = pixel(readTarget(), 32, 32);
  EXPECT_LE(std::abs(static_cast<int>(grey & 0xFF) - 128), 8) << std::hex << grey;
  generated->Release();

  IDirect3DTexture9* levels = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 2, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &levels, nullptr),
            D3D_OK);
  // Each level has one colour of its own, red for level 0 and blue for level 1, so a pixel shows
  // which level was sampled.
  const uint32_t colours[2] = {0xFFFF0000u, 0xFF0000FFu};
  for (UINT level = 0; level < 2; ++level) {
    ASSERT_EQ(levels->LockRect(level, &locked, nullptr, 0), D3D_OK);
    const UINT size = 2 >> level;
    for (UINT y = 0; y < size; ++y)
      for (UINT x = 0; x < size; ++x)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &colours[level],
                    4);
    levels->UnlockRect(level);
  }
  // Point filtering between levels takes a single level and never blends red with blue. The 2 x 2
  // texture is magnified here, so that level is the most detailed one allowed.
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  drawUv(levels, 0, 0, 1, 1);
  EXPECT_EQ(pixel(readTarget(), 32, 32), 0xFF0000u);
  // SetLOD returns the previous value, here the initial 0. From now on level 1 is the most
  // detailed level, so the same draw turns blue.
  EXPECT_EQ(levels->SetLOD(1), 0u);
  EXPECT_EQ(levels->GetLOD(), 1u);
  drawUv(levels, 0, 0, 1, 1);
  EXPECT_EQ(pixel(readTarget(), 32, 32), 0x0000FFu);
  device->SetTexture(0, nullptr);
  levels->Release();
}

// sRGB formats keep their bits: samplers decode them only with
// SRGBTEXTURE, targets encode only with SRGBWRITEENABLE.
TEST_F(LayerSampling, SrgbReadsAndWritesFollowTheirStates) {
  const uint32_t grey[4] = {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u};
  IDirect3DTexture9* texture = solid2x2(grey);
  // The last row needs both conversions to work: decoding takes 0x80 to 55 and encoding takes it
  // back. Encoding without decoding would give about 188 instead.
  const struct {
    DWORD read;
    DWORD write;
    int expected;
  } cases[] = {
      {FALSE, FALSE, 0x80},
      {TRUE, FALSE, 55},   // 0x80 decoded: 0.2158 of full
      {TRUE, TRUE, 0x80},  // decoded and encoded again
  };
  for (const auto& c : cases) {
    device->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, c.read);
    device->SetRenderState(D3DRS_SRGBWRITEENABLE, c.write);
    drawUv(texture, 0, 0, 1, 1);
    const int got = static_cast<int>(pixel(readTarget(), 32, 32) & 0xFF);
    EXPECT_LE(std::abs(got - c.expected), 2) << "read " << c.read << " write " << c.write;
  }
  device->SetRenderState(D3DRS_SRGBWRITEENABLE, FALSE);
  texture->Release();
}

// A multisampled back buffer is resolved for read-back and for Present.
TEST_F(LayerSampling, MultisampledBackBuffersResolve) {
  DWORD levels = 0;
  ASSERT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                 D3DMULTISAMPLE_NONMASKABLE, &levels),
            D3D_OK);
  // Valid qualities run from 0 to levels - 1, so a count of zero would make the subtraction below
  // wrap around.
  ASSERT_GE(levels, 1u);
  D3DPRESENT_PARAMETERS next = DefaultParameters(window->nativeId());
  next.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
  next.MultiSampleQuality = levels - 1;
  device->SetVertexDeclaration(nullptr);
  ASSERT_EQ(device->Reset(&next), D3D_OK) << log.text();
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  back->Release();
  // The surface reports a real sample count, two or more, and not NONMASKABLE, whose value is 1.
  // The caller's parameters, checked next, keep the type and quality that were asked for.
  EXPECT_GE(desc.MultiSampleType, D3DMULTISAMPLE_2_SAMPLES);
  EXPECT_EQ(next.MultiSampleQuality, levels - 1);
  EXPECT_EQ(next.MultiSampleType, D3DMULTISAMPLE_NONMASKABLE);
  // Reset returns render states to their defaults, lighting among them, so the states this draw
  // relies on are set again.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  // The quad covers columns 0 to 32. The pixels checked, at 10 and 50, are far from its edge,
  // where resolved samples could mix green and black.
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 32, 64, 0xFF00FF00u), 2), D3D_OK)
      << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 10, 10), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 50, 10), 0u);
  window->show();
  ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  // The screen is read back through the X server, so the presented picture must have been
  // processed there first.
  pw::syncWithServer(*window);
  EXPECT_EQ(screenPixel(window->nativeId(), 10, 10), 0x00FF00);
}

}  // namespace
}  // namespace orvix::test
