// Drawing on Xvfb: geometry through the device's streams and passes reads
// back as the images the tests compute from the blend and depth rules.
#include "device_fixture.h"
#include "orvix/glrender/display_list.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/shader.h"

namespace orvix::test {
namespace {

using Drawing = GLDeviceTest;

constexpr uint32_t kRed = 0xFF0000FFu;  // abgr: red in the low byte
constexpr uint32_t kGreen = 0xFF00FF00u;
// The alpha byte 0x80 is 128 and the blue byte 255. The blend test computes its expected pixel
// from a = 128/255, so the two must change together.
constexpr uint32_t kHalfBlue = 0x80FF0000u;

// A shader of one pass that takes its colour from the vertices.
IShader* VertexColourShader(IGLDevice& device, const char* name) {
  // The shader stays with the device that allocated it, and each test here frees it with
  // FreeShader.
  IShader* shader = device.AllocShader(name);
  IShaderPass* pass = shader->AddPass();
  ShaderPassDesc& desc = pass->Desc();
  // The mask matches the streams that quad() fills, so each draw finds both a position and a
  // colour in its array.
  desc.SetStreamMask(STREAM_POSITION | STREAM_COLOR0);
  desc.SetLightEnable(false);
  desc.SetNoFog(true);
  desc.SetZTestEnable(true);
  desc.SetZWriteEnable(true);
  // With LESS and depth writes on, a fragment at a depth equal to the stored one is rejected; it
  // must be strictly nearer to show.
  desc.SetZFunc(COMPAREFUNC_LESS);
  desc.SetCullMode(CULLMODE_NONE);
  desc.SetStateDirty(true);
  return shader;
}

// The quad's vertices are red, yet the global colour is expected, so the vertex colour must not
// reach the screen when no shader is set. The quad spans x from -1 to 0, which is columns 0 to 31
// of the 64-pixel window: column 10 is filled and column 50 keeps the clear colour.
TEST_F(Drawing, WithoutAShaderTheGlobalColourFills) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  device->SetGlobalColorub(10, 200, 30, 255);
  device->BeginFrame();
  device->SetStreamSource(quad(-1, -1, 0, 1, 0, kRed), 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  device->EndFrame();
  EXPECT_TRUE(near(pixel(10, 32), {10, 200, 30, 255}));
  EXPECT_TRUE(near(pixel(50, 32), {0, 0, 0, 255}));
  // The counters are read after EndFrame and cover the draw made since BeginFrame: one quad in one
  // call.
  EXPECT_EQ(device->GetLastPrimitiveCount(), 1);
  EXPECT_EQ(device->GetLastDrawCallCount(), 1);
}

TEST_F(Drawing, BlendsFollowTheBlendEquation) {
  device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  IShader* shader = VertexColourShader(*device, "blend");
  ShaderPassDesc& desc = shader->GetPass(0)->Desc();
  desc.SetAlphaEnable(true);
  desc.SetAlphaSrcBlend(BLENDFUNC_SRCALPHA);
  desc.SetAlphaDestBlend(BLENDFUNC_INV_SRCALPHA);
  device->SetShader(shader);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, kHalfBlue), 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  // result = src * a + dst * (1 - a), a = 128/255
  const double a = 128 / 255.0;
  // Worked through, green is 255 * 127/255 = 127 and blue is 128. Adding 0.5 rounds before the
  // cast truncates. The last component is a placeholder, because near() compares only red, green
  // and blue.
  const Rgba expected = {0, int(255 * (1 - a) + 0.5), int(255 * a + 0.5), 0};
  EXPECT_TRUE(near(pixel(32, 32), expected)) << pixel(32, 32)[1] << " " << pixel(32, 32)[2];
  device->SetShader(nullptr);
  device->FreeShader(shader);
}

// The fixture leaves the depth test off, so it is the shader's pass that turns it on. With
// identity transforms and the default depth range, z maps to (z + 1) / 2: the red quad lies at
// 0.25, the first green one at 0.75 and the last at 0.05. The left half therefore stays red, while
// the right half turns green.
TEST_F(Drawing, TheDepthTestHidesTheFartherQuad) {
  device->SetClearDepth(1.0f);
  device->Clear(true, true, false);
  IShader* shader = VertexColourShader(*device, "depth");
  device->SetShader(shader);
  IIndexArray* indices = device->AllocIndexArray(BUFFER_STATIC, 6);
  // Two triangles share the diagonal from corner 0 to corner 2, following the corner order of
  // quad(). The same indices serve all three quads, since only the stream changes between draws.
  const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(indices->UpdateData(triangles, sizeof triangles));
  device->SetStreamSource(quad(-1, -1, 1, 1, -0.5f, kRed), 0);  // nearer
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, 0);
  device->SetStreamSource(quad(-1, -1, 0, 1, 0.5f, kGreen), 0);
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, 0);
  device->SetStreamSource(quad(0, -1, 1, 1, -0.9f, kGreen), 0);  // nearer still
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, 0);
  EXPECT_TRUE(near(pixel(16, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(48, 32), {0, 255, 0, 255}));
  device->FreeIndexArray(indices);
  device->SetShader(nullptr);
  device->FreeShader(shader);
}

