// Programs translated from Direct3D 9 assembly and HLSL draw on the OpenGL
// device through its program slots: a stand-in program resource links a
// translated vertex and pixel program into one program object, its float
// registers arrive through the device's constant slots, and the pixels
// read back are the colours the test computes.
#include <GL/glx.h>

#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_program_object.h"
#include "platform/shader/shader_program.h"
#include "separable_program.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

using namespace shader_fixtures;

template <typename Function>
Function TranslatedEntry(const char* name) {
  return GetGLCapabilities()->entry<Function>(name);
}

// A translated vertex and pixel program linked into one program object.
class TranslatedPair : public GPUProgram2, public IGLProgramObject {
 public:
  TranslatedPair(const platform::shader::Program& vertex, const platform::shader::Program& pixel)
      : constants_(pixel.floatRegisters) {
    auto create = TranslatedEntry<GLuint (*)(GLenum)>("glCreateShaderObjectARB");
    auto source =
        TranslatedEntry<void (*)(GLuint, GLsizei, const char**, const GLint*)>("glShaderSourceARB");
    auto compile = TranslatedEntry<void (*)(GLuint)>("glCompileShaderARB");
    auto attach = TranslatedEntry<void (*)(GLuint, GLuint)>("glAttachObjectARB");
    auto parameter = TranslatedEntry<void (*)(GLuint, GLenum, GLint*)>("glGetObjectParameterivARB");
    auto infoLog = TranslatedEntry<void (*)(GLuint, GLsizei, GLsizei*, char*)>("glGetInfoLogARB");
    program_ = TranslatedEntry<GLuint (*)()>("glCreateProgramObjectARB")();
    auto logOf = [&](GLuint object) {
      char text[4096] = {};
      infoLog(object, sizeof text, nullptr, text);
      return std::string(text);
    };
    for (auto [type, program] :
         {std::pair{GL_VERTEX_SHADER_ARB, &vertex}, std::pair{GL_FRAGMENT_SHADER_ARB, &pixel}}) {
      const GLuint shader = create(type);
      const char* text = program->glsl.c_str();
      source(shader, 1, &text, nullptr);
      compile(shader);
      GLint compiled = 0;
      parameter(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
      if (compiled == 0) errors_ += logOf(shader) + program->glsl;
      attach(program_, shader);
    }
    TranslatedEntry<void (*)(GLuint)>("glLinkProgramARB")(program_);
    GLint linked = 0;
    parameter(program_, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0) errors_ += logOf(program_);
  }
  ~TranslatedPair() override { TranslatedEntry<void (*)(GLuint)>("glDeleteObjectARB")(program_); }

  const std::string& errors() const { return errors_; }
  uint32_t GetProgramObject() const override { return program_; }
  int GetProgramKind() const override { return 1; }
  int GetConstantCount() const override { return constants_; }
  bool openSource() override { return false; }
  bool loadFromSource() override { return false; }
  bool loadToDevice() override { return false; }

 private:
  GLuint program_ = 0;
  int constants_ = 0;
  std::string errors_;
};

struct ProgramText {
  const char* source;
  const char* profile;  // nullptr: assembly
};

struct DrawCase {
  const char* label;
  ProgramText vertex;
  ProgramText pixel;
  Rgba expected;
};

// clang-format off
const DrawCase kDrawCases[] = {
    {"asm_lerp", {kAsmPassVertex, nullptr}, {kAsmLerpPixel, nullptr}, {191, 0, 64, 255}},
    {"asm11_lerp", {kAsm11PassVertex, nullptr}, {kAsm11LerpPixel, nullptr}, {191, 0, 64, 255}},
    {"hlsl_lerp", {kHlslPassVertex, "vs_2_0"}, {kHlslLerpPixel, "ps_2_0"}, {191, 0, 64, 255}},
    {"asm_vertex_hlsl_pixel", {kAsmPassVertex, nullptr}, {kHlslLerpPixel, "ps_2_0"}, {191, 0, 64, 255}},
    {"hlsl_vertex_asm_pixel", {kHlslPassVertex, "vs_3_0"}, {kAsmLerpPixel, nullptr}, {191, 0, 64, 255}},
    {"asm_branch_right", {kAsmPassVertex, nullptr}, {kAsmBranchPixel, nullptr}, {0, 0, 255, 255}},
    {"hlsl_branch_right", {kHlslPassVertex, "vs_2_0"}, {kHlslBranchPixel, "ps_2_0"}, {0, 0, 255, 255}},
};
// clang-format on

platform::shader::Program TranslateForDraw(const ProgramText& text, std::string& errors) {
  const platform::shader::Result result =
      text.profile == nullptr
          ? platform::shader::TranslateAssembly("draw", text.source, {}, nullptr)
          : platform::shader::TranslateHlsl("draw", text.source, text.profile, "main", {}, nullptr);
  for (const std::string& error : result.errors) errors += error + "\n";
  return result.program;
}

class TranslatedPipelineTest : public GLDeviceTest {
 protected:
  // Clears the target, lays the quad over it and binds a program to each
  // stage of the pipeline.
  void bindOverQuad(SeparableProgram& vertexProgram, SeparableProgram& pixelProgram) {
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, false, false);
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
    device->BindGPUProgram(&vertexProgram);
    device->BindGPUProgram(&pixelProgram);
  }
};

