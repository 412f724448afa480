// The dynamic shadow maps: the cascades' light view, caster window,
// matrices and mapping, their collection in refresh and reuse frames, the
// draw into the maps, and the joins to the render configuration and the
// view's frame.
#include "orvix/engine/dynamic_shadow_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace gl = orvix::glrender;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

constexpr uint32_t kShadowPass = 4;
constexpr uint32_t kMapFlags = gl::TEXTURE_2D | gl::TEXTURE_RENDERTARGET;
// How far cascade 2 looks for casters beyond its range, and the depth
// margin around a flat caster box.
constexpr float kCasterReach = 800.0f;
// Doubles as the limit between the two cases of casterWindow: a half depth of 10 or less counts as
// flat.
constexpr float kFlatMargin = 10.0f;
constexpr float kLargestDepthRange = 400.0f;
constexpr float kNearest = 0.5f;
// How far cascade 2's culler stretches a caster away from the light.
constexpr float kCasterExtension = 100.0f;

// Guards the public accessors, whose index comes from callers; the loops in this class stay in
// range by themselves.
bool validIndex(int index) { return index >= 0 && index < DynamicShadowMaps::kCascadeCount; }

// The rectangle (left, right, bottom, top) and depth range of the caster
// window in light space.
struct CasterWindow {
  float rect[4];
  float nearPlane;
  float farPlane;
};

// Turns the box of the collected casters into the volume the cascades are fitted to. The light
// looks along -z, so a distance in front of it is a negated z.
CasterWindow casterWindow(const ShadowCasterBox& box, const float* ranges) {
  const Vector3f& c = box.centre;
  const Vector3f& e = box.halfExtent;
  // The full square of cascade 2, which stays in force for a flat box.
  CasterWindow window{{-ranges[2], ranges[2], -ranges[2], ranges[2]}, 0.0f, 0.0f};
  if (e.z > kFlatMargin) {
    // Widened to hold at least the square of cascade 0: with a range of 10 and a box from -4 to 30
    // in x, the window runs from -10 to 30.
    window.rect[0] = std::min(c.x - e.x, -ranges[0]);
    window.rect[1] = std::max(c.x + e.x, ranges[0]);
    window.rect[2] = std::min(c.y - e.y, -ranges[0]);
    window.rect[3] = std::max(c.y + e.y, ranges[0]);
    // A centre at z -100 with half depth 50 gives planes at 50 and 150. The depth is counted from
    // the near plane after its clamp, and a half depth of 300 would give 400 and not 600.
    window.nearPlane = std::max(-c.z - e.z, kNearest);
    window.farPlane = window.nearPlane + std::min(2.0f * e.z, kLargestDepthRange);
  } else {
    // The margin on both sides keeps the planes apart even for a box without depth: centre z -100
    // and half depth 4 give 86 and 114. The near plane is not held to kNearest here.
    window.nearPlane = -c.z - (e.z + kFlatMargin);
    window.farPlane = window.nearPlane + 2.0f * (e.z + kFlatMargin);
  }
  return window;
}

}  // namespace

DynamicShadowMaps& DynamicShadowMaps::instance() {
  // Allocated and not deleted, so no destructor runs at exit and the installed hooks can reach the
  // object at any time. The textures are given back through clear().
  static DynamicShadowMaps* maps = new DynamicShadowMaps;
  return *maps;
}

void DynamicShadowMaps::setEnabled(bool on) {
  // Only the change from on to off asks prepare for another clearing; switching off twice does not
  // repeat it.
  if (on != enabled_ && !on) collectorsCleared_ = false;
  enabled_ = on;
}

void DynamicShadowMaps::setMapSize(int size) {
  if (size < 1 || size > kLargestMapSize) {
    orvix::kernel::LogError("[DynamicShadowMaps::setMapSize] size %d refused.\r\n", size);
    return;
  }
  // Only stored here. init reads it for the textures and viewports, so it must be set before init
  // to count for them.
  mapSize_ = size;
}

void DynamicShadowMaps::setRange(int index, float value) {
  if (!validIndex(index)) return;
  // Written as a negated comparison so that a value that is no number is refused too; isfinite
  // then catches infinity. A refused value leaves the old range.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    orvix::kernel::LogError("[DynamicShadowMaps::setRange] range %d of %f refused.\r\n", index,
                            static_cast<double>(value));
    return;
  }
  ranges_[index] = value;
}

