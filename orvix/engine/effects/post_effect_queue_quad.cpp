// The post-effect queue's full-screen quad: placed over a target's
// rectangle, given texture coordinates per stage, drawn with a pass, and
// the device given back after the effects.
#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/glrender/render_config.h"

namespace orvix::engine {

namespace gl = orvix::glrender;

void PostEffectQueue::initQuad() {
  quad_ = RenderDatas();
  const float positions[4][3] = {{-1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}};
  const float coordinates[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    quad_.addPosition(positions[i][0], positions[i][1], positions[i][2]);
    quad_.addTexCoord(0, coordinates[i][0], coordinates[i][1]);
  }
  quad_._streamFlags = RenderDatas::kPositionFlag | RenderDatas::stageBits(0, 2);
  quad_._indexed = false;
  quad_._primitiveType = gl::PRIMITIVE_TRIANGLE_FAN;
  quad_._primitiveCount = 2;
}

// The half-pixel shift moves texel centres onto pixel centres where pixels
// are addressed by their top-left corner (Direct3D 9); where pixel centres
// lie at .5 already it would resample every pass between texels.
void PostEffectQueue::setRenderTarget(gl::ITexture* target, const Rect* rect, float z) {
  gl::IRenderDevice* device = device_.get();
  float width = static_cast<float>(viewport_[2]);
  float height = static_cast<float>(viewport_[3]);
  gl::ITexture* bound = outputTarget_.get();
  if (target != nullptr) {
    width = static_cast<float>(target->GetWidth());
    height = static_cast<float>(target->GetHeight());
    bound = target;
  }
  float area[4] = {0.0f, 0.0f, width, height};
  if (rect != nullptr)
    for (int i = 0; i < 4; ++i) area[i] = static_cast<float>((*rect)[i]);
  const float shift = gl::GetRenderConfig()->topLeftPixelOrigin != 0 ? 0.5f : 0.0f;
  const float x0 = (area[0] - shift) * 2.0f / width - 1.0f;
  const float y0 = 1.0f - (area[1] - shift) * 2.0f / height;
  const float x1 = x0 + 2.0f * area[2] / width;
  const float y1 = y0 - 2.0f * area[3] / height;
  if (quad_._positions.size() == 4) {
    quad_._positions[0] = {x0, y0, z};
    quad_._positions[1] = {x0, y1, z};
    quad_._positions[2] = {x1, y1, z};
    quad_._positions[3] = {x1, y0, z};
    quad_._positionDirty = true;
  }
  if (device == nullptr) return;
  device->SetRenderTarget(bound);
  if (bound != nullptr)
    device->SetViewport(0, 0, static_cast<int>(bound->GetWidth()),
                        static_cast<int>(bound->GetHeight()));
  else
    device->SetViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

void PostEffectQueue::setTexture(int stage, gl::ITexture* texture, const Rect* rect) {
  if (stage < 0 || stage >= RenderDatas::kStages) return;
  quad_._streamFlags &= ~RenderDatas::stageMask(stage);
  if (texture == nullptr) return;
  quad_._streamFlags |= RenderDatas::stageBits(stage, 2);
  quad_._texCoordSize[stage] = 2;
  const float width = static_cast<float>(texture->GetWidth());
  const float height = static_cast<float>(texture->GetHeight());
  float area[4] = {0.0f, 0.0f, width, height};
  if (rect != nullptr)
    for (int i = 0; i < 4; ++i) area[i] = static_cast<float>((*rect)[i]);
  const float u = width > 0.0f ? area[0] / width : 0.0f;
  const float v = height > 0.0f ? area[1] / height : 0.0f;
  const float du = width > 0.0f ? area[2] / width : 0.0f;
  const float dv = height > 0.0f ? area[3] / height : 0.0f;
  std::vector<orvix::math::Vector2f>& set = quad_._texCoords2[stage];
  set = {{u, v}, {u, v + dv}, {u + du, v + dv}, {u + du, v}};
  quad_._texCoordDirty[stage] = true;
  if (gl::IRenderDevice* device = device_.get()) {
    device->ActivateTextureLayer(stage);
    device->BindTexture(texture);
  }
}

void PostEffectQueue::drawQuad(Pass2* pass) {
  gl::IRenderDevice* device = device_.get();
  if (device == nullptr) return;
  quad_.update(device);
  if (!quad_.beginRender(device)) return;
  quad_.bindStreams(device, pass);
  quad_.renderRaw(device, pass);
  quad_.endRender(device);
}

void PostEffectQueue::restore() {
  gl::IRenderDevice* device = device_.get();
  if (device == nullptr) return;
  device->SetRenderTarget(outputTarget_.get());
  device->SetViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  device->SetTransform(gl::TRANSFORM_CAMERA, savedView_.data());
  device->SetTransform(gl::TRANSFORM_PROJECTION, savedProjection_.data());
  // The passes' programs take the quad's corners as clip positions and
  // filter the frame: nothing drawn after the effects goes through them.
  device->UnbindGPUProgram(0);
  device->UnbindGPUProgram(1);
}

}  // namespace orvix::engine
