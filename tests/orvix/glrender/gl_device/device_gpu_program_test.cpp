// GPU programs on the OpenGL device: the program's fields as a script sets
// them go through the shader library's compile step and link as separable
// programs; the constants take the compiled program's registers and the
// pixels drawn are the colours computed by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "device_program_fixture.h"
#include "orvix/glrender/shader.h"

namespace orvix::test {
namespace {

// A pass-through vertex program: the position as given, the texture
// coordinate from it.
constexpr const char* kProgramPassVertex = "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oT0, v0\n";

// Two textures blended by the x of a constant the compiler places.
constexpr const char* kBlendPixel =
    "sampler2D First : register(s0);\n"
    "sampler2D Second : register(s1);\n"
    "float4 Unused;\n"
    "float4 Weight;\n"
    "float4 main(float2 uv : TEXCOORD0) : COLOR0 {\n"
    "  return lerp(tex2D(First, uv), tex2D(Second, uv), Weight.x);\n"
    "}\n";

// The vertex colour from c0, scaled in the pixel program by its c0. (The
// translation of assembly packs the registers a program reads into the
// front of its uniform array, so these start at 0.)
constexpr const char* kTintVertex = "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c0\n";
constexpr const char* kScalePixel = "ps_2_0\ndcl v0\nmul r0, v0, c0\nmov oC0, r0\n";

class GPUPrograms : public DevicePrograms {
 protected:
  Rgba drawQuad() {
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, false, false);
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
    device->CommitShaderConstants(0);
    device->CommitShaderConstants(1);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    return pixel(kSize / 2 + 8, kSize / 2 + 8);
  }
  static std::string Text(const Rgba& c) {
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
  }
};

TEST_F(GPUPrograms, AnHlslPixelProgramBlendsTwoTexturesByAConstant) {
  OGL_GPUProgram2* vertex = program(0, "asm", "", kProgramPassVertex);
  OGL_GPUProgram2* pixelProgram = program(1, "hlsl", "ps_2_0", kBlendPixel);
  pixelProgram->addConstant("Unused", 7);
  pixelProgram->addConstant("Weight", 3);
  ASSERT_TRUE(vertex->Compile());
  ASSERT_TRUE(pixelProgram->Compile());
  // The unused constant is gone; the used one has the compiler's register.
  EXPECT_EQ(pixelProgram->getConstant("Unused"), nullptr);
  EXPECT_TRUE(log.contains("[D3D9_GPUProgram2::loadToDevice]Unused not used by shader"));
  const GPUProgramConstant* weight = pixelProgram->getConstant("Weight");
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(weight->tag, 3);
  EXPECT_EQ(weight->registerSet, 2);
  EXPECT_EQ(weight->registerCount, 1);
  ASSERT_EQ(pixelProgram->registerBlocks().size(), 1u);
  EXPECT_EQ(pixelProgram->registerBlocks()[0].startRegister, weight->registerIndex);

  const Bytes red = Solid(2, 2, {255, 0, 0, 255});
  const Bytes blue = Solid(2, 2, {0, 0, 255, 255});
  AutoRef<ITexture> first = device->CreateTexture("first", red.data(), 2, 2, 0, 0, TEXTURE_2D);
  AutoRef<ITexture> second = device->CreateTexture("second", blue.data(), 2, 2, 0, 0, TEXTURE_2D);
  device->ActivateTextureLayer(0);
  device->BindTexture(first.get());
  device->ActivateTextureLayer(1);
  device->BindTexture(second.get());
  device->ActivateTextureLayer(0);
  device->BindGPUProgram(vertex);
  device->BindGPUProgram(pixelProgram);
  const float quarter[4] = {0.25f, 0.25f, 0.25f, 0.25f};
  device->SetShaderConstantF(1, weight->registerIndex, quarter, 1);
  // red × 0.75 + blue × 0.25
  const Rgba seen = drawQuad();
  EXPECT_TRUE(near(seen, {191, 0, 64, 255})) << Text(seen);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GPUPrograms, AnAssemblyPairDrawsTheScaledConstantColour) {
  OGL_GPUProgram2* vertex = program(0, "asm", "", kTintVertex);
  OGL_GPUProgram2* pixelProgram = program(1, "asm", "", kScalePixel);
  vertex->addConstantAsm("Tint", 1, 0);
  pixelProgram->addConstantAsmDef("Scale", 2, "0", 0, 0);
  ASSERT_TRUE(vertex->Compile());
  ASSERT_TRUE(pixelProgram->Compile());
  // Assembly keeps the script's registers.
  ASSERT_NE(vertex->getConstant("Tint"), nullptr);
  EXPECT_EQ(vertex->getConstant("Tint")->registerIndex, 0);
  EXPECT_EQ(pixelProgram->getConstant("Scale")->registerCount, 1);
  EXPECT_EQ(vertex->floatRegisterCount(), 1);
  device->BindGPUProgram(vertex);
  device->BindGPUProgram(pixelProgram);
  const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
  const float scale[4] = {0.5f, 1.0f, 0.25f, 1.0f};
  device->SetShaderConstantF(0, 0, tint, 1);
  device->SetShaderConstantF(1, 0, scale, 1);
  const Rgba seen = drawQuad();
  EXPECT_TRUE(near(seen, {128, 128, 64, 255})) << Text(seen);
}

// Programs compiled on a thread without the context (the main thread
// while the render thread draws) wait with their translated text and link
// when the device first takes them on the context's thread: the pair then
// draws as one compiled there does.
TEST_F(GPUPrograms, AProgramCompiledWithoutTheContextLinksWhereTheDeviceTakesIt) {
  OGL_GPUProgram2* vertex = program(0, "asm", "", kTintVertex);
  OGL_GPUProgram2* pixelProgram = program(1, "asm", "", kScalePixel);
  vertex->addConstantAsm("Tint", 1, 0);
  pixelProgram->addConstantAsmDef("Scale", 2, "0", 0, 0);
  bool compiled[2] = {false, false};
  std::thread([&] {
    compiled[0] = vertex->Compile();
    compiled[1] = pixelProgram->Compile();
  }).join();
  ASSERT_TRUE(compiled[0]);
  ASSERT_TRUE(compiled[1]);
  EXPECT_TRUE(vertex->LinkPending());
  EXPECT_TRUE(pixelProgram->LinkPending());
  device->BindGPUProgram(vertex);
  device->BindGPUProgram(pixelProgram);
  EXPECT_FALSE(vertex->LinkPending());
  EXPECT_NE(vertex->GetProgramObject(), 0u);
  const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
  const float scale[4] = {0.5f, 1.0f, 0.25f, 1.0f};
  device->SetShaderConstantF(0, 0, tint, 1);
  device->SetShaderConstantF(1, 0, scale, 1);
  const Rgba seen = drawQuad();
  EXPECT_TRUE(near(seen, {128, 128, 64, 255})) << Text(seen);
}

// Registers a script names beyond the profile's register file would size
// the register blocks and the device's constant cache without bound: such a
// constant is refused with an Error line and the program still loads.
TEST_F(GPUPrograms, AConstantOutsideTheRegisterFileIsRefused) {
  OGL_GPUProgram2* pixelProgram = program(1, "asm", "", kScalePixel);
  pixelProgram->addConstantAsm("Scale", 2, 2);
  pixelProgram->addConstantAsmDef("Huge", 2, "", 100000000, 0);
  pixelProgram->addConstantAsm("Negative", 2, -5);
  pixelProgram->addConstantAsm("PastTheEnd", 2, 224);
  pixelProgram->addConstant("NoRegister", 2);  // assembly: no table to place it
  ASSERT_TRUE(pixelProgram->Compile());
  EXPECT_NE(pixelProgram->getConstant("Scale"), nullptr);
  for (const char* refused : {"Huge", "Negative", "PastTheEnd", "NoRegister"}) {
    EXPECT_EQ(pixelProgram->getConstant(refused), nullptr) << refused;
    EXPECT_TRUE(log.contains(std::string("constant ") + refused + ": registers")) << refused;
  }
  EXPECT_EQ(pixelProgram->floatRegisterCount(), 3);
  EXPECT_EQ(pixelProgram->GetConstantCount(), 3);
}

TEST_F(GPUPrograms, WhatTheLibraryCannotTranslateFailsWithItsMessage) {
  const struct {
    const char* name;
    int type;
    const char* syntax;
    const char* profile;
    const char* source;
    const char* message;
  } cases[] = {
      {"syntax error", 1, "hlsl", "ps_2_0", "float4 main( : COLOR0 {", "failed("},
      {"capitalised syntax code", 1, "HLSL", "ps_2_0", kBlendPixel, "unsupported type = HLSL"},
      {"unknown profile", 1, "hlsl", "ps_9_9", kBlendPixel, "failed("},
      {"vertex text as a pixel program", 1, "asm", "", kTintVertex, "a vertex program"},
      {"refused instruction", 1, "asm", "", "ps_1_4\ntexld r0, t0\n", "failed("},
  };
  for (const auto& c : cases) {
    log.clear();
    OGL_GPUProgram2* made = program(c.type, c.syntax, c.profile, c.source);
    EXPECT_FALSE(made->Compile()) << c.name;
    EXPECT_EQ(made->GetProgramObject(), 0u) << c.name;
    EXPECT_TRUE(log.contains(c.message)) << c.name;
  }
}

// What the script step saw, for the test below.
std::string g_scriptBytes;
std::thread::id g_scriptThread;

void FillTintProgram(GPUProgram2& program, const std::string& bytes) {
  g_scriptBytes = bytes;
  g_scriptThread = std::this_thread::get_id();
  program.type = 0;
  program.syntaxCode = "asm";
  program.source = kTintVertex;
  program.addConstantAsm("Tint", 1, 0);
}

// A program made by the device reads its file (the encoded ".le" twin when
// there is one) and runs its script step in the device step, on the thread
// that owns the context, before the compile.
TEST_F(GPUPrograms, TheScriptStepRunsInTheDeviceStepOnTheTwinsBytes) {
  q5Kernel_CreateDirectory("/prog");
  const std::string plain = "-- plain";
  const std::string twin = "-- twin";
  writeFile("/prog/tint.lua", Bytes(plain.begin(), plain.end()));
  writeFile("/prog/tint.le", Bytes(twin.begin(), twin.end()));
  SetGPUProgramScriptStep(&FillTintProgram);
  g_scriptBytes.clear();
  AutoRef<GPUProgram2> made = device->CreateGPUProgram("/prog/tint.lua");
  SetGPUProgramScriptStep(nullptr);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->waitLoaded());
  EXPECT_EQ(made->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(g_scriptBytes, twin);
  EXPECT_EQ(g_scriptThread, std::this_thread::get_id());
  EXPECT_EQ(std::string(made->getFileName()), "tint.le");
  auto* object = dynamic_cast<IGLProgramObject*>(made.get());
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetProgramObject(), 0u);
  EXPECT_NE(made->getConstant("Tint"), nullptr);
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// A vertex program alone: the pixel stage stays the fixed function, which
// reads the program's colour and texture coordinate through the built-in
// varyings. With stage 0 modulating its texture by the vertex colour, the
// quad shows texture × c0.
TEST_F(GPUPrograms, AVertexProgramAloneKeepsTheFixedFunctionForPixels) {
  OGL_GPUProgram2* vertex =
      program(0, "asm", "", "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oD0, c0\nmov oT0, c1\n");
  vertex->addConstantAsm("Tint", 1, 0);
  vertex->addConstantAsm("Coordinate", 2, 1);
  ASSERT_TRUE(vertex->Compile());
  // Left texel white, right texel grey; the coordinate picks the right.
  const Bytes texels = {255, 255, 255, 255, 128, 128, 128, 255};
  AutoRef<ITexture> texture = device->CreateTexture("lr", texels.data(), 2, 1, 0, 0, TEXTURE_2D);
  device->ActivateTextureLayer(0);
  device->BindTexture(texture.get());
  device->SetTextureFilter(texture.get(), 0, FILTER_NEAREST, false);
  device->SetTextureFilter(texture.get(), 1, FILTER_NEAREST, false);
  device->EnableTexture(kTexture2D, true);
  device->SetTextureBlendColorOp(TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                                 TEXTUREARG_NONE, 1.0f, false);
  device->BindGPUProgram(vertex);
  const float values[8] = {1.0f, 0.5f, 0.25f, 1.0f, 0.75f, 0.5f, 0.0f, 1.0f};
  device->SetShaderConstantF(0, 0, values, 2);
  const Rgba seen = drawQuad();
  device->EnableTexture(kTexture2D, false);
  // (128, 128, 128) × (1, 0.5, 0.25)
  EXPECT_TRUE(near(seen, {128, 64, 32, 255})) << Text(seen);
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// A pixel program alone: the vertex stage stays the fixed function, whose
// colour and texture coordinate the program reads through the built-in
// varyings. The quad's vertex colour is scaled by c0, then the texture
// (sampled at the fixed function's coordinate) is added.
TEST_F(GPUPrograms, APixelProgramAloneKeepsTheFixedFunctionForVertices) {
  OGL_GPUProgram2* pixelProgram =
      program(1, "asm", "",
              "ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r1, t0, s0\nmul r0, v0, c0\n"
              "add r0, r0, r1\nmov oC0, r0\n");
  pixelProgram->addConstantAsm("Scale", 1, 0);
  ASSERT_TRUE(pixelProgram->Compile());
  const Bytes texels = {0, 0, 64, 255, 0, 0, 64, 255, 0, 0, 64, 255, 0, 0, 64, 255};
  AutoRef<ITexture> texture = device->CreateTexture("blue", texels.data(), 2, 2, 0, 0, TEXTURE_2D);
  device->ActivateTextureLayer(0);
  device->BindTexture(texture.get());
  device->UnbindGPUProgram(0);
  device->BindGPUProgram(pixelProgram);
  const float scale[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  device->SetShaderConstantF(1, 0, scale, 1);
  // The fixed-function transform moves the quad into the right half.
  orvix::math::Matrix44f world;
  world.MakeTranslation(1.0f, 0.0f, 0.0f);
  device->SetTransform(TRANSFORM_WORLD, world.data());
  const Rgba right = drawQuad();  // green vertices
  const Rgba left = pixel(8, kSize / 2);
  device->SetTransform(TRANSFORM_WORLD, orvix::math::Matrix44f::Identity.data());
  // (0, 255, 0) × (0.5, 0.25, 1) + (0, 0, 64)
  EXPECT_TRUE(near(right, {0, 64, 64, 255})) << Text(right);
  EXPECT_TRUE(near(left, {0, 0, 0, 255})) << "the world transform applies: " << Text(left);
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// Reads the skinned stream as the character batches lay it out (position,
// three weights and four bone slots in 28 bytes) and a texture coordinate
// from an array of its own. The first slot picks the offset that moves the
// quad onto the window; the colour shows the first weight, the second slot
// and the coordinate.
constexpr const char* kSkinnedStreamVertex =
    "float4 Offsets[2];\n"
    "struct Input {\n"
    "  float3 position : POSITION0;\n"
    "  float3 weights : BLENDWEIGHT0;\n"
    "  float4 slots : BLENDINDICES0;\n"
    "  float2 uv : TEXCOORD0;\n"
    "};\n"
    "struct Output {\n"
    "  float4 position : POSITION0;\n"
    "  float4 colour : COLOR0;\n"
    "};\n"
    "Output main(Input vertexIn) {\n"
    "  Output vertexOut;\n"
    "  int slot = (int)(vertexIn.slots.x + 0.5);\n"
    "  vertexOut.position = float4(vertexIn.position + Offsets[slot].xyz, 1.0);\n"
    "  vertexOut.colour = float4(vertexIn.weights.x, vertexIn.slots.y / 255.0, vertexIn.uv.x, "
    "1.0);\n"
    "  return vertexOut;\n"
    "}\n";

// The OpenGL device once gave a program no stream but the plain position:
// the skinned stream had no position at all and the weights, slots and
// coordinates stayed at their defaults, so nothing was drawn.
TEST_F(GPUPrograms, AVertexProgramReadsTheSkinnedStreamAndTheCoordinates) {
  OGL_GPUProgram2* vertex = program(0, "hlsl", "vs_2_0", kSkinnedStreamVertex);
  vertex->addConstant("Offsets", 115);
  ASSERT_TRUE(vertex->Compile());
  const GPUProgramConstant* offsets = vertex->getConstant("Offsets");
  ASSERT_NE(offsets, nullptr);

  struct Skinned {
    float position[3];
    float weights[3];
    uint8_t slots[4];
  };
  static_assert(sizeof(Skinned) == 28);
  // The quad lies off the window by 10 units; slot 1's offset brings it back.
  const float corners[4][2] = {{-11, -1}, {-9, -1}, {-9, 1}, {-11, 1}};
  Skinned skinned[4];
  const float uv[4][2] = {{0.75f, 0}, {0.75f, 0}, {0.75f, 0}, {0.75f, 0}};
  for (int i = 0; i < 4; ++i)
    skinned[i] = {{corners[i][0], corners[i][1], 0.0f}, {0.5f, 0.25f, 0.25f}, {1, 51, 0, 0}};
  IVertexArray* positions = device->AllocVertexArray(STREAM_BLENDED_POSITION, BUFFER_STATIC, 4);
  IVertexArray* coordinates = device->AllocVertexArray(StreamTexCoordBits(0, 2), BUFFER_STATIC, 4);
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(coordinates, nullptr);
  ASSERT_EQ(positions->GetVertexSize(), 28u);
  ASSERT_TRUE(positions->UpdateData(skinned, sizeof skinned));
  ASSERT_TRUE(coordinates->UpdateData(uv, sizeof uv));

  device->BindGPUProgram(vertex);
  const float values[8] = {100.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f};
  device->SetShaderConstantF(0, offsets->registerIndex, values, 2);
  device->CommitShaderConstants(0);
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  device->SetStreamSource(positions, STREAM_BLENDED_POSITION);
  device->SetStreamSource(coordinates, StreamTexCoordBits(0, 2));
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  const Rgba seen = pixel(kSize / 2 + 8, kSize / 2 + 8);
  EXPECT_TRUE(near(seen, {128, 51, 191, 255})) << Text(seen);
  // Weights and slots go to their generic attributes with the position,
  // and go off with it.
  EXPECT_EQ(device->GetGenericArrays() & ((1u << 1) | (1u << 7)), (1u << 1) | (1u << 7));
  device->SetStreamSource(nullptr, STREAM_BLENDED_POSITION);
  EXPECT_EQ(device->GetGenericArrays() & ((1u << 1) | (1u << 7)), 0u);
  device->SetStreamSource(nullptr, StreamTexCoordBits(0, 2));
  EXPECT_EQ(device->GetGenericArrays(), 0u);
  device->FreeVertexArray(positions);
  device->FreeVertexArray(coordinates);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvix::test
