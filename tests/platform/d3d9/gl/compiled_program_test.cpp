// Programs compiled by the D3DX shader functions (HLSL into the compile's
// container, assembly into Direct3D 9 bytecode) draw through the layer with
// the render layer's own translator installed: the colours the test
// computes, from float, int and bool registers and from two samplers.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_layer.h"
#include "layer_fixture.h"
#include "platform/d3d9/d3dx9_shader.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

using namespace shader_fixtures;

struct ProgramText {
  const char* source;
  const char* profile;  // nullptr: assembly
};

// The compiled function, with the compiler's messages added to `errors`.
std::vector<DWORD> Compiled(const ProgramText& text, std::string& errors) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* messages = nullptr;
  ID3DXConstantTable* table = nullptr;
  const UINT length = static_cast<UINT>(std::strlen(text.source));
  const HRESULT result =
      text.profile != nullptr
          ? D3DXCompileShader(text.source, length, nullptr, nullptr, "main", text.profile, 0, &code,
                              &messages, &table)
          : D3DXAssembleShader(text.source, length, nullptr, nullptr, 0, &code, &messages);
  if (messages != nullptr) {
    errors += static_cast<const char*>(messages->GetBufferPointer());
    messages->Release();
  }
  if (table != nullptr) table->Release();
  std::vector<DWORD> function;
  if (SUCCEEDED(result) && code != nullptr) {
    function.assign((code->GetBufferSize() + 3) / 4, 0);
    std::memcpy(function.data(), code->GetBufferPointer(), code->GetBufferSize());
  }
  if (code != nullptr) code->Release();
  return function;
}

// A version token: 0xFFFE (vertex) or 0xFFFF (pixel) in the high half.
bool IsBytecode(const std::vector<DWORD>& function) {
  return !function.empty() && (function[0] >> 16) >= 0xFFFE;
}

struct DrawCase {
  const char* label;
  ProgramText vertex;
  ProgramText pixel;
  bool samplers;      // a red texture on sampler 0, a blue one on 1
  uint32_t expected;  // 0xRRGGBB at the right half's centre
};

// clang-format off
const DrawCase kDrawCases[] = {
    {"asm lerp", {kAsmPassVertex, nullptr}, {kAsmLerpPixel, nullptr}, false, 0xBF0040},
    {"hlsl lerp", {kHlslPassVertex, "vs_2_0"}, {kHlslLerpPixel, "ps_2_0"}, false, 0xBF0040},
    {"asm vertex, hlsl pixel", {kAsmPassVertex, nullptr}, {kHlslLerpPixel, "ps_2_0"}, false, 0xBF0040},
    {"hlsl vertex, asm pixel", {kHlslPassVertex, "vs_3_0"}, {kAsmLerpPixel, nullptr}, false, 0xBF0040},
    {"hlsl branch", {kHlslPassVertex, "vs_2_0"}, {kHlslBranchPixel, "ps_2_0"}, false, 0x0000FF},
    {"hlsl two samplers", {kAsmPassVertex, nullptr}, {kHlslPsLerp, "ps_2_0"}, true, 0xBF0040},
    {"hlsl int and bool", {kAsmPassVertex, nullptr}, {kHlslIntBoolPixel, "ps_3_0"}, false, 0x8000FF},
    {"asm int and bool", {kAsmPassVertex, nullptr}, {kAsmIntBoolPixel, nullptr}, false, 0x8000FF},
    {"asm defb", {kAsmDefbVertex, nullptr}, {kAsmDefbPixel, nullptr}, false, 0x0040FF},
};
// clang-format on

class LayerCompiledPrograms : public LayerTest {
 protected:
  void SetUp() override {
    d3dgl::SetShaderTranslator(&orvix::glrender::TranslateShaderForLayer);
    LayerTest::SetUp();
  }
  void TearDown() override {
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    for (DWORD stage : {0u, 1u}) device->SetTexture(stage, nullptr);
    LayerTest::TearDown();
    d3dgl::SetShaderTranslator({});
  }

