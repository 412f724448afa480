// Textures on the layer: every upload format read as Direct3D 9 reads it
// (missing channels included), the top-left texel arriving top-left from a
// texture and from a render target, lock rectangles checked against their
// level, StretchRect, and occlusion queries.
#include <cmath>
#include <cstdlib>
#include <thread>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

// Each test puts known bytes or clears into a texture or surface, gets them onto a render target
// by a draw or a copy, and compares the pixels with values worked out by hand. drawTextured
// stretches the bound texture over the 64 x 64 target, readTarget copies back whichever target is
// set, and pixel looks up one colour in that copy without its alpha. pixel uses the row width of
// the latest readTarget, so the two have to stay paired when a test changes targets. The vertex
// declaration made in SetUp needs the base fixture's device, and is released before the base
// TearDown expects the device's reference count to reach 0. Render and stage states a test sets
// last only for that test, since the device is created anew for the next.
class LayerTextures : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    ASSERT_EQ(device->CreateVertexDeclaration(kTexturedElements, &texturedDeclaration), D3D_OK);
  }
  void TearDown() override {
    // Stage 0 holds a reference to the last texture drawn. Some tests release theirs while it is
    // still bound, and it is let go here, before the device is.
    device->SetTexture(0, nullptr);
    if (texturedDeclaration != nullptr) texturedDeclaration->Release();
    LayerTest::TearDown();
  }
  // The texture over the whole target, white vertices, point sampling.
  void drawTextured(IDirect3DBaseTexture9* texture) {
    const float edge = static_cast<float>(kSize);
    // Strip order: top-left, top-right, bottom-left, bottom-right. The coordinates run 0 to 1 over
    // 64 pixels, so pixel x samples near u = x / 64.
    const std::vector<TexturedVertex> quad = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                              {edge, 0, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                                              {0, edge, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                              {edge, edge, 0.5f, 1, 0xFFFFFFFFu, 1, 1}};
    // No filter or stage state is set here: a new device samples with points and multiplies
    // texture by diffuse, so white vertices leave the texel's colour unchanged. A test that sets
    // stage states changes what this draws.
    device->SetTexture(0, texture);
    device->SetVertexDeclaration(texturedDeclaration);
    // The buffer belongs to the fixture, which keeps it until TearDown, so it outlives the draw.
    // The 28-byte stride matches the declaration: position at 0, colour at 16, coordinates at 20.
    device->SetStreamSource(0, buffer(quad), 0, sizeof(TexturedVertex));
    // A failed ASSERT_EQ leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  }
  IDirect3DVertexDeclaration9* texturedDeclaration = nullptr;
};

// Rows of 0xAARRGGBB texels, top first, into level 0.
void fill(IDirect3DTexture9* texture, const std::vector<uint32_t>& texels, UINT width) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Rows are stepped by Pitch, which may be larger than width * 4. With width 2, texel 3 is row 1,
  // column 1, at byte Pitch + 4. This suits only formats of four bytes a texel, stored blue first
  // as a little-endian 0xAARRGGBB is.
  for (size_t i = 0; i < texels.size(); ++i)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + (i / width) * locked.Pitch + (i % width) * 4,
                &texels[i], 4);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
}

TEST_F(LayerTextures, TheTopLeftTexelArrivesTopLeft) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  // Top row red and green, bottom row blue and white: four different colours, so a flip or a swap
  // along either axis shows.
  fill(texture, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}, 2);
  drawTextured(texture);
  const std::vector<uint32_t> pixels = readTarget();
  // Pixel 5 samples u = 5 / 64, about 0.08, in texel 0; pixel 50 samples about 0.78, in texel 1.
  // The seam is at pixel 32, far from each probe.
  EXPECT_EQ(pixel(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 50, 5), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 5, 50), 0x0000FFu);
  EXPECT_EQ(pixel(pixels, 50, 50), 0xFFFFFFu);
  texture->Release();
}

