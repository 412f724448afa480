// Filling the device's call table.
#include "gl_device/gl_device_calls.h"

#include <GL/glx.h>

#include <cstdio>
#include <type_traits>

#include "orvix/glrender/gl_capabilities.h"

namespace orvix::glrender {

// Fills two tables of OpenGL function pointers that the device calls through. The device table
// takes OpenGL 1.1 functions from the linked library, later core functions from GLX, and extension
// functions from the capability table through FetchEntryPoint. The program table is filled only
// when the driver has GL_ARB_shader_objects, and then gains the pipeline calls as one complete
// group or not at all. A slot without a function stays null, and callers test it, or a neighbour
// loaded with it, before the call. The OpenGL context must be current while the tables load, since
// the version string is read from it.
void* GLEntryPoint(const char* name) { return GetGLCapabilities()->entryPoint(name); }

GLDeviceCalls GLDeviceCalls::Load() {
  GLDeviceCalls calls;
  calls.enable = &glEnable;
  calls.disable = &glDisable;
  calls.enableClientState = &glEnableClientState;
  calls.disableClientState = &glDisableClientState;
  calls.texGeni = &glTexGeni;
  calls.depthRange = &glDepthRange;
  calls.pixelTransferf = &glPixelTransferf;
  calls.blendFunc = &glBlendFunc;
  calls.drawArrays = &glDrawArrays;
  calls.drawElements = &glDrawElements;
  calls.drawElementsBaseVertex = reinterpret_cast<decltype(calls.drawElementsBaseVertex)>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glDrawElementsBaseVertex")));
  auto core = [](auto& slot, const char* name) {
    // The slot arrives as a reference, so decltype gives a reference type; stripping it leaves the
    // function pointer type that the cast needs.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  };
  core(calls.vertexAttribPointer, "glVertexAttribPointer");
  core(calls.enableVertexAttribArray, "glEnableVertexAttribArray");
  core(calls.disableVertexAttribArray, "glDisableVertexAttribArray");
  // genericAttributes() tests only the disable call, so clearing it when either of the other two
  // is missing lets that one test stand for all three.
  if (calls.vertexAttribPointer == nullptr || calls.enableVertexAttribArray == nullptr)
    calls.disableVertexAttribArray = nullptr;
  FetchEntryPoint(calls.blendEquation, "glBlendEquationEXT");
  FetchEntryPoint(calls.blendColor, "glBlendColorEXT");
  FetchEntryPoint(calls.activeStencilFace, "glActiveStencilFaceEXT");
  FetchEntryPoint(calls.activeTexture, "glActiveTextureARB");
  FetchEntryPoint(calls.clientActiveTexture, "glClientActiveTextureARB");
  FetchEntryPoint(calls.secondaryColorPointer, "glSecondaryColorPointerEXT");
  FetchEntryPoint(calls.fogCoordPointer, "glFogCoordPointerEXT");
  FetchEntryPoint(calls.vertexWeightPointer, "glVertexWeightPointerEXT");
  FetchEntryPoint(calls.lockArrays, "glLockArraysEXT");
  FetchEntryPoint(calls.unlockArrays, "glUnlockArraysEXT");
  FetchEntryPoint(calls.multiTexCoord1f, "glMultiTexCoord1fARB");
  FetchEntryPoint(calls.multiTexCoord2f, "glMultiTexCoord2fARB");
  FetchEntryPoint(calls.multiTexCoord3f, "glMultiTexCoord3fARB");
  FetchEntryPoint(calls.secondaryColor3f, "glSecondaryColor3fEXT");
  FetchEntryPoint(calls.fogCoordf, "glFogCoordfEXT");
  FetchEntryPoint(calls.vertexWeightf, "glVertexWeightfEXT");
  return calls;
}

namespace {

// Program pipelines: from the capability table when the driver names
// GL_ARB_separate_shader_objects, else asked of GLX on a context of OpenGL
// 4.1 or later, where they are core. The uniform look-up is OpenGL 2.0's.
void LoadPipelineCalls(GLProgramCalls& calls) {
  const GLCapabilities* capabilities = GetGLCapabilities();
  const bool extension = capabilities->has("GL_ARB_separate_shader_objects");
  if (!extension) {
    // GLX can return an address for a function the context does not support, so the version
    // decides first. "4.6.0" gives 46 and goes on, "4.0" gives 40 and stops, and a string that
    // does not start with two numbers stops as well.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2 ||
        major * 10 + minor < 41)
      return;
  }
  auto fetch = [&](auto& slot, const char* name) {
    // The fallback to GLX also serves names that the extension itself does not define, such as
    // glGetUniformLocation.
    void* found = extension ? capabilities->entryPoint(name) : nullptr;
    if (found == nullptr)
      found = reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(found);
    return slot != nullptr;
  };
  // Fetched into a scratch table, so that a failure halfway leaves the caller's pipeline slots
  // null and pipelines() false.
  GLProgramCalls loaded;
  const bool all = fetch(loaded.genProgramPipelines, "glGenProgramPipelines") &&
                   fetch(loaded.deleteProgramPipelines, "glDeleteProgramPipelines") &&
                   fetch(loaded.bindProgramPipeline, "glBindProgramPipeline") &&
                   fetch(loaded.useProgramStages, "glUseProgramStages") &&
                   fetch(loaded.programUniformLocation, "glGetUniformLocation") &&
                   fetch(loaded.programUniform4fv, "glProgramUniform4fv") &&
                   fetch(loaded.programUniform4iv, "glProgramUniform4iv") &&
                   fetch(loaded.programUniform1iv, "glProgramUniform1iv");
  if (!all) return;
  // Copied slot by slot, because assigning the whole scratch table would wipe the three program
  // calls that Load has already set.
  calls.genProgramPipelines = loaded.genProgramPipelines;
  calls.deleteProgramPipelines = loaded.deleteProgramPipelines;
  calls.bindProgramPipeline = loaded.bindProgramPipeline;
  calls.useProgramStages = loaded.useProgramStages;
  calls.programUniformLocation = loaded.programUniformLocation;
  calls.programUniform4fv = loaded.programUniform4fv;
  calls.programUniform4iv = loaded.programUniform4iv;
  calls.programUniform1iv = loaded.programUniform1iv;
}

}  // namespace

GLProgramCalls GLProgramCalls::Load() {
  GLProgramCalls calls;
  if (!GetGLCapabilities()->has("GL_ARB_shader_objects")) return calls;
  FetchEntryPoint(calls.useProgram, "glUseProgramObjectARB");
  FetchEntryPoint(calls.uniformLocation, "glGetUniformLocationARB");
  FetchEntryPoint(calls.uniform4fv, "glUniform4fvARB");
  LoadPipelineCalls(calls);
  return calls;
}

}  // namespace orvix::glrender
