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
  ColourProgram() {
    const char* vertex = "void main() { gl_Position = gl_Vertex; }";
    const char* fragment =
        "uniform vec4 PixelConstants[4];\n"
        "void main() { gl_FragColor = PixelConstants[2]; }";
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

}  // namespace
}  // namespace orvix::test