// A target's top-left pixel is its texture's top-left texel.
TEST_F(LayerTextures, ARenderTargetsTopLeftArrivesTopLeft) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
  IDirect3DSurface9* back = nullptr;
  // GetRenderTarget adds a reference, released at the end of the test; it is also what lets the
  // back buffer be set again.
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  // Setting target 0 resets the viewport to the new surface, 2 x 2 here and 64 x 64 after the
  // switch back, so the clears and the later quad cover their whole target.
  ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK) << log.text();
  // Depth stays detached for the rest of the test, so the quad drawn later meets no depth test.
  ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  // The right and bottom edges are exclusive: this is the single texel (0, 0), and the other three
  // stay blue.
  const D3DRECT corner{0, 0, 1, 1};
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  // The target reads back top row first too.
  const std::vector<uint32_t> small = readTarget();
  ASSERT_EQ(small.size(), 4u);
  EXPECT_EQ(small[0] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(small[1] & 0xFFFFFFu, 0x0000FFu);
  // The texture must stop being the render target before the draw samples it.
  ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
  drawTextured(target);
  // This read also sets pixel's row width back to 64; the read of the small target had left it at
  // 2.
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 50, 5), 0x0000FFu);
  // Blue here is what tells the row order: a texture sampled bottom row first would show the red
  // texel at (5, 50).
  EXPECT_EQ(pixel(pixels, 5, 50), 0x0000FFu);
  back->Release();
  level->Release();
  device->SetTexture(0, nullptr);
  target->Release();
}

// One texel of each format, read as colour and as alpha.
TEST_F(LayerTextures, EveryFormatReadsAsDirect3DReadsIt) {
  // Texel bytes are little-endian. For A4R4G4B4, 0x00 0x8F is 0x8F00: alpha 8, red F, green and
  // blue 0, and a 4-bit 8 widens to 0x88. Channels a format lacks have fixed values: alpha reads
  // 1, green and blue read 1 beside a lone red, and the colour of A8 reads 0.
  const struct {
    D3DFORMAT format;
    std::vector<uint8_t> texel;  // the bytes of one texel (or one 4 x 4 block)
    uint32_t rgb;
    int alpha;
  } cases[] = {
      {D3DFMT_A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x112233, 0x80},
      {D3DFMT_X8R8G8B8, {0x33, 0x22, 0x11, 0x00}, 0x112233, 0xFF},
      {D3DFMT_A8B8G8R8, {0x11, 0x22, 0x33, 0x80}, 0x112233, 0x80},
      {D3DFMT_R5G6B5, {0x00, 0xF8}, 0xFF0000, 0xFF},
      {D3DFMT_A1R5G5B5, {0x1F, 0x80}, 0x0000FF, 0xFF},
      {D3DFMT_X1R5G5B5, {0x1F, 0x00}, 0x0000FF, 0xFF},
      {D3DFMT_A4R4G4B4, {0x00, 0x8F}, 0xFF0000, 0x88},
      {D3DFMT_A8, {0x80}, 0x000000, 0x80},
      {D3DFMT_L8, {0x40}, 0x404040, 0xFF},
      {D3DFMT_A8L8, {0x40, 0x80}, 0x404040, 0x80},
      {D3DFMT_L16, {0x00, 0x40}, 0x404040, 0xFF},
      {D3DFMT_R16F, {0x00, 0x38}, 0x80FFFF, 0xFF},              // half 0.5
      {D3DFMT_R32F, {0x00, 0x00, 0x80, 0x3E}, 0x40FFFF, 0xFF},  // 0.25
      {D3DFMT_G16R16, {0x00, 0x80, 0x00, 0x40}, 0x8040FF, 0xFF},
      // A red 4 x 4 block: colour 0 red, colour 1 blue, every index 0.
      {D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFF0000, 0xFF},
      // Explicit alpha 8 (0x88) for every texel before the same colours.
      {D3DFMT_DXT3,
       {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
       0xFF0000,
       0x88},
  };
  for (const auto& c : cases) {
    // Block formats are stored in units of 4 x 4 texels, so their smallest full level is one
    // block; the others need just one texel.
    const bool block = IsD3DBlockFormat(c.format);
    const UINT size = block ? 4 : 1;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(size, size, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK)
        << "format " << c.format;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // One texel or one block is a single row of storage, so the pitch plays no part.
    std::memcpy(locked.pBits, c.texel.data(), c.texel.size());
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // The target has no alpha channel to read back, so alpha is checked by a second draw that
    // replicates it into the colour: 0x80 * 0x010101 expects 0x808080.
    const struct {
      DWORD argument;
      uint32_t expected;
    } reads[] = {
        {D3DTA_TEXTURE, c.rgb},
        {D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, static_cast<uint32_t>(c.alpha) * 0x010101u}};
    for (const auto& read : reads) {
      // SELECTARG1 passes its argument through alone, which keeps the vertex colour out of the
      // result.
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, read.argument);
      drawTextured(texture);
      const uint32_t got = pixel(readTarget(), 32, 32);
      // Blue, green and red are compared one at a time, a step of 1 allowed for rounding: 0.5 *
      // 255 is 127.5, which may arrive as 0x7F or 0x80.
      for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                           static_cast<int>((read.expected >> shift) & 0xFF)),
                  1)
            << "format " << c.format << " argument " << read.argument << " read " << std::hex << got
            << " for " << read.expected;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
  }
}

