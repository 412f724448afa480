// Filling the device's call table.
#include "gl_device/gl_device_calls.h"

#include "orvix/glrender/gl_capabilities.h"

namespace orvix::glrender {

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

GLProgramCalls GLProgramCalls::Load() {
  GLProgramCalls calls;
  if (!GetGLCapabilities()->has("GL_ARB_shader_objects")) return calls;
  FetchEntryPoint(calls.useProgram, "glUseProgramObjectARB");
  FetchEntryPoint(calls.uniformLocation, "glGetUniformLocationARB");
  FetchEntryPoint(calls.uniform4fv, "glUniform4fvARB");
  return calls;
}

}  // namespace orvix::glrender
