// Draws through the layer and Direct3D 9's conventions, each against
// hand-computed pixels: pixel centres at whole coordinates, BGRA vertex
// colours, row-vector matrices, clockwise front faces, flat shading from
// the first vertex, and the range checks that refuse draws past their
// buffers.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

using LayerDraws = LayerTest;

int red(uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); }

// A quad from the left edge of pixel 0 to the right edge of the last pixel,
// red running from 0 to 255: Direct3D samples pixel x at x itself, so it
// reads x * 255 / 64 (GL's centres at x + 0.5 would read half a step more).
TEST_F(LayerDraws, PixelCentresLieOnWholeCoordinates) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  const float edge = static_cast<float>(kSize);
  const std::vector<ScreenVertex> quad = {{0, 0, 0.5f, 1, 0xFF000000u},
                                          {edge, 0, 0.5f, 1, 0xFFFF0000u},
                                          {0, edge, 0.5f, 1, 0xFF000000u},
                                          {edge, edge, 0.5f, 1, 0xFFFF0000u}};
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  for (int x : {0, 1, 16, 32, 48, 63}) {
    const double expected = x * 255.0 / kSize;
    EXPECT_LE(std::abs(red(pixel(pixels, x, 20)) - expected), 1.0)
        << "pixel " << x << " reads " << red(pixel(pixels, x, 20));
  }
  // Every pixel of the target is covered: none is left at the clear colour
  // along the right or bottom edge.
  EXPECT_EQ(pixel(pixels, 63, 63) & 0xFFFF, 0u);
  EXPECT_GT(red(pixel(pixels, 63, 63)), 240);
}

// Edges through pixel centres follow Direct3D's top-left rule: a quad from
// 8 to 12 on both axes covers pixels 8 to 11, the centres on its top and
// left edges in, those on its bottom and right edges out; pre-transformed
// and transformed alike.
TEST_F(LayerDraws, EdgesThroughPixelCentresFollowTheTopLeftRule) {
  const float ndc0 = -1.0f + 2.0f * 8 / kSize, ndc1 = -1.0f + 2.0f * 12 / kSize;
  const struct {
    const char* name;
    std::function<HRESULT()> draw;
  } cases[] = {
      {"pre-transformed",
       [&] { return drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(8, 8, 12, 12, 0xFFFFFFFFu), 2); }},
      {"transformed",
       [&] {
         return drawColour(D3DPT_TRIANGLESTRIP,
                           {{ndc0, -ndc0, 0.5f, 0xFFFFFFFFu},
                            {ndc1, -ndc0, 0.5f, 0xFFFFFFFFu},
                            {ndc0, -ndc1, 0.5f, 0xFFFFFFFFu},
                            {ndc1, -ndc1, 0.5f, 0xFFFFFFFFu}},
                           2);
       }},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(c.draw(), D3D_OK) << log.text();
    const std::vector<uint32_t> pixels = readTarget();
    for (int y = 6; y < 14; ++y)
      for (int x = 6; x < 14; ++x) {
        const bool inside = x >= 8 && x < 12 && y >= 8 && y < 12;
        EXPECT_EQ(pixel(pixels, x, y), inside ? 0xFFFFFFu : 0u)
            << c.name << ": pixel " << x << ", " << y;
      }
  }
}

TEST_F(LayerDraws, VertexColoursAreBGRA) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 20, 20, 0xFFFF0000u), 2), D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(20, 0, 40, 20, 0xFF00FF00u), 2), D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(40, 0, 60, 20, 0xFF123456u), 2), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 10, 10), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 30, 10), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 50, 10), 0x123456u);
  EXPECT_EQ(pixel(pixels, 10, 30), 0x000000u);
}