class TranslatedDraw : public TranslatedPipelineTest,
                       public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TranslatedDraw, DrawsTheComputedColour) {
  const DrawCase& c = GetParam();
  std::string errors;
  const platform::shader::Program vertexProgram = TranslateForDraw(c.vertex, errors);
  const platform::shader::Program pixelProgram = TranslateForDraw(c.pixel, errors);
  ASSERT_EQ(errors, "");
  TranslatedPair pair(vertexProgram, pixelProgram);
  ASSERT_EQ(pair.errors(), "");
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
  device->BindGPUProgram(&pair);
  const float registers[12] = {1, 0, 0, 1, 0, 0, 1, 1, 0.25f, 0.25f, 0.25f, 0.25f};
  device->SetShaderConstantF(1, 0, registers, 3);
  device->CommitShaderConstants(1);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  // The right half's centre: the branch cases pick their colour by x.
  EXPECT_TRUE(near(pixel(48, 32), c.expected))
      << pixel(48, 32)[0] << " " << pixel(48, 32)[1] << " " << pixel(48, 32)[2];
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  device->UnbindGPUProgram(1);
}

// The same programs bound a stage each into the device's program pipeline
// draw the same pixels.
TEST_P(TranslatedDraw, DrawsTheSameColourThroughThePipeline) {
  const DrawCase& c = GetParam();
  std::string errors;
  SeparableProgram vertexProgram(TranslateForDraw(c.vertex, errors));
  SeparableProgram pixelProgram(TranslateForDraw(c.pixel, errors));
  ASSERT_EQ(errors + vertexProgram.errors() + pixelProgram.errors(), "");
  bindOverQuad(vertexProgram, pixelProgram);
  const float registers[12] = {1, 0, 0, 1, 0, 0, 1, 1, 0.25f, 0.25f, 0.25f, 0.25f};
  device->SetShaderConstantF(1, 0, registers, 3);
  device->CommitShaderConstants(0);
  device->CommitShaderConstants(1);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(48, 32), c.expected))
      << pixel(48, 32)[0] << " " << pixel(48, 32)[1] << " " << pixel(48, 32)[2];
  // Without the programs the fixed pipeline draws the vertex colour again.
  device->UnbindGPUProgram(1);
  device->UnbindGPUProgram(0);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(48, 32), {0, 255, 0, 255}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Programs, TranslatedDraw, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Int and bool registers reach a separable program: i0 repeats an add of
