// The fixed function's generated programs against images computed by
// hand: table fog, texture matrices with Direct3D's coordinate padding,
// world-space clip planes, alpha test, two-sided stencil and the stage
// operations the OpenGL device has no counterpart for.
#include <cmath>
#include <cstdlib>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

using LayerFixedFunction = LayerTest;

// Float-valued render and stage states travel through a DWORD parameter, so the bit pattern has to
// be passed and not a converted number: 1.0f goes in as 0x3F800000, where a plain cast would give
// 1. The memcpy reads the representation without breaking the aliasing rules.
DWORD floatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Compares blue, green and red one byte at a time, so the tolerance holds per channel and a carry
// between channels cannot hide or inflate a difference. Bits 24 to 31 are ignored. Both bytes
// become int before the subtraction, because 0x3F - 0x40 in unsigned arithmetic would wrap to a
// huge value.
void expectNear(uint32_t got, uint32_t expected, int tolerance, const std::string& what) {
  for (int shift : {0, 8, 16})
    EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                       static_cast<int>((expected >> shift) & 0xFF)),
              tolerance)
        << what << ": " << std::hex << got << " for " << expected;
}

TEST_F(LayerFixedFunction, LinearTableFogFollowsTheDepth) {
  device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRS_FOGSTART, floatBits(0.0f));
  device->SetRenderState(D3DRS_FOGEND, floatBits(1.0f));
  device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
  // With the depth test off, z cannot reject either quad and serves the fog alone.
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  std::vector<ScreenVertex> near = screenQuad(0, 0, 32, 64, 0xFFFFFFFFu);
  std::vector<ScreenVertex> far = screenQuad(32, 0, 64, 64, 0xFFFFFFFFu);
  for (ScreenVertex& v : near) v.z = 0.25f;
  for (ScreenVertex& v : far) v.z = 0.75f;
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, near, 2), D3D_OK) << log.text();
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, far, 2), D3D_OK);
  const std::vector<uint32_t> pixels = readTarget();
  // The factor is (end - z) / (end - start): 0.75 and 0.25 of white over blue.
  expectNear(pixel(pixels, 16, 32), 0xBFBFFFu, 2, "near");
  // At z = 0.75 the factor is 0.25, so red and green are 0.25 * 255 = 63.75, about 0x40. Blue
  // stays 0xFF at every depth, since both the white quad and the fog colour have it full.
  expectNear(pixel(pixels, 48, 32), 0x4040FFu, 2, "far");
}

// A two-component set is padded to (u, v, 1, 0): its translation comes
// from the matrix's third row.
TEST_F(LayerFixedFunction, ATwoComponentSetTakesItsTranslationFromTheThirdRow) {
  // The layout has to match the declaration below: four floats of position fill bytes 0 to 15, so
  // the coordinates start at offset 16 and the stride is 24.
  struct Vertex {
    float x, y, z, rhw;
    float u, v;
  };
  // POSITIONT marks the positions as already in screen space, so no world, view or projection
  // matrix takes part and the texture matrix is the one transform under test.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Red on the left and green on the right: the colour read back tells which half of the u range
  // was sampled.
  const uint32_t texels[2] = {0xFFFF0000u, 0xFF00FF00u};
  std::memcpy(locked.pBits, texels, sizeof texels);
  texture->UnlockRect(0);
  device->SetTexture(0, texture);
  device->SetVertexDeclaration(declaration);
  // u runs 0 to 0.5: the left texel alone.
  const std::vector<Vertex> quad = {{0, 0, 0.5f, 1, 0, 0},
                                    {64, 0, 0.5f, 1, 0.49f, 0},
                                    {0, 64, 0.5f, 1, 0, 1},
                                    {64, 64, 0.5f, 1, 0.49f, 1}};
  device->SetStreamSource(0, buffer(quad), 0, sizeof(Vertex));
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  // A baseline before any matrix is set. At column 40 u is about 0.49 * 40.5 / 64 = 0.31, below
  // 0.5, hence the red texel.
  EXPECT_EQ(pixel(readTarget(), 40, 32), 0xFF0000u);
  D3DMATRIX shift{};
  shift._11 = shift._22 = shift._33 = shift._44 = 1.0f;
  // With the padded row vector (u, v, 1, 0), u becomes u * _11 + 1 * _31, that is u + 0.5. The
  // same 0.5 in _41 would be multiplied by the padding's 0 and move nothing.
  shift._31 = 0.5f;
  device->SetTransform(D3DTS_TEXTURE0, &shift);
  // The matrix has no effect until this flag turns the transform on; COUNT2 passes two coordinates
  // on to the sampler.
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 40, 32), 0x00FF00u);
  // Near the left edge u is about 0.04 and becomes 0.54, so even the smallest coordinates land in
  // the green texel. The second draw covers the whole target, which is why no clear is needed in
  // between.
  EXPECT_EQ(pixel(pixels, 5, 32), 0x00FF00u);
  // A bound texture is referenced by the device, so it is unbound before the test gives up its own
  // reference.
  device->SetTexture(0, nullptr);
  texture->Release();
  declaration->Release();
}