// Row vectors: a world matrix that only translates moves the geometry by
// its fourth row, with view and projection left at identity.
TEST_F(LayerDraws, ATranslationOnlyWorldMatrixMovesByItsFourthRow) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  D3DMATRIX world{};
  world._11 = world._22 = world._33 = world._44 = 1.0f;
  world._41 = 0.5f;   // right by a quarter of the target
  world._42 = -0.5f;  // down (clip y points up)
  ASSERT_EQ(device->SetTransform(D3DTS_WORLD, &world), D3D_OK);
  const uint32_t green = 0xFF00FF00u;
  ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP,
                       {{-0.25f, 0.25f, 0.5f, green},
                        {0.25f, 0.25f, 0.5f, green},
                        {-0.25f, -0.25f, 0.5f, green},
                        {0.25f, -0.25f, 0.5f, green}},
                       2),
            D3D_OK)
      << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  // The quad spans x 0.25..0.75 and y -0.25..-0.75: pixels 40..55, 40..55.
  EXPECT_EQ(pixel(pixels, 48, 48), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 41, 41), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 32, 32), 0u);
  EXPECT_EQ(pixel(pixels, 48, 16), 0u);
  EXPECT_EQ(pixel(pixels, 38, 48), 0u);
}

// Front faces are clockwise on the screen: the default CULL_CCW keeps them
// and drops counter-clockwise ones; CULL_CW the other way round.
TEST_F(LayerDraws, ClockwiseTrianglesAreFrontFaces) {
  const std::vector<ScreenVertex> clockwise = {
      {0, 0, 0.5f, 1, 0xFFFF0000u}, {32, 0, 0.5f, 1, 0xFFFF0000u}, {0, 32, 0.5f, 1, 0xFFFF0000u}};
  const std::vector<ScreenVertex> counter = {{32, 32, 0.5f, 1, 0xFF0000FFu},
                                             {32, 64, 0.5f, 1, 0xFF0000FFu},
                                             {64, 32, 0.5f, 1, 0xFF0000FFu}};
  const struct {
    DWORD cull;
    uint32_t clockwiseSeen;
    uint32_t counterSeen;
  } cases[] = {{D3DCULL_CCW, 0xFF0000u, 0u},
               {D3DCULL_CW, 0u, 0x0000FFu},
               {D3DCULL_NONE, 0xFF0000u, 0x0000FFu}};
  for (const auto& c : cases) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, c.cull);
    ASSERT_EQ(drawScreen(D3DPT_TRIANGLELIST, clockwise, 1), D3D_OK);
    ASSERT_EQ(drawScreen(D3DPT_TRIANGLELIST, counter, 1), D3D_OK);
    const std::vector<uint32_t> pixels = readTarget();
    EXPECT_EQ(pixel(pixels, 8, 8), c.clockwiseSeen) << "cull " << c.cull;
    EXPECT_EQ(pixel(pixels, 40, 40), c.counterSeen) << "cull " << c.cull;
  }
}

TEST_F(LayerDraws, FlatShadingTakesTheFirstVertex) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  const std::vector<ScreenVertex> triangle = {
      {0, 0, 0.5f, 1, 0xFFFF0000u}, {64, 0, 0.5f, 1, 0xFF00FF00u}, {0, 64, 0.5f, 1, 0xFF0000FFu}};
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLELIST, triangle, 1), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  for (auto [x, y] : {std::pair{1, 1}, std::pair{50, 5}, std::pair{5, 50}, std::pair{30, 30}})
    EXPECT_EQ(pixel(pixels, x, y), 0xFF0000u) << x << ", " << y;
}

