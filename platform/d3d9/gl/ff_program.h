#pragma once
// The fixed-function pipeline as generated GLSL: a key of the states that
// shape the program, the vertex and pixel halves written for it to the
// program interface, and the compiled pair with its uniforms.
#include <GL/gl.h>

#include <cstdint>
#include <string>

namespace platform::d3d9::gl {

struct FixedFunctionKey {
  // Vertex half.
  bool pretransformed = false;
  bool color0 = false;  // the vertices carry COLOR0
  bool color1 = false;
  bool normal = false;
  bool lighting = false;
  bool specular = false;  // SPECULARENABLE
  bool localViewer = false;
  bool normalize = false;
  bool flat = false;
  uint8_t diffuseSource = 1;  // D3DMATERIALCOLORSOURCE of each material colour
  uint8_t specularSource = 2;
  uint8_t ambientSource = 0;
  uint8_t emissiveSource = 0;
  uint8_t texcoordSets = 0;       // the TEXCOORDn the vertices carry, bit n
  uint8_t lightTypes[8] = {};     // D3DLIGHTTYPE of each enabled light, 0 when off
  uint8_t texcoordSizes[8] = {};  // the components of each set, 1 to 4
  uint8_t clipPlanes = 0;         // CLIPPLANEENABLE
  // Fog: where the factor comes from (0 none, 1 per pixel from the table
  // mode, 2 per vertex from the vertex mode, 3 the vertices' fog value or
  // specular alpha), its formula (D3DFOGMODE) and whether the vertex
  // distance is the range rather than the depth.
  uint8_t fogSource = 0;
  uint8_t fogFormula = 0;
  bool rangeFog = false;
  bool fogAttribute = false;  // the vertices carry FOG
  // Pixel half: the stage cascade up to the first disabled stage.
  struct Stage {
    uint8_t colorOp = 0;
    uint8_t colorArg[3] = {};  // arguments 0, 1, 2
    uint8_t alphaOp = 0;
    uint8_t alphaArg[3] = {};
    uint8_t resultArg = 1;
    uint8_t texcoord = 0;        // the set the stage samples with
    uint8_t texture = 0;         // 0 none, 1 two-dimensional, 2 cube
    uint8_t texgen = 0;          // D3DTSS_TCI_* >> 16
    uint8_t transformCount = 0;  // D3DTTFF_COUNTn, 0 without a transform
    bool projected = false;
    auto operator<=>(const Stage&) const = default;
  };
  Stage stages[8] = {};
  uint8_t alphaFunc = 8;  // D3DCMPFUNC; ALWAYS when the test is off

  auto operator<=>(const FixedFunctionKey&) const = default;
};

// The uniforms of a generated program pair, -1 where the half has none.
struct FixedFunctionProgram {
  GLuint vertex = 0;
  GLuint pixel = 0;
  GLint worldViewProjection = -1;
  GLint worldView = -1;
  GLint normalMatrix = -1;
  GLint viewportOffset = -1;
  GLint viewportRect = -1;
  GLint materialDiffuse = -1;
  GLint materialAmbient = -1;
  GLint materialSpecular = -1;
  GLint materialEmissive = -1;
  GLint materialPower = -1;
  GLint globalAmbient = -1;
  GLint lightDiffuse = -1;
  GLint lightSpecular = -1;
  GLint lightAmbient = -1;
  GLint lightPosition = -1;
  GLint lightDirection = -1;
  GLint lightAttenuation = -1;
  GLint lightSpot = -1;
  GLint textureFactor = -1;
  GLint stageConstant = -1;
  GLint alphaRef = -1;
  GLint bumpMatrices = -1;
  GLint bumpLuminance = -1;
  GLint textureMatrices = -1;
  GLint world = -1;
  GLint clipPlanes = -1;
  GLint fogVertex = -1;  // start, end, density in both halves
  GLint fogPixel = -1;
  GLint fogColor = -1;
  GLint pointSize = -1;
};

std::string FixedFunctionVertexSource(const FixedFunctionKey& key);
std::string FixedFunctionPixelSource(const FixedFunctionKey& key);

// Compiles both halves as separable programs; false with the compiler's
// log in *error (the programs deleted).
bool CompileFixedFunction(const FixedFunctionKey& key, FixedFunctionProgram* program,
                          std::string* error);
void DeleteFixedFunction(FixedFunctionProgram* program);

// A separable program of one stage from GLSL; 0 with the log in *error.
GLuint CompileSeparable(GLenum stage, const std::string& source, std::string* error);

}  // namespace platform::d3d9::gl
