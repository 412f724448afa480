// The volumetric light: the sun's screen position and the dark map,
// streak, occlusion and blend passes.
#include "orvix/engine/effects/post_effect_volumn_light.h"

#include <cmath>

#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"

namespace orvix::engine {

namespace gl = orvix::glrender;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::math::Vector4f;

// Adds light shafts from the sun in four passes: a dark map drawn on the output, streaks and
// occlusion made from a copy of it, and a blend with the frame. SunLightVector places the sun on
// the screen, and apply does nothing when it returns no value. The result holds the screen
// position, the projected depth and a strength that falls with distance from the screen's centre.
// The scene texture filled by the queue just before apply is the only copy of the frame once the
// dark map is drawn, so the blend and every early exit draw from it.
std::optional<Vector4f> SunLightVector(RenderCollector& collector) {
  PassCamera* camera = collector.getCamera();
  if (collector._lightCount == 0 || collector._lights.empty() || camera == nullptr)
    return std::nullopt;
  const float* direction = collector._lights[0].direction;
  // The light has only a direction, so a point is placed against it from the eye, 10 units inside
  // the far plane to keep it from being clipped.
  const float distance = camera->farPlane - 10.0f;
  const float* eye = camera->getViewMatrix();  // camera to world
  const Vector3f sun(eye[3] - direction[0] * distance, eye[7] - direction[1] * distance,
                     eye[11] - direction[2] * distance);
  Vector3f view;
  Matrix44f::TransformPoint(view, collector._view, sun);
  if (view.z > 0.0f) return std::nullopt;  // behind the camera
  Vector3f projected;
  Matrix44f::TransformPoint(projected, camera->getProjectionMatrix(), view);
  // Maps -1..1 to 0..1 and turns y over, as screen y runs downwards: projected (0, 1) becomes
  // (0.5, 0).
  const float sx = 0.5f * projected.x + 0.5f;
  const float sy = 0.5f - 0.5f * projected.y;
  // Distance from the screen's centre. Up to 1 the strength stays 1, beyond that it is 1/r: a sun
  // at (2.5, 0.5) has r = 2 and strength 0.5.
  const float r = std::sqrt((sx - 0.5f) * (sx - 0.5f) + (sy - 0.5f) * (sy - 0.5f));
  return Vector4f(sx, sy, projected.z, r <= 1.0f ? 1.0f : 1.0f / r);
}

bool PostEffectVolumnLight::load(gl::IRenderDevice*) {
  return loadMaterial(material_, "createSkin2_PostEffectVolumnLight()");
}

// Puts the untouched frame back over the output with a plain copy, so a stop halfway does not
// leave the dark map on screen.
void PostEffectVolumnLight::drawFrameBack() {
  PostEffectQueue& queue = *owner_;
  const PostEffectQueue::Rect frame = queue.frameRect();
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  queue.applyCopyState();
  queue.drawQuad(nullptr);
}

void PostEffectVolumnLight::apply(gl::IRenderDevice* device) {
  if (owner_ == nullptr || device == nullptr) return;
  device_ = device;
  PostEffectQueue& queue = *owner_;
  RenderCollector* collector = queue.getCollector();
  if (collector == nullptr) return;
  const std::optional<Vector4f> light = SunLightVector(*collector);
  if (!light) return;
  const float lightVector[4] = {light->x, light->y, light->z, light->w};

  const PostEffectQueue::Rect& viewport = queue.getViewport();
  if (viewport[2] != cachedWidth_ || viewport[3] != cachedHeight_) {
    cachedWidth_ = viewport[2];
    cachedHeight_ = viewport[3];
    // The targets have a fixed size, so a new viewport does not replace ones that exist.
    if (!targets_[0])
      for (auto& target : targets_)
        target = PostEffectQueue::allocateTexture(device, kTargetSize, kTargetSize,
                                                  PostEffectQueue::kColorFormat);
  }
  gl::ITexture* a = targets_[0].get();
  gl::ITexture* b = targets_[1].get();
  gl::ITexture* c = targets_[2].get();
  // Checked before the first draw, while returning still leaves the frame as it was.
  if (b == nullptr || !material_) return;

  Technique2* darkMap = PostEffectTechnique(material_.get(), "darkmap");
  if (darkMap == nullptr) return;
  queue.setRenderTarget(nullptr, nullptr, kDarkMapDepth);
  // Takes stage 0 out of the quad, so the dark map is drawn without a texture coordinate set
  // there.
  queue.setTexture(0, nullptr, nullptr);
  device->SetClearColor(0xFFFFFFFFu);
  device->Clear(true, false, false);
  // From here on the output holds the dark map: every stop draws the
  // frame back first.
  Pass2* pass = PostEffectPass(darkMap);
  if (pass == nullptr) return drawFrameBack();
  DrawPostEffectPass(queue, pass);
  // Keeps the dark map in b, the input of both the streak and the occlusion pass.
  device->CopyColorBufferToTexture(nullptr, nullptr, b, nullptr, 1);

  Technique2* streaks = PostEffectTechnique(material_.get(), "sun_streaks");
  if (streaks == nullptr || a == nullptr) return drawFrameBack();
  queue.setRenderTarget(a, nullptr, 0.5f);
  queue.setTexture(0, b, nullptr);
  pass = PostEffectPass(streaks);
  if (pass == nullptr) return drawFrameBack();
  SetPostEffectConstant(device, pass, "vScreenLightPos", lightVector, 1);
  DrawPostEffectPass(queue, pass);

  Technique2* occlusion = PostEffectTechnique(material_.get(), "occlusion");
  if (occlusion == nullptr || c == nullptr) return drawFrameBack();
  queue.setRenderTarget(c, nullptr, 0.5f);
  queue.setTexture(0, b, nullptr);
  pass = PostEffectPass(occlusion);
  if (pass == nullptr) return drawFrameBack();
  SetPostEffectConstant(device, pass, "vScreenLightPos", lightVector, 1);
  DrawPostEffectPass(queue, pass);

  Technique2* blend = PostEffectTechnique(material_.get(), "blend");
  if (blend == nullptr) return drawFrameBack();
  const PostEffectQueue::Rect frame = queue.frameRect();
  queue.setRenderTarget(nullptr, nullptr, 0.5f);
  queue.setTexture(0, queue.getSceneTexture(), &frame);
  queue.setTexture(1, a, nullptr);
  // Bound directly and not through setTexture, so this adds no coordinate set for stage 2 to the
  // quad.
  device->ActivateTextureLayer(2);
  device->BindTexture(c);
  pass = PostEffectPass(blend);
  if (pass == nullptr) return drawFrameBack();
  DrawPostEffectPass(queue, pass);
}

}  // namespace orvix::engine
