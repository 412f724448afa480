#pragma once
// What the OpenGL device needs of a GPU program resource to bind it: the
// linked GLSL program object and its kind. The OpenGL program resource
// implements it beside GPUProgram2. The device uploads the constant
// registers of a kind into the uniform array named below, element by
// element from the first dirty register.
#include <cstdint>

namespace orvix::glrender {

class IGLProgramObject {
 public:
  static constexpr const char* kVertexConstants = "VertexConstants";
  static constexpr const char* kPixelConstants = "PixelConstants";
  static constexpr const char* kVertexIntConstants = "VertexIntConstants";
  static constexpr const char* kPixelIntConstants = "PixelIntConstants";
  static constexpr const char* kVertexBoolConstants = "VertexBoolConstants";
  static constexpr const char* kPixelBoolConstants = "PixelBoolConstants";
  // A translated vertex program's int that negates its clip-space y when
  // not 0: the device sets it while a texture render target is bound.
  static constexpr const char* kRenderTargetFlip = "RenderTargetFlip";
  // A translated vertex program's vec4 array of user clip planes in its
  // clip space: a distance per plane, the planes 0 until the device sets
  // those it enables.
  static constexpr const char* kClipPlanes = "DeviceClipPlanes";

  virtual ~IGLProgramObject() = default;
  // The linked program object (a GLhandleARB); 0 when there is none.
  virtual uint32_t GetProgramObject() const = 0;
  // 0 vertex, anything else pixel.
  virtual int GetProgramKind() const = 0;
  // The number of float4 registers its constants use.
  virtual int GetConstantCount() const = 0;
  // Whether the object is a separable program of its kind's stage alone
  // (linked with GL_PROGRAM_SEPARABLE, as translated programs are). The
  // device binds those into one program pipeline, a vertex and a pixel
  // program each, and uploads their int and bool registers too, to
  // kVertexIntConstants/kPixelIntConstants (ivec4 arrays) and
  // kVertexBoolConstants/kPixelBoolConstants (bool arrays).
  virtual bool IsSeparable() const { return false; }
};

}  // namespace orvix::glrender