float DynamicShadowMaps::getRange(int index) const {
  return validIndex(index) ? ranges_[index] : 0.0f;
}

// Reads the quality and map size once. A map that cannot be created is logged and does not stop
// the setup; draw passes over its cascade.
bool DynamicShadowMaps::init(gl::IRenderDevice* device) {
  device_ = device;
  const int format = highQuality_ ? orvix::basic::PF_R32F : orvix::basic::PF_R16F;
  for (int i = 0; i < kCascadeCount; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%d", kMapName, i);
    maps_[i] = device->CreateTexture(name, nullptr, static_cast<uint32_t>(mapSize_),
                                     static_cast<uint32_t>(mapSize_), 0, format, kMapFlags);
    if (!maps_[i])
      orvix::kernel::LogError("[DynamicShadowMaps::init] %s of %dx%d not created.\r\n", name,
                              mapSize_, mapSize_);
    Camera& camera = cameras_[i];
    camera.setViewport(0, 0, mapSize_, mapSize_);
    camera.setPassFlags(kShadowPass);
    camera.setRenderFlags(kShadowPass);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 0.0f);
    camera.setClearColour(true);
    camera.setClearDepth(true);
  }
  // Cascade 2 culls the casters and hands them on to cascades 0 and 1.
  casterCull_.extension = kCasterExtension;
  // The culler writes each tested box to lastCasterBox_, and routeShadowCaster merges it into
  // bounds_.accumulated. Both are members, so the pointers hold as long as this object does.
  casterCull_.unionBox = &bounds_.accumulated;
  casterCull_.casterBox = &lastCasterBox_;
  casterCull_.firstCamera = &cameras_[0];
  casterCull_.secondCamera = &cameras_[1];
  cameras_[2].cullObject = &casterCull_;
  // Set on both collectors because prepare swaps them, and each needs the filter when its turn to
  // collect comes.
  cameras_[2].getRenderCollector()->_filter = &routeShadowCaster;
  cameras_[2].getDrawCollector()->_filter = &routeShadowCaster;
  return true;
}

