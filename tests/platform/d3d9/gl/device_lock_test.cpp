// Locks of dynamic resources in the middle of a frame: a DISCARD lock
// hands out storage of its own and a NOOVERWRITE lock writes where no
// earlier draw reads, so every draw shows the data it was issued with,
// and neither lock ever answers that the device is still drawing.
#include <cstring>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

using LayerLocks = LayerTest;

// Three quads of 20 x 20 pixels: left top red, right top green, left
// bottom blue.
std::vector<ScreenVertex> quadAt(int which) {
  const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const float x = which == 1 ? 30.0f : 4.0f, y = which == 2 ? 34.0f : 4.0f;
  return {{x, y, 0.5f, 1, colours[which]},
          {x + 20, y, 0.5f, 1, colours[which]},
          {x, y + 20, 0.5f, 1, colours[which]},
          {x + 20, y + 20, 0.5f, 1, colours[which]}};
}

template <class Buffer>
void write(Buffer* buffer, UINT offset, const void* data, UINT bytes, DWORD flags) {
  void* locked = nullptr;
  ASSERT_EQ(buffer->Lock(offset, bytes, &locked, flags), D3D_OK);
  std::memcpy(locked, data, bytes);
  ASSERT_EQ(buffer->Unlock(), D3D_OK);
}

// Each step locks a dynamic buffer and draws what it wrote: the first
// quad after a DISCARD at the start, the second after a NOOVERWRITE
// behind it, the third after another DISCARD at the start, over what the
// first draw read. All three show.
TEST_F(LayerLocks, DrawsKeepTheDataTheyWereIssuedWithAcrossDiscardAndNoOverwrite) {
  struct Step {
    int quad;
    UINT slot;  // the quad's place in the buffer, in quads
    DWORD flags;
  };
  const Step steps[] = {
      {0, 0, D3DLOCK_DISCARD}, {1, 1, D3DLOCK_NOOVERWRITE}, {2, 0, D3DLOCK_DISCARD}};
  const UINT quadBytes = 4 * sizeof(ScreenVertex);
  const struct {
    const char* name;
    bool indices;  // the index buffer is the dynamic one
  } cases[] = {{"vertices", false}, {"indices", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    const DWORD dynamic = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    ASSERT_EQ(device->CreateVertexBuffer(3 * quadBytes, c.indices ? 0 : dynamic, 0,
                                         c.indices ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &vertices,
                                         nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(2 * 6 * sizeof(uint16_t), dynamic, D3DFMT_INDEX16,
                                        D3DPOOL_DEFAULT, &indices, nullptr),
              D3D_OK);
    if (c.indices) {
      // Every quad in its own place; the indices choose which one draws.
      for (int quad = 0; quad < 3; ++quad)
        write(vertices, quad * quadBytes, quadAt(quad).data(), quadBytes, 0);
    }
    device->SetVertexDeclaration(screenDeclaration);
    device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
    device->SetIndices(indices);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    for (const Step& step : steps) {
      if (c.indices) {
        const uint16_t first = static_cast<uint16_t>(4 * step.quad);
        const uint16_t list[6] = {first,
                                  static_cast<uint16_t>(first + 1),
                                  static_cast<uint16_t>(first + 2),
                                  static_cast<uint16_t>(first + 1),
                                  static_cast<uint16_t>(first + 3),
                                  static_cast<uint16_t>(first + 2)};
        write(indices, step.slot * sizeof list, list, sizeof list, step.flags);
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 12, step.slot * 6, 2),
                  D3D_OK)
            << log.text();
      } else {
        write(vertices, step.slot * quadBytes, quadAt(step.quad).data(), quadBytes, step.flags);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, step.slot * 4, 2), D3D_OK)
            << log.text();
      }
    }
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const std::vector<uint32_t> pixels = readTarget();
    EXPECT_EQ(pixel(pixels, 14, 14), 0xFF0000u);
    EXPECT_EQ(pixel(pixels, 40, 14), 0x00FF00u);
    EXPECT_EQ(pixel(pixels, 14, 44), 0x0000FFu);
    EXPECT_EQ(pixel(pixels, 40, 44), 0x000000u);
    device->SetIndices(nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    indices->Release();
    vertices->Release();
  }
}

// A dynamic texture locked with DISCARD between two draws in one frame:
// the first draw keeps the texels it was issued with.
TEST_F(LayerLocks, ADiscardedDynamicTextureKeepsTheEarlierDrawsTexels) {
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(kTexturedElements, &declaration), D3D_OK);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture, nullptr),
            D3D_OK);
  device->SetTexture(0, texture);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetVertexDeclaration(declaration);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  const uint32_t colours[2] = {0xFFFF0000u, 0xFF00FF00u};
  for (int i = 0; i < 2; ++i) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch + column * 4,
                    &colours[i], 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    const float x = i == 0 ? 4.0f : 34.0f;
    const std::vector<TexturedVertex> quad = {{x, 4, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                              {x + 24, 4, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                                              {x, 28, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                              {x + 24, 28, 0.5f, 1, 0xFFFFFFFFu, 1, 1}};
    device->SetStreamSource(0, buffer(quad), 0, sizeof(TexturedVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  }
  ASSERT_EQ(device->EndScene(), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 16, 16), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 46, 16), 0x00FF00u);
  device->SetTexture(0, nullptr);
  texture->Release();
  declaration->Release();
}

}  // namespace
}  // namespace orvix::test