TEST_F(LayerTextures, LocksOutsideTheirLevelAreRefused) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(16, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  // A level count of 0 asks for the full chain: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
  EXPECT_EQ(texture->GetLevelCount(), 5u);
  D3DLOCKED_RECT locked{};
  // Left, top, right, bottom, with right and bottom exclusive. outside ends at column 17 of 16;
  // past would fit level 0 but ends at column 9 of level 1's 8; empty has no width.
  const RECT inside{4, 2, 8, 4}, outside{4, 2, 17, 4}, past{0, 0, 9, 2}, empty{3, 3, 3, 4};
  EXPECT_EQ(texture->LockRect(0, &locked, &inside, 0), D3D_OK);
  // The pitch is that of the whole level, 16 texels of 4 bytes, not of the 4-texel-wide rectangle.
  EXPECT_EQ(locked.Pitch, 64);
  EXPECT_EQ(texture->LockRect(0, &locked, &inside, 0), D3DERR_INVALIDCALL) << "locked twice";
  // Level 0 has to be unlocked here, or the refusals below could come from the open lock and not
  // from the rectangles.
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LockRect(1, &locked, &past, 0), D3DERR_INVALIDCALL);  // level 1 is 8 x 4
  EXPECT_EQ(texture->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL);
  // Levels are numbered 0 to 4, so 5 is the first one past the end.
  EXPECT_EQ(texture->LockRect(5, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("outside level")) << log.text();
  texture->Release();
  IDirect3DTexture9* blocks = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &blocks, nullptr),
            D3D_OK);
  // Rectangles in a block format must lie on 4-texel boundaries: a left edge of 2 cuts through a
  // block, while the second is exactly the bottom-right block.
  const RECT halfBlock{2, 0, 8, 4}, wholeBlock{4, 4, 8, 8};
  EXPECT_EQ(blocks->LockRect(0, &locked, &halfBlock, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(blocks->LockRect(0, &locked, &wholeBlock, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 32);  // two blocks of 16 bytes a row
  EXPECT_EQ(blocks->UnlockRect(0), D3D_OK);
  blocks->Release();
}

TEST_F(LayerTextures, StretchRectScalesBetweenTargets) {
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture, nullptr),
            D3D_OK);
  IDirect3DSurface9* small = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &small), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
  // Top half red, bottom half green. Shrunk from 64 to 4, each destination row stands for 16
  // source rows, so rows 0 and 1 become red and rows 2 and 3 green.
  const D3DRECT top{0, 0, kSize, kSize / 2};
  ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->StretchRect(back, nullptr, small, nullptr, D3DTEXF_POINT), D3D_OK)
      << log.text();
  // One column wider than the 4 x 4 destination.
  const RECT outside{0, 0, 5, 4};
  EXPECT_EQ(device->StretchRect(back, nullptr, small, &outside, D3DTEXF_POINT), D3DERR_INVALIDCALL);
  // readTarget reads the current render target, so the copy is bound to be read. Its 16 pixels are
  // indexed directly: 0 is the top-left, 15 the bottom-right.
  ASSERT_EQ(device->SetRenderTarget(0, small), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixels[15] & 0xFFFFFFu, 0x00FF00u);
  device->SetRenderTarget(0, back);
  back->Release();
  small->Release();
  texture->Release();
}