// The quad spans -2 to 2 in x and the world matrix moves it to -1.75 to 2.25, still wider than the
// view. The plane then cuts at world x = 0, the middle column 32 of 64, so column 20 is kept and
// column 44 is cut.
TEST_F(LayerFixedFunction, ClipPlanesCutInWorldSpace) {
  D3DMATRIX world{};
  world._11 = world._22 = world._33 = world._44 = 1.0f;
  world._41 = 0.25f;  // the plane applies after the world matrix
  device->SetTransform(D3DTS_WORLD, &world);
  // A point is kept where the dot product of the plane with (x, y, z, 1) is not negative. Here
  // that is -x >= 0.
  const float plane[4] = {-1, 0, 0, 0};  // keeps x <= 0
  ASSERT_EQ(device->SetClipPlane(0, plane), D3D_OK);
  // The state is a bit mask with one bit per plane: bit 0 enables plane 0.
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
  const uint32_t red = 0xFFFF0000u;
  ASSERT_EQ(
      drawColour(D3DPT_TRIANGLESTRIP,
                 {{-2, 2, 0.5f, red}, {2, 2, 0.5f, red}, {-2, -2, 0.5f, red}, {2, -2, 0.5f, red}},
                 2),
      D3D_OK)
      << log.text();
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 20, 32), 0xFF0000u);
  EXPECT_EQ(pixel(pixels, 44, 32), 0u);
  // Off again, the whole quad.
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  // Draws again from the stream and declaration that drawColour left bound. There is no clear in
  // between, so column 20 is red already and column 44 is the one that shows the plane is off.
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(pixel(readTarget(), 44, 32), 0xFF0000u);
}

TEST_F(LayerFixedFunction, AlphaTestComparesWithTheReference) {
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // The reference is on the 0 to 255 scale. The fragment's alpha is the left operand: GREATER asks
  // 0x40 > 0x80 and fails, LESS asks 0x40 < 0x80 and passes.
  device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  // The vertices' alpha (0x40) is what the test sees.
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  const struct {
    DWORD func;
    bool drawn;
  } cases[] = {
      {D3DCMP_GREATER, false}, {D3DCMP_LESS, true}, {D3DCMP_NEVER, false}, {D3DCMP_ALWAYS, true}};
  for (const auto& c : cases) {
    // Each case starts from black, otherwise the green drawn under LESS would still be there when
    // NEVER expects nothing.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
    ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 64, 64, 0x4000FF00u), 2), D3D_OK);
    EXPECT_EQ(pixel(readTarget(), 32, 32), c.drawn ? 0x00FF00u : 0u) << "func " << c.func;
  }
}

// Clockwise faces take the stencil's own operations, counter-clockwise
// ones the CCW set; Direct3D's saturating increment stops at 255.
TEST_F(LayerFixedFunction, TwoSidedStencilTakesTheCounterClockwiseSet) {
  // Stencil starts at 0, so the two operations leave values that can be told apart: REPLACE writes
  // the reference 5, and one increment gives 1.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0),
            D3D_OK);
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  device->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, TRUE);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_STENCILREF, 5);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  device->SetRenderState(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_INCRSAT);
  // Colour writes are off while the stencil is marked, so the target stays black and any colour
  // seen later comes from the two passes below.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  // Screen y grows downwards, so right and then down is clockwise. The triangle covers the points
  // with x + y < 32.
  const std::vector<ScreenVertex> clockwise = {
      {0, 0, 0.5f, 1, 0xFFFFFFFFu}, {32, 0, 0.5f, 1, 0xFFFFFFFFu}, {0, 32, 0.5f, 1, 0xFFFFFFFFu}};
  // This one goes down first and then right, which is counter-clockwise on screen. It has to
  // survive culling to reach the stencil, so the cull mode must keep such faces.
  const std::vector<ScreenVertex> counter = {{32, 32, 0.5f, 1, 0xFFFFFFFFu},
                                             {32, 64, 0.5f, 1, 0xFFFFFFFFu},
                                             {64, 32, 0.5f, 1, 0xFFFFFFFFu}};
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLELIST, clockwise, 1), D3D_OK);
  ASSERT_EQ(drawScreen(D3DPT_TRIANGLELIST, counter, 1), D3D_OK);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  // From here the stencil is read, not written: one set of operations serves both windings, EQUAL
  // selects the pixels and KEEP leaves the values intact for the second pass.
  device->SetRenderState(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  const struct {
    DWORD ref;
    uint32_t colour;
  } passes[] = {{5, 0xFFFF0000u}, {1, 0xFF00FF00u}};
  // Both passes draw the full target, so the stencil value alone decides the colour: red where it
  // is 5, green where it is 1.
  for (const auto& pass : passes) {
    device->SetRenderState(D3DRS_STENCILREF, pass.ref);
    ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 64, 64, pass.colour), 2), D3D_OK);
  }
  const std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 5, 5), 0xFF0000u);
  // Measured from the corner (32, 32) this is (18, 8), and 18 + 8 < 32 puts it inside the
  // counter-clockwise triangle.
  EXPECT_EQ(pixel(pixels, 50, 40), 0x00FF00u);
  // Outside both triangles the stencil is still 0, which matches neither reference.
  EXPECT_EQ(pixel(pixels, 5, 60), 0u);
}