// c1 to c0, b0 puts c2.x into blue. The HLSL program's int and bool
// globals live in the same registers.
TEST_F(GLDeviceTest, IntAndBoolRegistersReachSeparablePrograms) {
  const ProgramText pixelTexts[] = {{kAsmIntBoolPixel, nullptr}, {kHlslIntBoolPixel, "ps_3_0"}};
  // Every program lives to the end: the device knows a program by its
  // address, which a program made in its place would share.
  std::vector<std::unique_ptr<SeparableProgram>> programs;
  for (const ProgramText& pixelText : pixelTexts) {
    std::string errors;
    SeparableProgram& vertexProgram = *programs.emplace_back(
        std::make_unique<SeparableProgram>(TranslateForDraw({kAsmPassVertex, nullptr}, errors)));
    SeparableProgram& pixelProgram = *programs.emplace_back(
        std::make_unique<SeparableProgram>(TranslateForDraw(pixelText, errors)));
    ASSERT_EQ(errors + vertexProgram.errors() + pixelProgram.errors(), "");
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
    device->BindGPUProgram(&vertexProgram);
    device->BindGPUProgram(&pixelProgram);
    const float registers[12] = {0, 0, 0, 1, 0.25f, 0, 0, 0, 1, 0, 0, 0};
    device->SetShaderConstantF(1, 0, registers, 3);
    struct Case {
      int repeats;
      int flag;
      Rgba expected;
    };
    for (const Case& c : {Case{2, 1, {128, 0, 255, 255}}, Case{3, 0, {191, 0, 0, 255}}}) {
      const int ints[4] = {c.repeats, 0, 0, 0};
      device->SetShaderConstantI(1, 0, ints, 1);
      device->SetShaderConstantB(1, 0, &c.flag, 1);
      device->CommitShaderConstants(1);
      device->RenderStreams(PRIMITIVE_QUADS, 1);
      EXPECT_TRUE(near(pixel(32, 32), c.expected))
          << (pixelText.profile != nullptr ? "hlsl " : "asm ") << c.repeats << ": "
          << pixel(32, 32)[0] << " " << pixel(32, 32)[1] << " " << pixel(32, 32)[2];
    }
    device->UnbindGPUProgram(1);
    device->UnbindGPUProgram(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

// Assembly programs read each register at its number, whichever registers
// they read: the device uploads the arrays by register. Every register
// holds a value of its own, so a read of the wrong register shows.
struct RegisterReadCase {
  const char* label;
  const char* vertex;
  const char* pixel;
  Rgba expected;
};

// c0 red, c1 a quarter of green, c2 blue, c3.x 1 (for a0), c4 half red,
// c5 half green (w 0), c6 nothing, c7 grey; i2 repeats three times, i1
// loops twice; b0 and b3 are true, b1 false.
const float kRegisterReadFloats[32] = {1, 0, 0, 1, 0, 0.25f, 0,    0,    0,    0,   1,
                                       1, 1, 0, 0, 0, 0.5f,  0,    0,    1,    0,   0.5f,
                                       0, 0, 0, 0, 0, 0,     0.9f, 0.9f, 0.9f, 0.9f};
const int kRegisterReadInts[12] = {0, 0, 0, 0, 2, 0, 1, 0, 3, 0, 1, 0};
const int kRegisterReadBools[4] = {1, 0, 0, 1};

const char kColourPixel20[] = "ps_2_0\ndcl v0\nmov oC0, v0\n";
const char kColourPixel30[] = "ps_3_0\ndcl_color v0\nmov oC0, v0\n";

// clang-format off
const RegisterReadCase kRegisterReadCases[] = {
    {"ps20_c2", kAsmPassVertex, "ps_2_0\nmov oC0, c2\n", {0, 0, 255, 255}},
    {"ps20_c0_c5", kAsmPassVertex, "ps_2_0\nadd oC0, c0, c5\n", {255, 128, 0, 255}},
    {"ps20_def_c7", kAsmPassVertex, "ps_2_0\ndef c7, 0, 0, 0.5, 0\nadd oC0, c4, c7\n", {128, 0, 128, 255}},
    {"ps11_c2", kAsm11PassVertex, "ps_1_1\nmov r0, c2\n", {0, 0, 255, 255}},
    {"ps13_c0_c5", kAsm11PassVertex, "ps_1_3\nadd r0, c0, c5\n", {255, 128, 0, 255}},
    {"ps30_c2", kAsmPassVertex, "ps_3_0\nmov oC0, c2\n", {0, 0, 255, 255}},
    {"ps30_int_bool", kAsmPassVertex,
     "ps_3_0\nmov r0, c6\nrep i2\nadd r0, r0, c1\nendrep\nif b3\nmov r0.z, c2.z\nendif\nif b1\nmov r0.x, c0.x\nendif\n"
     "mov r0.w, c2.w\nmov oC0, r0\n",
     {0, 191, 255, 255}},
    {"vs11_c2", "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c2\n", kColourPixel20, {0, 0, 255, 255}},
    {"vs20_c0_c5", "vs_2_0\ndcl_position v0\nmov oPos, v0\nadd oD0, c0, c5\n", kColourPixel20, {255, 128, 0, 255}},
    {"vs20_def_c7", "vs_2_0\ndef c7, 0, 0, 0.5, 0\ndcl_position v0\nmov oPos, v0\nadd oD0, c4, c7\n", kColourPixel20,
     {128, 0, 128, 255}},
    {"vs30_c2", "vs_3_0\ndcl_position v0\ndcl_position o0\ndcl_color o1\nmov o0, v0\nmov o1, c2\n", kColourPixel30,
     {0, 0, 255, 255}},
    // c[a0.x + 4] with a0.x = 1 reads c5.
    {"vs20_relative", "vs_2_0\ndcl_position v0\nmova a0.x, c3.x\nmov oPos, v0\nadd oD0, c2, c[a0.x + 4]\n",
     kColourPixel20, {0, 128, 255, 255}},
    {"vs11_relative", "vs_1_1\ndcl_position v0\nmov a0.x, c3.x\nmov oPos, v0\nadd oD0, c2, c[a0.x + 4]\n",
     kColourPixel20, {0, 128, 255, 255}},
    {"vs20_loop_bool", "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov r0, c6\nloop aL, i1\nadd r0, r0, c1\nendloop\n"
     "if b3\nmov r0.z, c2.z\nendif\nif b1\nmov r0.x, c0.x\nendif\nmov r0.w, c2.w\nmov oD0, r0\n", kColourPixel20, {0, 128, 255, 255}},
};
// clang-format on

class RegisterReads : public TranslatedPipelineTest,
                      public ::testing::WithParamInterface<RegisterReadCase> {};

TEST_P(RegisterReads, ReadEachRegisterAtItsNumber) {
  const RegisterReadCase& c = GetParam();
  std::string errors;
  SeparableProgram vertexProgram(TranslateForDraw({c.vertex, nullptr}, errors));
  SeparableProgram pixelProgram(TranslateForDraw({c.pixel, nullptr}, errors));
  ASSERT_EQ(errors + vertexProgram.errors() + pixelProgram.errors(), "");
  bindOverQuad(vertexProgram, pixelProgram);
  for (int kind : {0, 1}) {
    device->SetShaderConstantF(kind, 0, kRegisterReadFloats, 8);
    device->SetShaderConstantI(kind, 0, kRegisterReadInts, 3);
    device->SetShaderConstantB(kind, 0, kRegisterReadBools, 4);
    device->CommitShaderConstants(kind);
  }
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(32, 32), c.expected)) << pixel(32, 32)[0] << " " << pixel(32, 32)[1] << " "
                                               << pixel(32, 32)[2] << " " << pixel(32, 32)[3];
  device->UnbindGPUProgram(1);
  device->UnbindGPUProgram(0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Programs, RegisterReads, ::testing::ValuesIn(kRegisterReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// VPOS reads Direct3D 9's pixel position: the pixel's top-left corner,
// counted from the top-left of the window (the read-back counts rows from
// the bottom of the 64-pixel window).
TEST_F(GLDeviceTest, PixelPositionHasTheDirect3DOrigin) {
  const char* pixelText =
      "float4 main(float2 position : VPOS) : COLOR0 {\n"
      "  return float4(position.x / 255, position.y / 255, 0, 1);\n"
      "}\n";
  std::string errors;
  SeparableProgram vertexProgram(TranslateForDraw({kAsmPassVertex, nullptr}, errors));
  SeparableProgram pixelProgram(TranslateForDraw({pixelText, "ps_3_0"}, errors));
  ASSERT_EQ(errors + vertexProgram.errors() + pixelProgram.errors(), "");
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
  device->BindGPUProgram(&vertexProgram);
  device->BindGPUProgram(&pixelProgram);
  device->CommitShaderConstants(1);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  const struct {
    int x, rowFromBottom;
    Rgba expected;
  } probes[] = {{10, 60, {10, 3, 0, 255}}, {40, 5, {40, 58, 0, 255}}};
  for (const auto& probe : probes)
    EXPECT_TRUE(near(pixel(probe.x, probe.rowFromBottom), probe.expected, 1))
        << probe.x << ": " << pixel(probe.x, probe.rowFromBottom)[0] << " "
        << pixel(probe.x, probe.rowFromBottom)[1];
  device->UnbindGPUProgram(1);
  device->UnbindGPUProgram(0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A matrix sent with SetShaderConstantMatrices lands as on Direct3D 9: its
// rows in consecutive registers, which a column-major HLSL matrix reads as
// its columns and a row-major one (by qualifier or pragma) as its rows. The
// matrix moves the left half's quad one unit right.
TEST_F(GLDeviceTest, MatricesTransformAsOnDirect3D9) {
  struct MatrixCase {
    const char* label;
    const char* declaration;
    int translationIndex;  // where x's translation sits in the 16 floats sent
  };
  const MatrixCase cases[] = {
      {"column-major", "float4x4 Move : register(c0);\n", 3},
      {"row_major", "row_major float4x4 Move : register(c0);\n", 12},
      {"pack_matrix", "#pragma pack_matrix(row_major)\nfloat4x4 Move : register(c0);\n", 12},
  };
  std::vector<std::unique_ptr<SeparableProgram>> programs;
  for (const MatrixCase& c : cases) {
    const std::string vertexText = std::string(c.declaration) +
                                   "float4 main(float4 p : POSITION) : POSITION {\n"
                                   "  return mul(p, Move);\n"
                                   "}\n";
    std::string errors;
    SeparableProgram& vertexProgram = *programs.emplace_back(std::make_unique<SeparableProgram>(
        TranslateForDraw({vertexText.c_str(), "vs_2_0"}, errors)));
    SeparableProgram& pixelProgram = *programs.emplace_back(std::make_unique<SeparableProgram>(
        TranslateForDraw({"ps_2_0\nmov oC0, c0\n", nullptr}, errors)));
    ASSERT_EQ(errors + vertexProgram.errors() + pixelProgram.errors(), "") << c.label;
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, false, false);
    device->SetStreamSource(quad(-1, -1, 0, 1, 0, 0xFF00FF00u), 0);
    device->BindGPUProgram(&vertexProgram);
    device->BindGPUProgram(&pixelProgram);
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrix[c.translationIndex] = 1;
    device->SetShaderConstantMatrices(0, 0, matrix, 1);
    const float blue[4] = {0, 0, 1, 1};
    device->SetShaderConstantF(1, 0, blue, 1);
    device->CommitShaderConstants(0);
    device->CommitShaderConstants(1);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    EXPECT_TRUE(near(pixel(48, 32), {0, 0, 255, 255})) << c.label;
    EXPECT_TRUE(near(pixel(16, 32), {0, 0, 0, 255})) << c.label;
    device->UnbindGPUProgram(1);
    device->UnbindGPUProgram(0);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// Mesa names GL_ARB_separate_shader_objects: the capability table holds it
// with its entry points, and the device's pipeline calls are those.
TEST_F(GLDeviceTest, PipelineCallsComeFromTheCapabilityTable) {
  const GLCapabilities* capabilities = GetGLCapabilities();
  ASSERT_TRUE(capabilities->has("GL_ARB_separate_shader_objects"));
  const GLProgramCalls calls = GLProgramCalls::Load();
  ASSERT_TRUE(calls.pipelines());
  EXPECT_EQ(reinterpret_cast<void*>(calls.useProgramStages),
            capabilities->entryPoint("glUseProgramStages"));
  EXPECT_EQ(reinterpret_cast<void*>(calls.programUniform4fv),
            capabilities->entryPoint("glProgramUniform4fv"));
  EXPECT_NE(capabilities->entryPoint("glCreateShaderProgramv"), nullptr);
}

}  // namespace
}  // namespace orvix::test
