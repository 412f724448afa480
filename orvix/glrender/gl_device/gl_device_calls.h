#pragma once
// The OpenGL calls through which the device switches state that it filters
// for redundancy, and the extension entry points it uses (null while the
// extension is absent). The core ones start as the library's own functions;
// tests put counting wrappers in their place.
#include <GL/gl.h>

namespace orvix::glrender {

struct GLDeviceCalls {
  // Core calls the device filters or switches per draw.
  void (*enable)(GLenum) = nullptr;
  void (*disable)(GLenum) = nullptr;
  void (*enableClientState)(GLenum) = nullptr;
  void (*disableClientState)(GLenum) = nullptr;
  void (*texGeni)(GLenum, GLenum, GLint) = nullptr;
  void (*depthRange)(GLclampd, GLclampd) = nullptr;
  void (*pixelTransferf)(GLenum, GLfloat) = nullptr;
  void (*blendFunc)(GLenum, GLenum) = nullptr;
  void (*drawArrays)(GLenum, GLint, GLsizei) = nullptr;
  void (*drawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
  // OpenGL 3.2's indexed draw from a base vertex (null before 3.2).
  void (*drawElementsBaseVertex)(GLenum, GLsizei, GLenum, const void*, GLint) = nullptr;

  // Extension entry points.
  void (*blendEquation)(GLenum) = nullptr;
  void (*blendColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
  void (*activeStencilFace)(GLenum) = nullptr;
  void (*activeTexture)(GLenum) = nullptr;
  void (*clientActiveTexture)(GLenum) = nullptr;
  void (*secondaryColorPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
  void (*fogCoordPointer)(GLenum, GLsizei, const void*) = nullptr;
  void (*vertexWeightPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
  void (*lockArrays)(GLint, GLsizei) = nullptr;
  void (*unlockArrays)() = nullptr;
  void (*multiTexCoord1f)(GLenum, GLfloat) = nullptr;
  void (*multiTexCoord2f)(GLenum, GLfloat, GLfloat) = nullptr;
  void (*multiTexCoord3f)(GLenum, GLfloat, GLfloat, GLfloat) = nullptr;
  void (*secondaryColor3f)(GLfloat, GLfloat, GLfloat) = nullptr;
  void (*fogCoordf)(GLfloat) = nullptr;
  void (*vertexWeightf)(GLfloat) = nullptr;
  // OpenGL 2.0's generic vertex attributes, which translated vertex
  // programs read by location (null before 2.0).
  void (*vertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) = nullptr;
  void (*enableVertexAttribArray)(GLuint) = nullptr;
  void (*disableVertexAttribArray)(GLuint) = nullptr;
  bool genericAttributes() const { return disableVertexAttribArray != nullptr; }

  // The core functions and the entry points of the capability table.
  static GLDeviceCalls Load();
};

// The GLSL program entry points of GL_ARB_shader_objects (null without).
struct GLProgramCalls {
  void (*useProgram)(GLuint) = nullptr;
  GLint (*uniformLocation)(GLuint, const char*) = nullptr;
  void (*uniform4fv)(GLint, GLsizei, const GLfloat*) = nullptr;
  // Program pipelines of separable programs (OpenGL 4.1; all null when any
  // is missing).
  void (*genProgramPipelines)(GLsizei, GLuint*) = nullptr;
  void (*deleteProgramPipelines)(GLsizei, const GLuint*) = nullptr;
  void (*bindProgramPipeline)(GLuint) = nullptr;
  void (*useProgramStages)(GLuint, GLbitfield, GLuint) = nullptr;
  GLint (*programUniformLocation)(GLuint, const GLchar*) = nullptr;
  void (*programUniform4fv)(GLuint, GLint, GLsizei, const GLfloat*) = nullptr;
  void (*programUniform4iv)(GLuint, GLint, GLsizei, const GLint*) = nullptr;
  void (*programUniform1iv)(GLuint, GLint, GLsizei, const GLint*) = nullptr;
  bool pipelines() const { return programUniform1iv != nullptr; }

  static GLProgramCalls Load();
};

// The capability table's entry point of that name into the slot (null while
// its extension is absent).
void* GLEntryPoint(const char* name);
template <typename Function>
void FetchEntryPoint(Function& slot, const char* name) {
  slot = reinterpret_cast<Function>(GLEntryPoint(name));
}

}  // namespace orvix::glrender
