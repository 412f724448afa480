#pragma once
// The OpenGL form of a GPU program: after its script, the text goes through
// the shader library's compile step (HLSL compiled, assembly assembled, with
// the registered macros and includes), the translated GLSL is linked as a
// separable program of the program's stage, and the constants take their
// registers from the compile's constant table (assembly keeps the script's
// registers). The device binds it into its program pipeline.
#include <cstdint>
#include <mutex>
#include <string>

#include "orvix/glrender/gl_program_object.h"
#include "orvix/glrender/gpu_program.h"
#include "platform/shader/shader_program.h"

namespace orvix::glrender {

class OGL_GPUProgram2 : public GPUProgram2, public IGLProgramObject {
 public:
  OGL_GPUProgram2() = default;
  ~OGL_GPUProgram2() override;

  // The script step, then Compile.
  bool loadToDevice() override;
  // Compiles, translates and links the fields as they are; false with the
  // library's or the driver's message in an Error line. Without a current
  // context on this thread (the main thread while the render thread draws)
  // the translated text waits and is linked by the first GetProgramObject
  // on a thread that has one.
  bool Compile();
  // The compile step alone, without the driver: the translated program,
  // with the constants resolved through the compile's table and checked
  // against the profile's register files. False with an Error line.
  bool Translate(platform::shader::Result& translated);

  // Links a waiting text first when this thread has a current context.
  uint32_t GetProgramObject() const override;
  // Whether a translated text waits for a thread with a context.
  bool LinkPending() const;
  int GetProgramKind() const override { return type == 0 ? 0 : 1; }
  int GetConstantCount() const override { return constantCount_; }
  bool IsSeparable() const override { return true; }

 private:
  void DeleteProgram();
  // Links the text as a separable program of the program's stage; false
  // with the driver's message in an Error line.
  bool Link(const std::string& glsl) const;

  // Linked where a context is: the device asks for the program object on
  // the render thread, which may not be the thread that compiled it.
  mutable std::mutex linkLock_;
  mutable uint32_t program_ = 0;
  mutable std::string pendingGlsl_;
  mutable bool linkPending_ = false;
  int32_t constantCount_ = 0;
};

}  // namespace orvix::glrender