void DynamicShadowMaps::collect(View& view, Camera& camera) {
  if (!enabled_) return;
  // The maps are made on the first enabled collect that finds a device. clear() resets device_, so
  // a later collect builds them again.
  if (!device_) {
    if (view.getDevice() == nullptr) return;
    init(view.getDevice());
  }
  // Counted before the light is looked at, so frames that return below still bring the next
  // refresh nearer.
  bounds_.timer += MaterialFrameInterval();
  centre_ = orvix::glrender::g_CurrentEyePosition;

  const RenderCollector* collected = camera.getRenderCollector();
  if (collected->_lightCount == 0 || collected->_lights.empty()) return;
  // Only the first collected light is considered, and it must be directional.
  const LightRecord& light = collected->_lights[0];
  if (light.type != gl::LIGHT_DIRECTIONAL) return;
  const Vector3f d(light.direction[0], light.direction[1], light.direction[2]);

  // The light looks at the eye from kLightDistance back along its direction.
  const Vector3f eye(centre_.x - d.x * kLightDistance, centre_.y - d.y * kLightDistance,
                     centre_.z - d.z * kLightDistance);
  // For a light that shines almost straight down, the y axis would be nearly parallel to the view
  // direction and give no usable sideways axis, so -x serves as up. For a unit direction, -0.95 is
  // about 18 degrees from the vertical.
  const Vector3f up = d.y < -0.95f ? Vector3f(-1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 1.0f, 0.0f);
  lightPlacement_.MakeLookAt(eye.x, eye.y, eye.z, centre_.x, centre_.y, centre_.z, up.x, up.y,
                             up.z);
  // The placement leads from light space to the world, and its inverse from the world to light
  // space. A placement without an inverse falls back to the identity.
  lightMatrix_ = lightPlacement_;
  if (!lightMatrix_.invertAffine()) lightMatrix_.identity();

  refreshFrame_ = bounds_.timer >= kCasterWindow;
  if (refreshFrame_) {
    // Emptied for the casters of this refresh. lastWindow stays as it was, since the window below
    // is still built from it.
    bounds_.accumulated = ShadowCasterBox();
    bounds_.timer = 0;
  }

  // Uses the box of an earlier refresh: this frame's casters are known only after cascade 2, the
  // last in the loop, has collected.
  const CasterWindow window = casterWindow(bounds_.lastWindow, ranges_);
  for (int i = 0; i < kCascadeCount; ++i) {
    Camera& cascade = cameras_[i];
    cascade.sourceCamera = &camera;
    cascade.setViewMatrix(lightPlacement_.data());

    float left = -ranges_[i], right = ranges_[i], bottom = -ranges_[i], top = ranges_[i];
    // Cascade 0 keeps its full square, and the others shrink to the part the casters need. With
    // positive ranges left stays below 0 and right above it, so the widths divided by are not 0.
    if (i > 0) {
      left = std::max(left, window.rect[0]);
      right = std::min(right, window.rect[1]);
      bottom = std::max(bottom, window.rect[2]);
      top = std::min(top, window.rect[3]);
      const float width = right - left;
      const float height = top - bottom;
      float* mapping = &collectCascadeMapping_[(i - 1) * 4];
      // Scale and offset from cascade 0's map coordinates to this cascade's. With range 10, left
      // -20 and right 30 the scale is 20 / 50 = 0.4 and the offset 10 / 50 = 0.2, so the middle,
      // 0.5, lands on 0.4. The vertical offset starts from top because that coordinate runs
      // downward.
      mapping[0] = 2.0f * ranges_[0] / width;
      mapping[1] = 2.0f * ranges_[0] / height;
      mapping[2] = (-ranges_[0] - left) / width;
      mapping[3] = (top - ranges_[0]) / height;
    }
    // Kept for the culler, which routes casters by the rectangles really drawn and not by the
    // plain ranges.
    if (i < 2) {
      regions_[i][0] = left;
      regions_[i][1] = right;
      regions_[i][2] = bottom;
      regions_[i][3] = top;
    }

    Matrix44f projection;
    if (!projection.makeOrthoOffCenter(left, right, bottom, top, window.nearPlane, window.farPlane))
      projection.Zero();
    cascade.setUseFixedProjection(true);
    cascade.setFixedProjection(projection);
    // World to light space first, then the projection.
    Matrix44f::Multiply(collectMatrices_[i], projection, lightMatrix_);

    // Cascade 2 collects after the regions of cascades 0 and 1 are known.
    if (i == 2) casterCull_.beginFrame(lightMatrix_, camera.getFrustum(), regions_[0], regions_[1]);
    // Between refreshes the cascades run with their collection frozen, and lastWindow is left
    // alone; the matrices above are still made anew.
    if (!refreshFrame_) {
      cascade.setFreezeCollection(true);
      view.renderScene(&cascade, nullptr, true);
    } else {
      cascade.setFreezeCollection(false);
      if (i == 2) {
        // Collects over the full range and not the fitted window, so casters outside the last
        // window can still enter the next one. With a range of 100 the far plane lies at 900.
        cascade.setOrtho(-ranges_[2], ranges_[2], -ranges_[2], ranges_[2], kNearest,
                         ranges_[2] + kCasterReach);
        view.renderScene(&cascade, nullptr, true);
        // Only complete after renderScene, during which the routing filter merges the casters.
        bounds_.lastWindow = bounds_.accumulated;
      } else {
        RenderCollector* collector = cascade.getRenderCollector();
        // Has to happen before cascade 2 hands over its casters, or the reset would throw them
        // away; the order of the loop sees to that.
        collector->reset();
        collector->_view = lightPlacement_;
        collector->_inverseView = lightMatrix_;
        collector->_projection = projection;
        // Nothing collects this cascade (cascade 2 hands it its casters),
        // so its draw takes the viewport from here.
        std::copy(cascade.viewport, cascade.viewport + 4, collector->_viewport);
      }
    }
  }
  // Sorted once cascade 2 has handed its casters on.
  for (Camera& cascade : cameras_) cascade.getRenderCollector()->sortQueue();

  // On a refresh cascades 0 and 1 do not run a collection of their own, so they take their fog
  // from cascade 2.
  const RenderCollector* far = cameras_[2].getRenderCollector();
  for (int i = 0; i < 2; ++i) {
    RenderCollector* near = cameras_[i].getRenderCollector();
    std::copy(far->_fogColor, far->_fogColor + 3, near->_fogColor);
    near->_fogStart = far->_fogStart;
    near->_fogEnd = far->_fogEnd;
  }
}