// Unlit vertices without colours are white; lit ones without lights take
// the ambient light on the material's ambient colour. Direct3D's default
// material sources take the diffuse colour from the vertices when they
// carry one (green here, the material's being blue); the ambient and the
// lights still come from the material and the light states.
TEST_F(LayerDraws, LightingTakesTheMaterialAndTheAmbientLight) {
  struct Lit {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
  };
  const D3DVERTEXELEMENT9 withoutColour[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
      D3DDECL_END()};
  const D3DVERTEXELEMENT9 withColour[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
  const uint32_t green = 0xFF00FF00u;
  const std::vector<Lit> quad = {{-1, 1, 0.5f, 0, 0, -1, green},
                                 {1, 1, 0.5f, 0, 0, -1, green},
                                 {-1, -1, 0.5f, 0, 0, -1, green},
                                 {1, -1, 0.5f, 0, 0, -1, green}};
  device->SetStreamSource(0, buffer(quad), 0, sizeof(Lit));
  D3DMATERIAL9 material{};
  material.Ambient = {1.0f, 0.5f, 0.0f, 1.0f};
  material.Diffuse = {0.0f, 0.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF808080u);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  light.Direction = {0, 0, 1};
  device->SetLight(0, &light);
  const struct {
    const D3DVERTEXELEMENT9* elements;
    BOOL lighting;
    BOOL light;
    uint32_t expected;
  } cases[] = {
      {withoutColour, FALSE, FALSE, 0xFFFFFFu},
      {withoutColour, TRUE, FALSE, 0x804000u},
      // A white directional light along +z hits the -z normals fully.
      {withoutColour, TRUE, TRUE, 0x8040FFu},
      {withColour, FALSE, FALSE, 0x00FF00u},
      {withColour, TRUE, FALSE, 0x804000u},
      {withColour, TRUE, TRUE, 0x80FF00u},
  };
  for (const auto& c : cases) {
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(c.elements, &declaration), D3D_OK);
    device->SetVertexDeclaration(declaration);
    device->SetRenderState(D3DRS_LIGHTING, c.lighting);
    device->LightEnable(0, c.light);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
    const uint32_t got = pixel(readTarget(), 32, 32);
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                         static_cast<int>((c.expected >> shift) & 0xFF)),
                1)
          << std::hex << got << " for " << c.expected;
    device->SetVertexDeclaration(colourDeclaration);
    declaration->Release();
  }
}

TEST_F(LayerDraws, DrawsPastTheirBuffersAreRefused) {
  const std::vector<ScreenVertex> quad = screenQuad(0, 0, 32, 32, 0xFFFF0000u);
  device->SetVertexDeclaration(screenDeclaration);
  device->SetStreamSource(0, buffer(quad), 0, sizeof(ScreenVertex));
  // Four vertices: a strip of two triangles fits, a list of two does not,
  // nor does a strip that starts at the second vertex.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("pass the end of stream 0")) << log.text();
  // A stream offset counts too.
  device->SetStreamSource(0, buffer(quad), sizeof(ScreenVertex), sizeof(ScreenVertex));
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  device->SetStreamSource(0, buffer(quad), 0, sizeof(ScreenVertex));

  IDirect3DIndexBuffer9* indices = indexBuffer(std::vector<uint16_t>{0, 1, 2, 2, 1, 9});
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3DERR_INVALIDCALL)
      << "no index buffer set";
  device->SetIndices(indices);
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3D_OK);
  // Past the index buffer's end.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL);
  // Index 9 lies outside the four vertices named.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 1), D3DERR_INVALIDCALL);
  // A base vertex that moves the range past the stream.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 1), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("pass the end of the buffer")) << log.text();
  EXPECT_TRUE(log.contains("outside vertices 0 to 3")) << log.text();
  device->SetIndices(nullptr);
}

TEST_F(LayerDraws, IndexedDrawsTakeABaseVertex) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  std::vector<ScreenVertex> vertices = screenQuad(0, 0, 16, 16, 0xFFFF0000u);
  const std::vector<ScreenVertex> second = screenQuad(32, 32, 64, 64, 0xFF00FF00u);
  vertices.insert(vertices.end(), second.begin(), second.end());
  device->SetVertexDeclaration(screenDeclaration);
  device->SetStreamSource(0, buffer(vertices), 0, sizeof(ScreenVertex));
  IDirect3DIndexBuffer9* indices = indexBuffer(std::vector<uint32_t>{0, 1, 2, 2, 1, 3});
  device->SetIndices(indices);
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK) << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 48, 48), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 8, 8), 0u);
  device->SetIndices(nullptr);
}

}  // namespace
}  // namespace orvix::test