// Depth goes between depth surfaces point for point: a rectangle of the
// back buffer's depth into a rectangle of one size of a depth texture,
// which is then sampled (its depth in red). The texture holds 0.5 from a
// clear outside the copied rectangle.
TEST_F(LayerTextures, StretchRectCopiesDepthRectanglesOfOneSize) {
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
  // Returns the texture and stores its level 0, both references for the caller to release.
  // EXPECT_EQ is used because ASSERT_EQ cannot return from a lambda that gives a value; after a
  // failure the level stays null and the ASSERT_NE checks stop the test.
  const auto depthTexture = [&](D3DFORMAT format, IDirect3DSurface9** level) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(kSize, kSize, 1, D3DUSAGE_DEPTHSTENCIL, format, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK)
        << log.text();
    if (texture != nullptr) texture->GetSurfaceLevel(0, level);
    return texture;
  };
  IDirect3DSurface9* level = nullptr;
  IDirect3DSurface9* otherLevel = nullptr;
  IDirect3DTexture9* texture = depthTexture(D3DFMT_D24S8, &level);
  IDirect3DTexture9* other = depthTexture(D3DFMT_D16, &otherLevel);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(otherLevel, nullptr);
  ASSERT_EQ(device->SetDepthStencilSurface(level), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
  // The device's own depth surface comes back before the quad is drawn, so the 0.25 goes there and
  // the texture keeps its 0.5.
  ASSERT_EQ(device->SetDepthStencilSurface(depth), D3D_OK);
  // Depth 0.25 over the back buffer's top-left quarter, 1 elsewhere.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  // ALWAYS lets the quad write whatever depth is there. ZENABLE has to be on as well, since depth
  // is not written while it is off.
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  std::vector<ScreenVertex> quarter = screenQuad(0, 0, kSize / 2, kSize / 2, 0xFFFFFFFFu);
  for (ScreenVertex& v : quarter) v.z = 0.25f;
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, quarter, 2), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);

  // Source 16 to 48 goes to 0 to 32, both ways. The quarter holding 0.25 ends at 32 in the source,
  // so it ends at 16 in the texture; the rest of the copied square is 1.
  const RECT middle{kSize / 4, kSize / 4, kSize * 3 / 4, kSize * 3 / 4};
  const RECT corner{0, 0, kSize / 2, kSize / 2};
  const RECT smaller{0, 0, kSize / 2, kSize / 4};
  // Each refused case differs from the last, accepted one in a single field, so the refusal can be
  // put down to that field.
  const struct {
    const char* name;
    IDirect3DSurface9* destination;
    const RECT* to;
    D3DTEXTUREFILTERTYPE filter;
    HRESULT result;
  } cases[] = {
      {"other size", level, &smaller, D3DTEXF_POINT, D3DERR_INVALIDCALL},
      {"linear", level, &corner, D3DTEXF_LINEAR, D3DERR_INVALIDCALL},
      {"other depth format", otherLevel, &corner, D3DTEXF_POINT, D3DERR_INVALIDCALL},
      {"colour destination", back, &corner, D3DTEXF_POINT, D3DERR_INVALIDCALL},
      {"one size", level, &corner, D3DTEXF_POINT, D3D_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device->StretchRect(depth, &middle, c.destination, c.to, c.filter), c.result);
  }
  drawTextured(texture);
  const std::vector<uint32_t> pixels = readTarget();
  // Depth arrives in red, bits 16 to 23 of the pixel. Texture and target are both 64 x 64, so
  // pixel and texel positions agree.
  const auto red = [&](int x, int y) {
    return static_cast<int>((pixels[y * kSize + x] >> 16) & 0xFF);
  };
  // Expected reds are 0.25, 0.5 and 1 times 255, rounded to 64, 128 and 255. Probes stand about
  // two texels clear of the seams at 16 and 32, so a sample one texel off still gives the same
  // answer.
  const struct {
    int x, y, red;
  } probes[] = {{2, 2, 64},
                {kSize / 4 - 2, kSize / 4 - 2, 64},
                {kSize / 4 + 2, 2, 255},
                {2, kSize / 4 + 2, 255},
                {kSize / 2 - 2, kSize / 2 - 2, 255},
                {kSize / 2 + 2, 2, 128},
                {2, kSize - 2, 128}};
  for (const auto& p : probes) EXPECT_NEAR(red(p.x, p.y), p.red, 1) << p.x << "," << p.y;
  level->Release();
  otherLevel->Release();
  texture->Release();
  other->Release();
  depth->Release();
  back->Release();
}