// Operations with a third argument: MULTIPLYADD (arg0 + arg1 * arg2), LERP
// (arg0 * arg1 + (1 - arg0) * arg2) and BLENDDIFFUSEALPHA.
TEST_F(LayerFixedFunction, StageOperationsWithArgumentZero) {
  // Alpha 0x40, about 0.25, is the LERP weight; the colour 0x204060 has a different value in each
  // channel, so swapped channels or arguments change the result.
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40204060u);
  device->SetTextureStageState(0, D3DTSS_CONSTANT, 0xFF402000u);
  // Worked for red with diffuse 0x80, about one half: MULTIPLYADD gives 0x20 + 0x40 / 2 = 0x40,
  // LERP gives 0x80 / 4 + 0x40 * 3 / 4 = 0x50, and BLENDDIFFUSEALPHA gives 0x20 / 2 + 0x40 / 2 =
  // 0x30.
  const struct {
    DWORD op;
    DWORD arg0, arg1, arg2;
    uint32_t expected;
  } cases[] = {
      {D3DTOP_MULTIPLYADD, D3DTA_TFACTOR, D3DTA_DIFFUSE, D3DTA_CONSTANT, 0x405060},
      // arg0 is the factor's alpha, 0.25: a quarter of the diffuse grey
      // and three quarters of the constant.
      {D3DTOP_LERP, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, D3DTA_CONSTANT, 0x503820},
      // The diffuse alpha (0x80) mixes the factor over the constant.
      {D3DTOP_BLENDDIFFUSEALPHA, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTA_CONSTANT, 0x303030},
  };
  for (const auto& c : cases) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    device->SetTextureStageState(0, D3DTSS_COLORARG0, c.arg0);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    ASSERT_EQ(drawScreen(D3DPT_TRIANGLESTRIP, screenQuad(0, 0, 64, 64, 0x80808080u), 2), D3D_OK)
        << log.text();
    // 0x80 / 255 is slightly more than one half, and the tolerance of 2 absorbs that and the
    // rounding.
    expectNear(pixel(readTarget(), 32, 32), c.expected, 2, "operation " + std::to_string(c.op));
  }
  // The three cases differ in operation and arguments, and each is drawn once, so exactly three
  // programs are expected.
  const d3dgl::ProgramCacheCounts counts = d3dgl::FixedFunctionCacheCounts(device);
  EXPECT_EQ(counts.made, 3u);
}