  // A 1 x 1 managed texture of the colour (0xAARRGGBB).
  IDirect3DTexture9* solid(uint32_t colour) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    if (texture == nullptr) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, &colour, 4);
    texture->UnlockRect(0);
    return texture;
  }
};

TEST_F(LayerCompiledPrograms, CompiledProgramsDrawTheComputedColours) {
  IDirect3DTexture9* red = solid(0xFFFF0000u);
  IDirect3DTexture9* blue = solid(0xFF0000FFu);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  const std::vector<ColourVertex> quad = {{-1, 1, 0.5f, 0xFF00FF00u},
                                          {1, 1, 0.5f, 0xFF00FF00u},
                                          {-1, -1, 0.5f, 0xFF00FF00u},
                                          {1, -1, 0.5f, 0xFF00FF00u}};
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.label);
    std::string errors;
    const std::vector<DWORD> vertexCode = Compiled(c.vertex, errors);
    const std::vector<DWORD> pixelCode = Compiled(c.pixel, errors);
    ASSERT_EQ(errors, "");
    // HLSL arrives as the compile's container, assembly as bytecode.
    EXPECT_EQ(IsBytecode(vertexCode), c.vertex.profile == nullptr);
    EXPECT_EQ(IsBytecode(pixelCode), c.pixel.profile == nullptr);
    IDirect3DVertexShader9* vertex = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
    ASSERT_EQ(device->CreateVertexShader(vertexCode.data(), &vertex), D3D_OK) << log.text();
    ASSERT_EQ(device->CreatePixelShader(pixelCode.data(), &pixelShader), D3D_OK) << log.text();
    device->SetVertexShader(vertex);
    device->SetPixelShader(pixelShader);
    const float registers[12] = {1, 0, 0, 1, 0, 0, 1, 1, 0.25f, 0.25f, 0.25f, 0.25f};
    // The int and bool cases: from black, two steps of 0.25 red, then the
    // flag puts c2.x (1) into blue.
    const float counting[12] = {0, 0, 0, 1, 0.25f, 0, 0, 0, 1, 0, 0, 0};
    // The two-sampler program blends by its c0.x.
    const float blend[12] = {0.25f, 0.25f, 0.25f, 0.25f};
    const bool intBool = std::string(c.label).find("int") != std::string::npos;
    const float* constants = c.samplers ? blend : intBool ? counting : registers;
    ASSERT_EQ(device->SetPixelShaderConstantF(0, constants, 3), D3D_OK);
    const int repeats[4] = {2, 0, 0, 0};
    const BOOL flag = TRUE;
    ASSERT_EQ(device->SetPixelShaderConstantI(0, repeats, 1), D3D_OK);
    ASSERT_EQ(device->SetPixelShaderConstantB(0, &flag, 1), D3D_OK);
    device->SetTexture(0, c.samplers ? red : nullptr);
    device->SetTexture(1, c.samplers ? blue : nullptr);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
    const uint32_t got = pixel(readTarget(), 48, 32);
    for (int shift : {16, 8, 0}) {
      const int seen = static_cast<int>((got >> shift) & 0xFF);
      const int wanted = static_cast<int>((c.expected >> shift) & 0xFF);
      EXPECT_LE(std::abs(seen - wanted), 2) << std::hex << got;
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    vertex->Release();
    pixelShader->Release();
  }
  red->Release();
  blue->Release();
}

// A program of the other stage is refused with the translator's reason.
TEST_F(LayerCompiledPrograms, AProgramOfTheOtherStageIsRefused) {
  std::string errors;
  const std::vector<DWORD> pixelCode = Compiled({kHlslLerpPixel, "ps_2_0"}, errors);
  ASSERT_EQ(errors, "");
  IDirect3DVertexShader9* vertex = nullptr;
  EXPECT_EQ(device->CreateVertexShader(pixelCode.data(), &vertex), D3DERR_INVALIDCALL);
  EXPECT_EQ(vertex, nullptr);
  EXPECT_TRUE(log.contains("given as a vertex shader")) << log.text();
}

}  // namespace
}  // namespace orvix::test