// System-memory textures and surfaces reach default-pool textures through
// UpdateTexture and UpdateSurface.
TEST_F(LayerTextures, UpdatesCopyFromSystemMemory) {
  IDirect3DTexture9* staging = nullptr;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr),
      D3D_OK);
  ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "GL alone";
  fill(staging, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}, 2);
  ASSERT_EQ(device->UpdateTexture(staging, texture), D3D_OK) << log.text();
  drawTextured(texture);
  std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 50, 50), 0xFFFFFFu);
  // One texel from a plain surface into the bottom-right corner.
  IDirect3DSurface9* plain = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(1, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain,
                                                nullptr),
            D3D_OK);
  ASSERT_EQ(plain->LockRect(&locked, nullptr, 0), D3D_OK);
  const uint32_t yellow = 0xFFFFFF00u;
  std::memcpy(locked.pBits, &yellow, 4);
  plain->UnlockRect();
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // For the 1 x 1 source, (1, 1) is the last texel of the destination, and x = 2 is already past
  // its right edge.
  const POINT corner{1, 1}, outside{2, 1};
  EXPECT_EQ(device->UpdateSurface(plain, nullptr, level, &outside), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->UpdateSurface(plain, nullptr, level, &corner), D3D_OK) << log.text();
  drawTextured(texture);
  pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 50, 50), 0xFFFF00u);
  // The bottom-left texel is still blue from UpdateTexture: UpdateSurface changed only the texel
  // it was aimed at.
  EXPECT_EQ(pixel(pixels, 5, 50), 0x0000FFu);
  // Another format is refused.
  IDirect3DTexture9* other = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &other, nullptr),
            D3D_OK);
  // Both formats have 32-bit texels, but A8R8G8B8 to X8R8G8B8 is still a change of format, and
  // this call does not convert.
  EXPECT_EQ(device->UpdateTexture(staging, other), D3DERR_INVALIDCALL);
  other->Release();
  level->Release();
  plain->Release();
  device->SetTexture(0, nullptr);
  texture->Release();
  staging->Release();
}