// A BUMPENVMAP stage moves the next stage's coordinates by its signed
// texel through the stage's matrix.
TEST_F(LayerFixedFunction, BumpMappingMovesTheNextStagesCoordinates) {
  struct Vertex {
    float x, y, z, rhw;
    float u, v;
  };
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  IDirect3DTexture9* bumps = nullptr;
  ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED, &bumps, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(bumps->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // V8U8 holds two signed bytes, du first. 64 / 127 is about 0.504, and the single texel gives
  // every pixel the same offset.
  const int8_t duDv[2] = {64, 0};  // du about +0.5
  std::memcpy(locked.pBits, duDv, 2);
  bumps->UnlockRect(0);
  IDirect3DTexture9* colours = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &colours, nullptr),
            D3D_OK);
  ASSERT_EQ(colours->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const uint32_t texels[2] = {0xFFFF0000u, 0xFF00FF00u};
  std::memcpy(locked.pBits, texels, sizeof texels);
  colours->UnlockRect(0);
  device->SetTexture(0, bumps);
  device->SetTexture(1, colours);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
  // The new u is u + du * MAT00 + dv * MAT10. With dv at 0 the shift is 0.504, which takes the
  // quad's range of 0 to 0.45 to about 0.50 to 0.95, all within the green texel.
  device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, floatBits(1.0f));
  device->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, floatBits(1.0f));
  // Stage 1 is disabled by default. SELECTARG1 with the texture shows its texel unmixed, so the
  // result is pure red or pure green.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Stage 1 would read coordinate set 1 by default, but the vertices carry set 0 alone.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device->SetVertexDeclaration(declaration);
  const std::vector<Vertex> quad = {{0, 0, 0.5f, 1, 0, 0},
                                    {64, 0, 0.5f, 1, 0.45f, 0},
                                    {0, 64, 0.5f, 1, 0, 1},
                                    {64, 64, 0.5f, 1, 0.45f, 1}};
  device->SetStreamSource(0, buffer(quad), 0, sizeof(Vertex));
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK) << log.text();
  std::vector<uint32_t> pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 10, 32), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 60, 32), 0x00FF00u);
  // A zero matrix moves nothing: the left texel again.
  device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, floatBits(0.0f));
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 10, 32), 0xFF0000u);
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  bumps->Release();
  colours->Release();
  declaration->Release();
}

// Direct3D's spot cone, lit per vertex: a diamond whose corners all lie at
// one angle from the spot's axis takes one colour, computed here from the
// angle, the inner and outer cone and the falloff.
TEST_F(LayerFixedFunction, TheSpotConeFollowsThetaPhiAndFalloff) {
  // There is no colour element, so the lit diffuse comes from the material. POSITION, unlike
  // POSITIONT, sends the vertices through the transforms and the lighting.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  struct Lit {
    float x, y, z, nx, ny, nz;
  };
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 1, 1, 1};
  device->SetMaterial(&material);
  // The zeroed fields matter: Attenuation1 and Attenuation2 stay 0, so with Attenuation0 at 1
  // distance does not dim the light, and the ambient and specular colours add nothing.
  D3DLIGHT9 spot{};
  spot.Type = D3DLIGHT_SPOT;
  spot.Diffuse = {1, 1, 1, 1};
  spot.Position = {0, 0, 0};
  spot.Direction = {0, 0, 1};
  // The farthest corner is about 0.78 away, well within the range, so no vertex is cut off by it.
  spot.Range = 10;
  spot.Attenuation0 = 1;
  // A falloff of 1 makes the band between the cones linear in the cosine, which is why the formula
  // below has no power.
  spot.Falloff = 1;
  spot.Theta = 60.0f * 3.14159265f / 180.0f;  // inner cone 30 degrees each side
  spot.Phi = 90.0f * 3.14159265f / 180.0f;    // outer cone 45 degrees each side
  device->SetLight(0, &spot);
  device->LightEnable(0, TRUE);
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetVertexDeclaration(declaration);
  const float depth = 0.5f;
  // One radius for each region: at depth 0.5 they lie about 22, 37 and 50 degrees off the axis,
  // inside the inner cone, between the cones and outside the outer one.
  for (float radius : {0.2f, 0.375f, 0.6f}) {
    const std::vector<Lit> diamond = {{radius, 0, depth, 0, 0, -1},
                                      {0, radius, depth, 0, 0, -1},
                                      {-radius, 0, depth, 0, 0, -1},
                                      {0, -radius, depth, 0, 0, -1}};
    const double distance = std::sqrt(radius * radius + depth * depth);
    const double rho = depth / distance;  // cosine of the angle off the axis
    const double inner = std::cos(spot.Theta / 2), outer = std::cos(spot.Phi / 2);
    // For radius 0.375 the distance is 0.625 and rho 0.8, so the cone is (0.8 - 0.707) / (0.866 -
    // 0.707), about 0.585. Times the Lambert term 0.8 and 255 that gives 119.
    const double cone = rho > inner ? 1.0 : rho <= outer ? 0.0 : (rho - outer) / (inner - outer);
    const double lambert = depth / distance;  // the normal faces the light
    const int expected = static_cast<int>(std::lround(255.0 * cone * lambert));
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    device->SetStreamSource(0, buffer(diamond), 0, sizeof(Lit));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), D3D_OK) << log.text();
    const uint32_t got = pixel(readTarget(), 32, 32);
    // Multiplying by 0x010101 copies the grey level into all three channels: 119 is 0x77 and
    // becomes 0x777777.
    expectNear(got, static_cast<uint32_t>(expected) * 0x010101u, 2,
               "radius " + std::to_string(radius));
  }
  declaration->Release();
}

}  // namespace
}  // namespace orvix::test
