// The starting state the display gives a freshly opened OpenGL device.
#include <cmath>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {
namespace {

// The device numbers its texture kinds 1D, 2D, 3D, cube from 0.
constexpr TextureKind kTexture2D = static_cast<TextureKind>(1);
constexpr float kFieldOfView = 1.0472f;  // 60 degrees, vertical
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;

void setTransforms(IRenderDevice& device, int width, int height) {
  orvix::math::Matrix44f projection;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const float top = kNear * std::tan(kFieldOfView / 2.0f);
  projection.makePerspectiveOffCenter(-top * aspect, top * aspect, -top, top, kNear, kFar);
  device.SetTransform(TRANSFORM_PROJECTION, projection.data());
  const float* identity = orvix::math::Matrix44f::Identity.data();
  device.SetTransform(TRANSFORM_CAMERA, identity);
  device.SetTransform(TRANSFORM_WORLD, identity);
  device.SetTransform(TRANSFORM_TEXTURE, identity);
}

void setRasterStates(IRenderDevice& device) {
  device.SetCullMode(CULLMODE_BACK, true);
  device.SetFrontFace(FRONTFACE_CCW);
  device.SetShadeMode(SHADEMODE_SMOOTH, true);
  device.SetFillMode(FILLMODE_SOLID, true);
  device.EnableClipping(true, true);
  device.SetColorMask(true, true, true, true, true);
  device.EnableAlphaTest(false, true);
  device.SetAlphaFunc(COMPAREFUNC_ALWAYS, 1.0f, true);
  device.EnableAlphaBlend(false, true);
  device.SetBlendOp(BLENDOP_ADD, true);
  device.SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, true);
  if (GetGLCapabilities()->has("GL_EXT_blend_color")) device.SetBlendFactor(0, 0, 0, 0, true);
  device.EnableZTest(true, true);
  device.EnableZWrite(true, true);
  device.SetZFunc(COMPAREFUNC_LESSEQUAL, true);
  device.SetPolygonOffset(0.0f);
  device.EnablePolygonOffset(false);
}

void setStencilStates(IRenderDevice& device) {
  device.EnableStencilTest(false, true);
  device.EnableTwoSidedStencil(false, true);
  device.SetStencilOp(STENCILOP_KEEP, STENCILOP_KEEP, STENCILOP_KEEP, true);
  device.SetStencilFunc(COMPAREFUNC_NEVER, 0, 0xFFFFFFFFu, true);
  device.SetStencilMask(0xFFFFFFFFu, true);
}

void setLightingStates(IRenderDevice& device) {
  device.EnableLighting(false, true);
  device.SetAmbientLight(0x333333FFu, true);
  device.EnableLocalViewer(false, true);
  device.EnableSeparateSpecular(true, true);
  device.SetColorMaterial(COLORMATERIAL_DIFFUSE, true);
  device.EnableFog(false, true);
}

// Every unit: no 2D texture, no coordinate generation, and both combiners
// passing the previous stage on unchanged.
void setTextureUnits(IRenderDevice& device) {
  const int units = static_cast<int>(GetRenderConfig()->textureUnits);
  for (int unit = 0; unit < units; ++unit) {
    device.ActivateTextureLayer(unit);
    device.EnableTexture(kTexture2D, false);
    for (TexCoord coord : {TEXCOORD_S, TEXCOORD_T, TEXCOORD_R, TEXCOORD_Q}) {
      device.EnableTextureGen(coord, false, true);
      device.SetTextureGenMode(coord, TEXGEN_OFF, true);
    }
    device.SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS, TEXTUREARG_NONE,
                                  TEXTUREARG_NONE, 1.0f, true);
    device.SetTextureBlendAlphaOp(TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS, TEXTUREARG_NONE,
                                  TEXTUREARG_NONE, 1.0f, true);
  }
  device.ActivateTextureLayer(0);
}

}  // namespace

void SetDefaultRenderStates(IRenderDevice& device, int width, int height) {
  device.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device.SetViewport(0, 0, width, height);
  setTransforms(device, width, height);
  setRasterStates(device);
  setStencilStates(device);
  setLightingStates(device);
  setTextureUnits(device);
}

}  // namespace orvix::glrender
