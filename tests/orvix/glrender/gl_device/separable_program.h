/*
 * The constructor does all the work: it hands the GLSL text to glCreateShaderProgramv, which
 * compiles and links in one call, and the accessors then report the program name, stage and
 * register count. A failed link does not throw but leaves text in errors(), so an empty string
 * there means the program linked. An OpenGL context must be current at construction and at
 * destruction, because both look up and call GL entry points.
 */
#pragma once
// One translated program as a separable program object of its stage, the
// way the device's program resources link theirs, for the screen tests.
#include <GL/glx.h>

#include <string>

#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/gpu_program.h"
#include "platform/shader/shader_program.h"

namespace orvix::test {

using namespace orvix::glrender;

class SeparableProgram : public GPUProgram2, public IGLProgramObject {
 public:
  // A vertex program is kind 0 and every other stage is kind 1, which the create call below turns
  // into a fragment shader.
  explicit SeparableProgram(const platform::shader::Program& program)
      : kind_(program.stage == platform::shader::Stage::Vertex ? 0 : 1),
        constants_(program.floatRegisters) {
    using CreateShaderProgram = GLuint (*)(GLenum, GLsizei, const char* const*);
    auto create = reinterpret_cast<CreateShaderProgram>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glCreateShaderProgramv")));
    using GetProgramiv = void (*)(GLuint, GLenum, GLint*);
    auto status = reinterpret_cast<GetProgramiv>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetProgramiv")));
    using GetProgramInfoLog = void (*)(GLuint, GLsizei, GLsizei*, char*);
    auto infoLog = reinterpret_cast<GetProgramInfoLog>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetProgramInfoLog")));
    const char* text = program.glsl.c_str();
    program_ = create(kind_ == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &text);
    GLint linked = 0;
    status(program_, GL_LINK_STATUS, &linked);
    if (linked == 0) {
      char log[4096] = {};
      infoLog(program_, sizeof log, nullptr, log);
      // The source follows the log so that the line numbers in the messages can be looked up.
      errors_ = std::string(log) + program.glsl;
    }
  }
  ~SeparableProgram() override {
    using DeleteProgram = void (*)(GLuint);
    reinterpret_cast<DeleteProgram>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glDeleteProgram")))(program_);
  }

  const std::string& errors() const { return errors_; }
  uint32_t GetProgramObject() const override { return program_; }
  int GetProgramKind() const override { return kind_; }
  int GetConstantCount() const override { return constants_; }
  bool IsSeparable() const override { return true; }
  // The program object is linked from construction on, so the loading steps have nothing to do and
  // report false.
  bool openSource() override { return false; }
  bool loadFromSource() override { return false; }
  bool loadToDevice() override { return false; }

 private:
  int kind_;
  int constants_;
  GLuint program_ = 0;
  std::string errors_;
};

}  // namespace orvix::test