// Limits are checked against the 30 indices allocated. Ten triangles from index 0 use exactly 30
// and pass silently; eleven need 33, and ten from index 1 would end at 31, so both are refused.
// The array is never filled, because only the argument checks matter here.
TEST_F(Drawing, IndexedDrawsStayInsideTheIndexArray) {
  IIndexArray* indices = device->AllocIndexArray(BUFFER_SYSTEM_MEMORY, 30);
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 10, 0, 0);
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 11, 0, 0);
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 10, 1, 0);
  device->RenderStreamsIndexed(indices, PRIMITIVE_POINTS, 1, 0, 0);
  device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, -1, 0, 0);
  device->RenderStreamsIndexed(nullptr, PRIMITIVE_TRIANGLES, 1, 0, 0);
  device->RenderStreams(static_cast<PrimitiveType>(9), 1, 0);
  // A count of zero draws nothing and logs nothing, which is why the eight calls leave six
  // messages.
  device->RenderStreams(PRIMITIVE_TRIANGLES, 0, 0);
  // The whole list is compared, so the wording, the order and the absence of further messages all
  // count.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[IGLDevice::RenderStreamsIndexed] Primitive count overflow: 11.\n",
                "[IGLDevice::RenderStreamsIndexed] Primitive count overflow: 10.\n",
                "[IGLDevice::RenderStreams] Invalid arguments: 8, 1\n",
                "[IGLDevice::RenderStreams] Invalid arguments: 2, -1\n",
                "[IGLDevice::RenderStreamsIndexed] Invalid arguments: 0x00000000, 2, 1.\n",
                "[IGLDevice::RenderStreams] Invalid arguments: 9, 1\n"}));
  device->FreeIndexArray(indices);
}

// A raw indexed draw reads its indices from the base vertex on: the same
// six indices draw the left quad from vertex 0 and the right one from 4.
TEST_F(Drawing, RawIndexedDrawsStartAtTheirBaseVertex) {
  // The layout has to match the stream mask given to AllocVertexArray: three floats of position,
  // then the packed colour, 16 bytes for each vertex.
  struct Vertex {
    float x, y, z;
    uint32_t color;
  };
  const Vertex vertices[8] = {{-1, -1, 0, kRed}, {0, -1, 0, kRed},   {0, 1, 0, kRed},
                              {-1, 1, 0, kRed},  {0, -1, 0, kGreen}, {1, -1, 0, kGreen},
                              {1, 1, 0, kGreen}, {0, 1, 0, kGreen}};
  IVertexArray* array = device->AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_STATIC, 8);
  ASSERT_TRUE(array->UpdateData(vertices, sizeof vertices));
  IIndexArray* indices = device->AllocIndexArray(BUFFER_STATIC, 6);
  const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(indices->UpdateData(triangles, sizeof triangles));
  IShader* shader = VertexColourShader(*device, "base vertex");
  device->SetShader(shader);
  // The other tests set only the shader; for the raw draw the pass is made current by hand as
  // well.
  device->SetShaderPass(shader->GetPass(0));
  // Base 4 goes first, so an offset left behind by it would show in the round with base 0. With
  // base 4, the indices 0, 1, 2 and 0, 2, 3 select vertices 4, 5, 6 and 4, 6, 7.
  for (const int base : {4, 0}) {
    SCOPED_TRACE(base);
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    device->SetStreamSource(array, 0);
    device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, base, 4);
    const Rgba drawn = base == 4 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    EXPECT_TRUE(near(pixel(base == 4 ? 48 : 16, 32), drawn));
    // The other half must still be black, which proves that only one of the two quads was drawn.
    EXPECT_TRUE(near(pixel(base == 4 ? 16 : 48, 32), {0, 0, 0, 255}));
  }
  device->SetShader(nullptr);
  device->FreeShader(shader);
  device->FreeIndexArray(indices);
  device->FreeVertexArray(array);
}

