#pragma once
// The process-wide record of device capabilities and limits. The device fills
// it while it is created; everyone else only reads it.
#include <cstdint>
#include <set>
#include <string>

namespace orvix::glrender {

struct RenderConfig {
  uint8_t hardwareAccelerated = 0;
  uint8_t autoMipmaps = 0;
  uint8_t anisotropicFiltering = 0;
  uint8_t cubeMaps = 0;
  uint8_t borderClamp = 0;
  uint8_t mirroredRepeat = 0;
  uint8_t textureCompression = 0;
  uint8_t textures3D = 0;
  uint8_t pbuffers = 0;
  uint8_t renderToTexture = 0;
  uint8_t secondaryColor = 0;
  uint8_t fogCoord = 0;
  uint8_t vertexWeighting = 0;
  uint8_t textureEnvCrossbar = 0;
  uint8_t textureEnvCombine4 = 0;
  uint8_t vertexBufferObjects = 0;
  uint8_t compiledVertexArrays = 0;
  uint32_t maxClipPlanes = 0;
  uint32_t maxTextureSize = 0;
  uint32_t max3DTextureSize = 0;
  uint32_t maxCubeMapSize = 0;
  uint32_t textureUnits = 1;
  float minLineWidth = 1.0f;
  float maxLineWidth = 1.0f;
  float maxAnisotropy = 1.0f;
  uint32_t stencilBits = 0;
  uint32_t maxMultisampleLevel = 0;
  // Pixels addressed from the top-left corner with centres on whole
  // coordinates (Direct3D 9): screen-space geometry is moved by just under
  // half a pixel, and read-backs need no flip.
  uint8_t topLeftPixelOrigin = 0;
  // SetDepthBias moves polygons in depth (Direct3D 9). On OpenGL it is a
  // pixel-transfer bias that moves nothing, and a polygon offset does it.
  uint8_t depthBiasMovesPolygons = 0;
  uint8_t shadingLanguage = 0;
  std::set<std::string> shaderProfiles;
  uint32_t maxVertexIntConstants = 0;
  uint32_t maxVertexBoolConstants = 0;
  uint32_t maxVertexConstants = 0;
  uint32_t maxPixelIntConstants = 0;
  uint32_t maxPixelBoolConstants = 0;
  uint32_t maxPixelConstants = 0;
};

// The one record of the process.
RenderConfig* GetRenderConfig();

}  // namespace orvix::glrender