// A loader thread creates, fills and releases resources while the context
// stays on the device's thread: the GL work waits for that thread's next
// entry, and what needs the GPU at once is refused.
TEST_F(LayerTextures, ALoaderThreadWorksOnTheCopiesInMemory) {
  IDirect3DTexture9* texture = nullptr;
  IDirect3DTexture9* dropped = nullptr;
  // Starts as success, so the check after the join fails if the thread never reaches its Clear.
  HRESULT refused = D3D_OK;
  std::thread loader([&] {
    ASSERT_EQ(
        device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    fill(texture, {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFFFF00FFu}, 2);
    // Made and released here: its GL name goes at the next entry there.
    ASSERT_EQ(
        device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dropped, nullptr),
        D3D_OK);
    // The count reaches 0 on this thread at once, even though the GL name is given up later.
    EXPECT_EQ(dropped->Release(), 0u);
    refused = device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  });
  // Nothing the thread wrote through its references may be read before the join, which also ends
  // its use of the device.
  loader.join();
  EXPECT_EQ(refused, D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("needs the device's own thread")) << log.text();
  ASSERT_NE(texture, nullptr);
  // This draw is made on the device's thread, so the texels filled by the loader must have reached
  // GL by the time it samples them.
  drawTextured(texture);
  std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 5, 5), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 50, 50), 0xFF00FFu);
  // A later lock from the loader thread reaches the texture as well.
  std::thread again([&] {
    fill(texture, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}, 2);
  });
  again.join();
  drawTextured(texture);
  pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 50, 50), 0xFF0000u);
  device->SetTexture(0, nullptr);
  texture->Release();
}

// The query counts the samples of the quad that passes the depth test.
TEST_F(LayerTextures, AnOcclusionQueryCountsTheVisibleQuadsPixels) {
  // A null result pointer only asks whether the query type is supported; no query is made.
  EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3D_OK);
  EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_VCACHE, nullptr), D3DERR_NOTAVAILABLE);
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
  DWORD samples = 0;
  EXPECT_EQ(query->GetData(&samples, sizeof samples, 0), D3DERR_INVALIDCALL) << "never issued";
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0),
            D3D_OK);
  // A near quad of 10 x 8 pixels hides half of a far one of 20 x 8.
  std::vector<ScreenVertex> nearQuad = screenQuad(10, 10, 20, 18, 0xFFFF0000u);
  // Drawn before the query begins, so its own samples are not counted; it only leaves depth 0.5
  // behind.
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, nearQuad, 2), D3D_OK);
  std::vector<ScreenVertex> farQuad = screenQuad(10, 10, 30, 18, 0xFF00FF00u);
  // 0.9 lies behind the near quad's 0.5 and in front of the cleared 1. Under the default
  // less-or-equal test the far quad passes only where the near one is absent.
  for (ScreenVertex& v : farQuad) v.z = 0.9f;
  ASSERT_EQ(query->Issue(D3DISSUE_BEGIN), D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, farQuad, 2), D3D_OK);
  ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
  // An event query's answer waits for the GPU: the count is there after it.
  IDirect3DQuery9* event = nullptr;
  ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, &event), D3D_OK);
  // Issued after the occlusion query's end, so once the event is reached the count before it is
  // finished too.
  ASSERT_EQ(event->Issue(D3DISSUE_END), D3D_OK);
  BOOL done = FALSE;
  EXPECT_EQ(event->GetData(&done, sizeof done, D3DGETDATA_FLUSH), S_OK);
  EXPECT_TRUE(done);
  event->Release();
  EXPECT_EQ(query->GetData(&samples, sizeof samples, D3DGETDATA_FLUSH), S_OK);
  // 20 x 8 is 160 pixels, less the 10 x 8 hidden ones. The back buffer is not multisampled, so a
  // pixel counts as one sample.
  EXPECT_EQ(samples, 80u);
  EXPECT_EQ(query->GetData(&samples, 2, 0), D3DERR_INVALIDCALL) << "too small for the count";
  query->Release();
}

}  // namespace
}  // namespace orvix::test
