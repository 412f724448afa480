// Programs that the shader library translates from Direct3D 9 assembly,
// handed to the layer through the translator hook as the render layer
// installs it: registers by number, Direct3D's pixel centres, and a
// translated stage beside a generated one.
#include <cmath>
#include <cstdlib>

#include "layer_fixture.h"
#include "platform/shader/shader_program.h"

namespace orvix::test {
namespace {

// What the render layer's hook does: the function's bytes up to its end
// token, through the bytecode path.
bool LibraryTranslator(d3dgl::ShaderStage, const DWORD* function,
                       d3dgl::ShaderTranslation* translation, std::string* error) {
  size_t count = 0;
  while (count < (1u << 16) && function[count] != 0x0000FFFF) ++count;
  const platform::shader::Result result = platform::shader::TranslateBytecode(
      reinterpret_cast<const uint8_t*>(function), (count + 1) * sizeof(DWORD));
  if (!result.ok) {
    for (const std::string& line : result.errors) *error += line + "; ";
    return false;
  }
  translation->glsl = result.program.glsl;
  return true;
}

std::vector<uint8_t> Assemble(const char* source) {
  const platform::shader::Result result =
      platform::shader::TranslateAssembly("test", source, {}, {});
  EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  return result.program.bytecode;
}

// The position through the matrix in c0 to c3, the colour passed on.
constexpr char kMatrixVertex[] =
    "vs_2_0\n"
    "dcl_position v0\n"
    "dcl_color v1\n"
    "m4x4 oPos, v0, c0\n"
    "mov oD0, v1\n";

class LayerTranslatedPrograms : public LayerTest {
 protected:
  void SetUp() override {
    d3dgl::SetShaderTranslator(&LibraryTranslator);
    LayerTest::SetUp();
  }
  void TearDown() override {
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    LayerTest::TearDown();
    d3dgl::SetShaderTranslator({});
  }
};

TEST_F(LayerTranslatedPrograms, AssemblyProgramsDrawWithDirect3DsConventions) {
  const std::vector<uint8_t> vertexCode = Assemble(kMatrixVertex);
  const std::vector<uint8_t> pixelCode = Assemble(
      "ps_2_0\n"
      "dcl v0\n"
      "mul r0, v0, c1\n"
      "mov oC0, r0\n");
  ASSERT_FALSE(vertexCode.empty());
  ASSERT_FALSE(pixelCode.empty());
  IDirect3DVertexShader9* vertex = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  ASSERT_EQ(device->CreateVertexShader(reinterpret_cast<const DWORD*>(vertexCode.data()), &vertex),
            D3D_OK)
      << log.text();
  ASSERT_EQ(
      device->CreatePixelShader(reinterpret_cast<const DWORD*>(pixelCode.data()), &pixelShader),
      D3D_OK)
      << log.text();
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(device->SetVertexShaderConstantF(0, identity, 4), D3D_OK);
  const float tint[4] = {1.0f, 0.0f, 1.0f, 1.0f};
  ASSERT_EQ(device->SetPixelShaderConstantF(1, tint, 1), D3D_OK);
  const std::vector<ColourVertex> quad = {{-1, 1, 0.5f, 0xFF0000FFu},
                                          {1, 1, 0.5f, 0xFFFF00FFu},
                                          {-1, -1, 0.5f, 0xFF0000FFu},
                                          {1, -1, 0.5f, 0xFFFF00FFu}};
  const struct {
    bool vertexProgram;
    bool pixelProgram;
  } mixes[] = {{true, true}, {true, false}, {false, true}};
  for (const auto& mix : mixes) {
    device->SetVertexShader(mix.vertexProgram ? vertex : nullptr);
    device->SetPixelShader(mix.pixelProgram ? pixelShader : nullptr);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
    const std::vector<uint32_t> pixels = readTarget();
    for (int x : {0, 16, 32, 63}) {
      const uint32_t got = pixel(pixels, x, 20);
      // Red runs 0 to 255 across, sampled at whole coordinates; blue is
      // full; green is 0 (the pixel program's tint keeps red and blue).
      EXPECT_LE(std::abs(static_cast<int>(got >> 16) - x * 255.0 / kSize), 1.0)
          << "pixel " << x << " with programs " << mix.vertexProgram << mix.pixelProgram;
      EXPECT_EQ(got & 0xFFFF, 0xFFu);
    }
  }
  vertex->Release();
  pixelShader->Release();
}

// A clip plane cuts a translated vertex shader's draw in the shader's clip
// space: the shader moves the quad a quarter right (c0's w), so the plane
// x = 0 of clip space falls on object x = -0.25 and on the window's middle.
// The fixed function drawn before it, with a world matrix, changes nothing;
// a disabled plane cuts nothing, before and after it cut.
TEST_F(LayerTranslatedPrograms, ClipPlanesCutAShaderDrawInItsClipSpace) {
  const std::vector<uint8_t> vertexCode = Assemble(kMatrixVertex);
  ASSERT_FALSE(vertexCode.empty());
  IDirect3DVertexShader9* vertex = nullptr;
  ASSERT_EQ(device->CreateVertexShader(reinterpret_cast<const DWORD*>(vertexCode.data()), &vertex),
            D3D_OK)
      << log.text();
  const float moved[16] = {1, 0, 0, 0.25f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(device->SetVertexShaderConstantF(0, moved, 4), D3D_OK);
  D3DMATRIX world{};
  world._11 = world._22 = world._33 = world._44 = 1.0f;
  world._41 = 0.5f;
  device->SetTransform(D3DTS_WORLD, &world);
  const float plane[4] = {-1, 0, 0, 0};  // keeps x <= 0
  ASSERT_EQ(device->SetClipPlane(0, plane), D3D_OK);
  const uint32_t red = 0xFFFF0000u;
  const std::vector<ColourVertex> quad = {
      {-2, 2, 0.5f, red}, {2, 2, 0.5f, red}, {-2, -2, 0.5f, red}, {2, -2, 0.5f, red}};
  const struct {
    DWORD enabled;
    uint32_t right;  // at x = 36
  } cases[] = {{0, 0xFF0000u}, {1, 0u}, {0, 0xFF0000u}};
  for (const auto& c : cases) {
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enabled);
    device->SetVertexShader(nullptr);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
    device->SetVertexShader(vertex);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
    const std::vector<uint32_t> pixels = readTarget();
    // Object space would cut at x = 40, world space at x = 24.
    EXPECT_EQ(pixel(pixels, 28, 32), 0xFF0000u) << "plane enabled " << c.enabled;
    EXPECT_EQ(pixel(pixels, 36, 32), c.right) << "plane enabled " << c.enabled;
  }
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  vertex->Release();
}

}  // namespace
}  // namespace orvix::test
