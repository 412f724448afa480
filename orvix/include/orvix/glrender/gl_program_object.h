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

  virtual ~IGLProgramObject() = default;
  // The linked program object (a GLhandleARB); 0 when there is none.
  virtual uint32_t GetProgramObject() const = 0;
  // 0 vertex, anything else pixel.
  virtual int GetProgramKind() const = 0;
  // The number of float4 registers its constants use.
  virtual int GetConstantCount() const = 0;
};

}  // namespace orvix::glrender