TEST_F(Drawing, PassesRunInOrderWithTheirCounters) {
  IShader* shader = VertexColourShader(*device, "two passes");
  // The second pass asks for positions only, so the colour array enabled for the first pass has to
  // be switched off again between them.
  shader->AddPass()->Desc().SetStreamMask(STREAM_POSITION);
  device->SetShader(shader);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, kRed), 0);
  device->BeginFrame();
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  device->EndFrame();
  // One quad drawn by two passes counts as two calls and two primitives.
  EXPECT_EQ(device->GetLastDrawCallCount(), 2);
  EXPECT_EQ(device->GetLastPrimitiveCount(), 2);
  // The last pass stays current after the draw, along with its enabled arrays.
  EXPECT_EQ(device->GetShaderPass(), shader->GetPass(1));
  EXPECT_EQ(device->GetEnabledArrays(), uint32_t{STREAM_POSITION});
  // The shader is freed while still set, so the device has to drop its own pointers to both the
  // shader and the pass.
  device->FreeShader(shader);
  EXPECT_EQ(device->GetShader(), nullptr);
  EXPECT_EQ(device->GetShaderPass(), nullptr);
}

TEST_F(Drawing, DisplayListsAndImmediateMode) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  IGLDisplayList* list = device->AllocDisplayList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->Begin());
  EXPECT_FALSE(list->Begin());
  device->Vertex(0, 0, 0);  // outside Begin: nothing
  ASSERT_TRUE(device->Begin(PRIMITIVE_QUADS));
  EXPECT_FALSE(device->Begin(PRIMITIVE_QUADS));
  device->Color(1.0f, 1.0f, 0.0f);
  // Writing out std::pair in the first element fixes the list's type for the bare braces after it.
  // The corners cover y from -1 to 0, the lower half of the window, so row 16 turns yellow and row
  // 48 stays black.
  for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}})
    device->Vertex(x, y, 0);
  device->End();
  list->End();
  EXPECT_TRUE(near(pixel(32, 16), {0, 0, 0, 255}));  // only recorded
  device->ExecuteDisplayList(list);
  EXPECT_TRUE(near(pixel(32, 16), {255, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(32, 48), {0, 0, 0, 255}));
  device->FreeDisplayList(list);
  // Executing the list after it was freed must be refused with a log line, the third one expected
  // below.
  device->ExecuteDisplayList(list);
  const std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 tests for a prefix, so whatever follows the colon is not compared.
  EXPECT_EQ(lines[0].rfind("[IGLDisplayList::Begin] Already in begin: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("[IGLDevice::Begin] Already in begin: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("[IGLDevice::ExecuteDisplayList] Invalid arguments: ", 0), 0u);
}

// Occlusion queries belong to the Direct3D 9 device: this one makes none,
// and giving one back to it is harmless.
TEST_F(Drawing, TheDeviceMakesNoOcclusionQueries) {
  EXPECT_EQ(device->CreateOcclusionQuery(), nullptr);
  device->DestroyOcclusionQuery(nullptr);
  EXPECT_EQ(device->CreateOcclusionQuery(), nullptr);
}

}  // namespace
}  // namespace orvix::test