void DynamicShadowMaps::prepare(View&) {
  if (enabled_) {
    ShadowDrawCopies& copies = GetShadowDrawCopies();
    for (int i = 0; i < kCascadeCount; ++i) {
      // Matrices and mapping are copied in the same step as the collectors are swapped, so the
      // draw sees values that belong to its casters while collect writes new ones.
      copies.matrices[i] = collectMatrices_[i];
      cameras_[i].swapRenderCollectors();
    }
    std::copy(collectCascadeMapping_, collectCascadeMapping_ + 8, copies.cascadeMapping);
    return;
  }
  // While disabled the collectors are emptied once, and setEnabled rearms this on the next switch
  // from on to off.
  if (collectorsCleared_) return;
  collectorsCleared_ = true;
  for (Camera& camera : cameras_) {
    if (!camera.hasCollectors()) continue;
    camera.getRenderCollector()->clear();
    camera.getDrawCollector()->clear();
  }
}

void DynamicShadowMaps::draw(View& view) {
  gl::IRenderDevice* device = view.getDevice();
  if (!enabled_ || device == nullptr) return;
  // Holds a reference to the caller's target while the maps are drawn, so that it can be put back
  // afterwards.
  orvix::utils::AutoRef<gl::ITexture> previous = device->GetRenderTarget();
  for (int i = 0; i < kCascadeCount; ++i) {
    // Without its map the cascade would draw over the screen.
    if (!maps_[i]) continue;
    device->SetRenderTarget(maps_[i].get());
    view.drawScene(&cameras_[i]);
  }
  device->SetRenderTarget(previous.get());
}

void DynamicShadowMaps::clear() {
  enabled_ = false;
  for (auto& map : maps_) {
    // The textures are freed through the device, so device_ may be reset only after this loop.
    if (map && device_) device_->FreeTexture(map.get());
    map = nullptr;
  }
  for (Camera& camera : cameras_) {
    camera.releaseRenderData();
    camera.sourceCamera = nullptr;
  }
  device_ = nullptr;
}

void InstallDynamicShadowMaps() {
  DynamicShadowMaps& maps = DynamicShadowMaps::instance();
  Skin2Config& config = Skin2Config::getInstance();
  // What the configuration kept before the maps joined it.
  maps.setEnabled(config.shadowsEnabled());
  // A range of 0 or less is not passed on: the maps keep their own, and setRange logs no refusal.
  for (int i = 0; i < DynamicShadowMaps::kCascadeCount; ++i)
    if (config.getShadowRange(i) > 0.0f) maps.setRange(i, config.getShadowRange(i));
  maps.setHighQuality(config.getShadowHighQuality());
  // High quality doubles the side of the map, which makes four times the texels.
  maps.setMapSize(config.getShadowHighQuality() ? 2 * DynamicShadowMaps::kNormalMapSize
                                                : DynamicShadowMaps::kNormalMapSize);

  ShadowSettingsHooks settings;
  // The lambdas capture nothing and fetch the instance on each call.
  settings.setEnabled = [](bool on) { DynamicShadowMaps::instance().setEnabled(on); };
  settings.getRange = [](int index) { return DynamicShadowMaps::instance().getRange(index); };
  settings.setRange = [](int index, float value) {
    DynamicShadowMaps::instance().setRange(index, value);
  };
  settings.getMapSize = [] { return DynamicShadowMaps::instance().getMapSize(); };
  settings.setMapSize = [](int size) { DynamicShadowMaps::instance().setMapSize(size); };
  settings.setHighQuality = [](bool on) { DynamicShadowMaps::instance().setHighQuality(on); };
  SetShadowSettingsHooks(settings);

  // Edited in place: only the three shadow steps are set, and the steps of other features stay as
  // they are.
  ViewFrameHooks& hooks = GetViewFrameHooks();
  hooks.shadowCollect = [](View& view, Camera& camera) {
    DynamicShadowMaps::instance().collect(view, camera);
  };
  hooks.shadowPrepare = [](View& view) { DynamicShadowMaps::instance().prepare(view); };
  hooks.shadowDraw = [](View& view) { DynamicShadowMaps::instance().draw(view); };
}

}  // namespace orvix::engine
