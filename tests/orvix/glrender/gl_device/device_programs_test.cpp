// GLSL programs on the OpenGL device: a hand-written program pair stands in
// for a program resource; its constants arrive through the constant slots.
#include "device_fixture.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_program_object.h"

namespace orvix::test {
namespace {

template <typename Function>
Function Entry(const char* name) {
  return GetGLCapabilities()->entry<Function>(name);
}

// A pixel program whose colour is its constant register 2.
class ColourProgram : public GPUProgram2, public IGLProgramObject {
 public:
  static constexpr const char* kPlain =
      "uniform vec4 PixelConstants[4];\n"
      "void main() { gl_FragColor = PixelConstants[2]; }";
  explicit ColourProgram(const char* fragment = kPlain) {
    const char* vertex = "void main() { gl_Position = gl_Vertex; }";
    auto create = Entry<GLuint (*)(GLenum)>("glCreateShaderObjectARB");
    auto source = Entry<void (*)(GLuint, GLsizei, const char**, const GLint*)>("glShaderSourceARB");
    auto compile = Entry<void (*)(GLuint)>("glCompileShaderARB");
    auto attach = Entry<void (*)(GLuint, GLuint)>("glAttachObjectARB");
    auto link = Entry<void (*)(GLuint)>("glLinkProgramARB");
    program_ = Entry<GLuint (*)()>("glCreateProgramObjectARB")();
    for (auto [type, text] :
         {std::pair{GL_VERTEX_SHADER_ARB, vertex}, std::pair{GL_FRAGMENT_SHADER_ARB, fragment}}) {
      const GLuint shader = create(type);
      source(shader, 1, &text, nullptr);
      compile(shader);
      attach(program_, shader);
    }
    link(program_);
  }
  ~ColourProgram() override { Entry<void (*)(GLuint)>("glDeleteObjectARB")(program_); }

  uint32_t GetProgramObject() const override { return program_; }
  int GetProgramKind() const override { return 1; }
  int GetConstantCount() const override { return 4; }
  bool openSource() override { return false; }
  bool loadFromSource() override { return false; }
  bool loadToDevice() override { return false; }

 private:
  GLuint program_ = 0;
};

using Programs = GLDeviceTest;

TEST_F(Programs, ConstantsReachTheBoundProgramsUniforms) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  ColourProgram program;
  ASSERT_NE(program.GetProgramObject(), 0u);
  device->SetGlobalColorub(255, 0, 0, 255);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF0000FFu), 0);
  device->BindGPUProgram(&program);
  const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  device->SetShaderConstantF(1, 2, green, 1);
  device->CommitShaderConstants(1);
  EXPECT_EQ(device->ConstantRange(1).count, 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(32, 32), {0, 255, 0, 255}));
  // Without the program the fixed pipeline draws the vertex colour again.
  device->UnbindGPUProgram(1);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  EXPECT_TRUE(near(pixel(32, 32), {255, 0, 0, 255}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The device keeps the uniform locations of the bound program's array
// elements between uploads: a program whose array lies elsewhere, bound
// after it, and the first program bound again, each get their own.
TEST_F(Programs, EachBoundProgramGetsItsOwnUniformLocations) {
  ColourProgram plain;
  ColourProgram shifted(
      "uniform vec4 Before[6];\n"
      "uniform vec4 PixelConstants[4];\n"
      "void main() {\n"
      "  gl_FragColor = Before[5].x > 1.0e30 ? Before[0] : PixelConstants[2];\n"
      "}");
  ASSERT_NE(plain.GetProgramObject(), 0u);
  ASSERT_NE(shifted.GetProgramObject(), 0u);
  auto location = Entry<GLint (*)(GLuint, const char*)>("glGetUniformLocationARB");
  for (const char* element : {"PixelConstants[0]", "PixelConstants[2]"})
    ASSERT_NE(location(plain.GetProgramObject(), element),
              location(shifted.GetProgramObject(), element))
        << element << ": the two programs must place their arrays apart";
  device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF000000u), 0);
  const struct {
    ColourProgram* program;
    float colour[4];
    int first;    // a register below the colour, sent first when not 2
    bool unbind;  // the kind is unbound after the draw
  } draws[] = {{&plain, {1, 0, 0, 1}, 2, false},  {&shifted, {0, 1, 0, 1}, 2, false},
               {&plain, {0, 0, 1, 1}, 2, true},   {&plain, {1, 1, 0, 1}, 0, false},
               {&shifted, {0, 1, 1, 1}, 1, true}, {&shifted, {1, 0, 1, 1}, 2, false}};
  int step = 0;
  for (const auto& d : draws) {
    SCOPED_TRACE(step++);
    device->BindGPUProgram(d.program);
    const float marker[4] = {0.5f, 0.5f, 0.5f, static_cast<float>(step)};
    if (d.first != 2) device->SetShaderConstantF(1, d.first, marker, 1);
    device->SetShaderConstantF(1, 2, d.colour, 1);
    device->CommitShaderConstants(1);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    const auto byte = [](float v) { return static_cast<int>(v * 255.0f); };
    EXPECT_TRUE(
        near(pixel(32, 32), {byte(d.colour[0]), byte(d.colour[1]), byte(d.colour[2]), 255}));
    if (d.unbind) device->UnbindGPUProgram(1);
  }
  device->UnbindGPUProgram(1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvix::test
