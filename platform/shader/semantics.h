#pragma once
// Direct3D 9 semantics (usage and index) and the places the program
// interface gives them: vertex attribute locations, varying locations,
// built-ins. docs/shader-programs.md holds the same table.
#include <string>

namespace platform::shader {

// The Direct3D 9 declaration usages, in their own order.
enum class Usage {
  Position,
  BlendWeight,
  BlendIndices,
  Normal,
  PointSize,
  TexCoord,
  Tangent,
  Binormal,
  TessFactor,
  PositionT,
  Color,
  Fog,
  Depth,
  Sample,
  // Pixel-side system values.
  PixelPosition,
  Face,
};

struct Semantic {
  Usage usage = Usage::TexCoord;
  int index = 0;
};

// "TEXCOORD3", "SV_Position", "color1" ... Case does not matter; false for
// a name that is not a Direct3D 9 semantic.
bool ParseSemantic(const std::string& text, Semantic& semantic);

// The attribute location of a vertex input; -1 when there is none.
int AttributeLocation(const Semantic& semantic);
// The location of a varying between the vertex and pixel program; -1 when
// the semantic is not a varying.
int VaryingLocation(const Semantic& semantic);

}  // namespace platform::shader
