// Programs of the program interface on the layer: hand-written GLSL
// handed out by a test translator, bound against the generated
// fixed-function halves, with their register files uploaded by number and
// Direct3D's pixel centres kept.
#include <cmath>
#include <cstdlib>
#include <map>

#include "layer_fixture.h"

namespace orvix::test {
namespace {

// Functions the test translator knows, by their second token.
constexpr DWORD kPassVertex = 0x1001;
constexpr DWORD kConstantPixel = 0x1002;
constexpr DWORD kBrokenPixel = 0x1003;

// Each text is keyed by the second token of the functions below. The uniform arrays are just long
// enough for the register each program reads: VertexConstants[6] reaches register 5,
// PixelConstants[3] register 2 and PixelBoolConstants[2] register 1. A program that reads a higher
// register needs a longer array.
const std::map<DWORD, std::string>& programTexts() {
  static const std::map<DWORD, std::string> texts = {
      {kPassVertex,
       "#version 410\n"
       "layout(location = 0) in vec4 inPosition;\n"
       "layout(location = 3) in vec4 inColor;\n"
       "out gl_PerVertex { vec4 gl_Position; };\n"
       "layout(location = 0) out vec4 outColor0;\n"
       "layout(location = 1) out vec4 outColor1;\n"
       "uniform vec4 VertexConstants[6];\n"
       // Register 5 scales the position: the upload is by register number.
       "void main() {\n"
       "  gl_Position = vec4(inPosition.xyz * VertexConstants[5].xyz, 1.0);\n"
       "  outColor0 = inColor;\n"
       "  outColor1 = vec4(0.0);\n"
       "}\n"},
      {kConstantPixel,
       "#version 410\n"
       "layout(location = 0) in vec4 inColor0;\n"
       "layout(location = 0) out vec4 outColor;\n"
       "uniform vec4 PixelConstants[3];\n"
       "uniform int PixelBoolConstants[2];\n"
       "void main() {\n"
       "  outColor = PixelBoolConstants[1] != 0 ? PixelConstants[2] : inColor0;\n"
       "}\n"},
      {kBrokenPixel, "#version 410\nvoid main() { this is no GLSL }\n"},
  };
  return texts;
}

// Stands in for a real translator: the stage is ignored and function[1] alone picks the text, so a
// function needs at least two tokens. A failure leaves the result untouched and sets the error
// text, which RefusedTranslationsAndForeignShaders later looks for in the log.
bool TestTranslator(d3dgl::ShaderStage, const DWORD* function, d3dgl::ShaderTranslation* result,
                    std::string* error) {
  auto found = programTexts().find(function[1]);
  if (found == programTexts().end()) {
    *error = "unknown function";
    return false;
  }
  result->glsl = found->second;
  result->major = 3;
  return true;
}

// Each function is a version token, the key into programTexts() and the end token 0x0000FFFF,
// three DWORDs or 12 bytes in all. GetFunction is held to that size below.
const DWORD kPassVertexFunction[] = {D3DVS_VERSION(3, 0), kPassVertex, 0x0000FFFF};
const DWORD kConstantPixelFunction[] = {D3DPS_VERSION(3, 0), kConstantPixel, 0x0000FFFF};
const DWORD kBrokenPixelFunction[] = {D3DPS_VERSION(3, 0), kBrokenPixel, 0x0000FFFF};

class LayerPrograms : public LayerTest {
 protected:
  // The translator is set before the base fixture starts and cleared after it has ended, so it is
  // there for the whole life of the fixture's device.
  void SetUp() override {
    d3dgl::SetShaderTranslator(&TestTranslator);
    LayerTest::SetUp();
  }
  void TearDown() override {
    // The tests release their shaders while these are still bound, so the bindings are undone
    // here, while the device can still be used.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    LayerTest::TearDown();
    d3dgl::SetShaderTranslator({});
  }
  // A quad over the window from edge to edge, red running 0 to 255.
  void drawGradient() {
    // Positions are in clip space, so y = 1 is the top edge. Red depends on x alone: at pixel 32
    // of 64 it is 32 * 255 / 64, about 128, in whichever row is read.
    const std::vector<ColourVertex> quad = {{-1, 1, 0.5f, 0xFF000000u},
                                            {1, 1, 0.5f, 0xFFFF0000u},
                                            {-1, -1, 0.5f, 0xFF000000u},
                                            {1, -1, 0.5f, 0xFFFF0000u}};
    ASSERT_EQ(drawColour(D3DPT_TRIANGLESTRIP, quad, 2), D3D_OK) << log.text();
  }
};

TEST_F(LayerPrograms, AHandWrittenPixelProgramReadsItsRegistersByNumber) {
  IDirect3DPixelShader9* shader = nullptr;
  ASSERT_EQ(device->CreatePixelShader(kConstantPixelFunction, &shader), D3D_OK) << log.text();
  UINT size = 0;
  // With a null buffer GetFunction only reports the size in bytes.
  ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
  EXPECT_EQ(size, sizeof kConstantPixelFunction);
  ASSERT_EQ(device->SetPixelShader(shader), D3D_OK);
  const float colour[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  // Register 2 holds the green that the program returns while boolean register 1 is set. An upload
  // that landed in another register would not give green.
  ASSERT_EQ(device->SetPixelShaderConstantF(2, colour, 1), D3D_OK);
  const BOOL on[1] = {TRUE};
  ASSERT_EQ(device->SetPixelShaderConstantB(1, on, 1), D3D_OK);
  // The fixed function's vertex half feeds it.
  drawGradient();
  EXPECT_EQ(pixel(readTarget(), 32, 32), 0x00FF00u);
  // With the flag off the program passes on the interpolated colour, so the middle pixel shows the
  // gradient's red of about 128 in bits 16 to 23.
  const BOOL off[1] = {FALSE};
  ASSERT_EQ(device->SetPixelShaderConstantB(1, off, 1), D3D_OK);
  drawGradient();
  EXPECT_LE(std::abs(static_cast<int>(pixel(readTarget(), 32, 32) >> 16) - 128), 2);
  // Pixel shader 3.0 has float registers 0 to 223. Two registers from 223 would also touch 224, so
  // the call is refused although its start is in range.
  EXPECT_EQ(device->SetPixelShaderConstantF(223, colour, 2), D3DERR_INVALIDCALL);
  shader->Release();
}

// A vertex program keeps Direct3D's pixel centres and feeds the fixed
// function's pixel half by the varying locations.
TEST_F(LayerPrograms, AHandWrittenVertexProgramKeepsThePixelCentres) {
  IDirect3DVertexShader9* shader = nullptr;
  ASSERT_EQ(device->CreateVertexShader(kPassVertexFunction, &shader), D3D_OK) << log.text();
  ASSERT_EQ(device->SetVertexShader(shader), D3D_OK);
  // A scale of one leaves the quad where drawGradient() puts it, so the columns can be compared
  // with exact values.
  const float scale[4] = {1, 1, 1, 1};
  ASSERT_EQ(device->SetVertexShaderConstantF(5, scale, 1), D3D_OK);
  drawGradient();
  std::vector<uint32_t> pixels = readTarget();
  for (int x : {0, 16, 32, 63}) {
    // Direct3D samples pixel x at x, where OpenGL samples at x + 0.5. Pixel 32 should read 32 *
    // 255 / 64 = 127.5; with OpenGL's centres it would read about 129.5 and miss the tolerance of
    // 1.
    const double expected = x * 255.0 / kSize;
    EXPECT_LE(std::abs(static_cast<int>(pixel(pixels, x, 20) >> 16) - expected), 1.0)
        << "pixel " << x;
  }
  // Register 5 halves the quad.
  const float half[4] = {0.5f, 0.5f, 1, 1};
  // The quad now runs from -0.5 to 0.5, which is pixels 16 to 48 of 64. Pixel (4, 4) keeps the
  // blue of the clear, and (32, 32) is covered by a gradient that has no blue.
  ASSERT_EQ(device->SetVertexShaderConstantF(5, half, 1), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  drawGradient();
  pixels = readTarget();
  EXPECT_EQ(pixel(pixels, 4, 4), 0x0000FFu);
  EXPECT_NE(pixel(pixels, 32, 32), 0x0000FFu);
  shader->Release();
}

TEST_F(LayerPrograms, BothStagesProgrammable) {
  IDirect3DVertexShader9* vertex = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  ASSERT_EQ(device->CreateVertexShader(kPassVertexFunction, &vertex), D3D_OK);
  ASSERT_EQ(device->CreatePixelShader(kConstantPixelFunction, &pixelShader), D3D_OK);
  device->SetVertexShader(vertex);
  device->SetPixelShader(pixelShader);
  const float scale[4] = {1, 1, 1, 1}, colour[4] = {1, 1, 0, 1};
  device->SetVertexShaderConstantF(5, scale, 1);
  device->SetPixelShaderConstantF(2, colour, 1);
  // This upload starts at register 0, so the TRUE in second place reaches register 1, the one the
  // program tests.
  const BOOL on[2] = {FALSE, TRUE};
  device->SetPixelShaderConstantB(0, on, 2);
  drawGradient();
  EXPECT_EQ(pixel(readTarget(), 10, 50), 0xFFFF00u);
  vertex->Release();
  pixelShader->Release();
}

TEST_F(LayerPrograms, RefusedTranslationsAndForeignShaders) {
  IDirect3DPixelShader9* shader = nullptr;
  // The translator knows this function and succeeds, so the refusal comes later, when GL is given
  // the text. The unknown token further down already fails in the translator.
  EXPECT_EQ(device->CreatePixelShader(kBrokenPixelFunction, &shader), D3DERR_INVALIDCALL);
  EXPECT_EQ(shader, nullptr);
  EXPECT_TRUE(log.contains("the GL program was refused")) << log.text();
  const DWORD unknown[] = {D3DPS_VERSION(3, 0), 0x7777, 0x0000FFFF};
  EXPECT_EQ(device->CreatePixelShader(unknown, &shader), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("unknown function"));
  // Without a translator no shader is made.
  d3dgl::SetShaderTranslator({});
  // The other tests create a shader from this same function, so only the missing translator can be
  // the cause here.
  EXPECT_EQ(device->CreatePixelShader(kConstantPixelFunction, &shader), D3DERR_INVALIDCALL);
  EXPECT_TRUE(log.contains("no shader translator"));
  // The vertex shader of the second device below needs the translator again.
  d3dgl::SetShaderTranslator(&TestTranslator);
  // A shader of a device that is gone is refused, not reached.
  auto otherWindow = pw::Window::create("other", 0, 0, 32, 32, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(otherWindow, nullptr);
  D3DPRESENT_PARAMETERS otherParameters = DefaultParameters(otherWindow->nativeId());
  IDirect3DDevice9* other = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, otherWindow->nativeId(), 0, &otherParameters,
                                   &other),
            D3D_OK);
  IDirect3DVertexShader9* stale = nullptr;
  ASSERT_EQ(other->CreateVertexShader(kPassVertexFunction, &stale), D3D_OK);
  // The count reaches zero while the shader is still held, so a shader does not keep its device
  // alive.
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(device->SetVertexShader(stale), D3DERR_INVALIDCALL);
  IDirect3DDevice9* owner = nullptr;
  // The shader object outlives its device and must still answer calls; it has no owner left to
  // hand out. The test's own reference is dropped last.
  EXPECT_EQ(stale->GetDevice(&owner), D3DERR_INVALIDCALL);
  stale->Release();
}

}  // namespace
}  // namespace orvix::test
