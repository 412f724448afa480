// The soul orb's two quads: their arrays from the fill, the per-pass
// update and the hand-over of both to the collector.
#include "client/hud/toolbars/soul_orb_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvix/engine/camera_base.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/flat_objects.h"

namespace client::hud {

using orvix::engine::RenderDatas;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Each component of the widget's 0..255 colour as the node's factor.
constexpr float kColourScale = 0.0039f;

SoulOrbKeeper*& runKeeper() {
  static SoulOrbKeeper* keeper = nullptr;
  return keeper;
}

// Gives a quad its four vertices, zeroed, and one set of texture coordinates per stage. The stream
// flags are built from nothing, so they match exactly the arrays filled here.
void stripOfFour(RenderDatas& quad, int stages) {
  quad.markStreamsDirty();
  quad._indexed = false;
  quad._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  // Four strip vertices make two triangles. The build methods fill them as top left, bottom left,
  // top right, bottom right.
  quad._primitiveCount = 2;
  quad._positions.assign(4, Vector3f(0.0f, 0.0f, 0.0f));
  quad._streamFlags = RenderDatas::kPositionFlag;
  for (int stage = 0; stage < stages; ++stage) {
    quad._texCoords2[stage].assign(4, Vector2f(0.0f, 0.0f));
    quad._streamFlags |= RenderDatas::stageBits(stage, 2);
    quad._texCoordDirty[stage] = true;
  }
  quad._positionDirty = true;
  quad._ready = false;
}

}  // namespace

// The surface is a separate set of render data inside the node, so it has to be told which node it
// belongs to.
GUIVSoulOrb::GUIVSoulOrb() { surface_._pNode = this; }

GUIVSoulOrb::~GUIVSoulOrb() { surfaceMaterial_.reset(); }

void GUIVSoulOrb::createSkin() {
  // One test stands for both skins, as they are made together. collectSelf calls this on every
  // pass, so the usual case must end here.
  if (material_) return;
  orvix::engine::Skin2::CreateSkin2(material_, kOrbScript, 0, nullptr, nullptr);
  orvix::engine::Skin2::CreateSkin2(surfaceMaterial_, kSurfaceScript, 0, nullptr, nullptr);
}

void GUIVSoulOrb::loadImage(orvix::glrender::IRenderDevice* /*device*/) { createSkin(); }

void GUIVSoulOrb::setupGeometry() {
  stripOfFour(*this, 1);
  // The surface needs a second stage: one for its own texture, one for the orb's picture beneath
  // it.
  stripOfFour(surface_, 2);
}

void GUIVSoulOrb::buildPositions() {
  // setupGeometry must have run; before it the arrays are empty and nothing is written.
  if (widget_ == nullptr || _positions.size() < 4 || surface_._positions.size() < 4) return;
  int32_t W = 0, H = 0;
  screenSize(W, H);
  if (W <= 0 || H <= 0) return;
  const float d = orvix::glrender::GetRenderConfig()->topLeftPixelOrigin != 0 ? 0.49f : 0.0f;
  const float kx = placement_[3], ky = placement_[4];
  const float w = static_cast<float>(localRect_[2]);
  const float h = static_cast<float>(localRect_[3]);
  const float z = widget_->getZDepth();
  // Maps a pixel inside the widget to a scale where the screen is 2 units wide and high. With W =
  // 800, d = 0 and kx = 0, pixel 400 gives 1. The y version is negated because pixels count
  // downwards.
  auto x = [&](float px) { return 2.0f * (px - d) / static_cast<float>(W) - kx; };
  auto y = [&](float py) { return ky - 2.0f * (py - d) / static_cast<float>(H); };
  // With h = 100 and a fill of 0.88 the line lies 12 pixels below the top, and the orb's quad
  // reaches from there to the bottom.
  const float fillLine = y((1.0f - fill_) * h);
  // The band stands on the fill line and shares that edge with the orb's quad, so the two meet
  // without a gap at any fill.
  const float bandTop = y((1.0f - kSurfaceBand - fill_) * h);
  _positions[0] = Vector3f(x(0), fillLine, z);
  _positions[1] = Vector3f(x(0), y(h), z);
  _positions[2] = Vector3f(x(w), fillLine, z);
  _positions[3] = Vector3f(x(w), y(h), z);
  surface_._positions[0] = Vector3f(x(0), bandTop, z);
  surface_._positions[1] = Vector3f(x(0), fillLine, z);
  surface_._positions[2] = Vector3f(x(w), bandTop, z);
  surface_._positions[3] = Vector3f(x(w), fillLine, z);
  _positionDirty = true;
  surface_._positionDirty = true;
}

void GUIVSoulOrb::buildTexCoords() {
  if (_texCoords2[0].size() < 4 || surface_._texCoords2[1].size() < 4) return;
  // The same fractions as in buildPositions, so the picture is cropped and not squeezed: at a fill
  // of 0.88 the orb shows v from 0.12 to 1. Both methods must change together.
  const float top = 1.0f - fill_;
  const float bandTop = 1.0f - kSurfaceBand - fill_;
  auto& orb = _texCoords2[0];
  orb[0] = Vector2f(0, top);
  orb[1] = Vector2f(0, 1);
  orb[2] = Vector2f(1, top);
  orb[3] = Vector2f(1, 1);
  auto& own = surface_._texCoords2[0];
  // The surface's own texture is shown whole, whatever the fill.
  own[0] = Vector2f(0, 0);
  own[1] = Vector2f(0, 1);
  own[2] = Vector2f(1, 0);
  own[3] = Vector2f(1, 1);
  auto& band = surface_._texCoords2[1];
  // The second stage continues the orb's picture upwards from the fill line, ending at the v where
  // the orb's quad begins.
  band[0] = Vector2f(0, bandTop);
  band[1] = Vector2f(0, top);
  band[2] = Vector2f(1, bandTop);
  band[3] = Vector2f(1, top);
  _texCoordDirty[0] = true;
  surface_._texCoordDirty[0] = surface_._texCoordDirty[1] = true;
}

void GUIVSoulOrb::onColourChanged() {
  if (widget_ == nullptr) return;
  const int32_t* c = widget_->currentWidgetColour();
  // A component of 255 becomes 0.9945, just under 1.
  setNodeColor(orvix::engine::Color4(c[0] * kColourScale, c[1] * kColourScale, c[2] * kColourScale,
                                     c[3] * kColourScale));
}

float GUIVSoulOrb::targetFill() const {
  const auto* bar = dynamic_cast<const orvix::engine::GUI_progressbar*>(widget_);
  // Another kind of widget, or a maximum of 0, counts as full, which also keeps the division below
  // from a zero divisor.
  if (bar == nullptr || bar->getMax() == 0) return 1.0f;
  const float ratio = static_cast<float>(bar->getValue()) / static_cast<float>(bar->getMax());
  if (!(ratio > 0.0f)) return 0.0f;  // negative, or not a number
  // A value above the maximum, such as 150 of 100, shows as a full orb.
  return std::min(ratio, 1.0f);
}

void GUIVSoulOrb::collectSelf(orvix::glrender::IRenderDevice* device,
                              orvix::engine::RenderCollector* collector) {
  if (widget_ == nullptr || collector == nullptr) return;
  createSkin();
  // buildPositions reads the placement, so it is refreshed for stale positions as well as for a
  // moved widget.
  if (transformDirty_ || positionsDirty_) {
    transformDirty_ = false;
    updatePlacement();
  }
  const float target = targetFill();
  // The comparison is with the fill last drawn, not last asked for, so small changes add up until
  // they reach the step. A change moves both the vertices and the texture coordinates.
  if (std::fabs(fill_ - target) >= kFillStep) {
    fill_ = target;
    positionsDirty_ = true;
    texCoordsDirty_ = true;
  }
  if (positionsDirty_) {
    positionsDirty_ = false;
    updateLocalRect();
    // The arrays are made on the first pass that needs them. Their texture coordinates start at
    // zero, so they have to be filled in the same pass.
    if (_primitiveCount == 0) {
      setupGeometry();
      texCoordsDirty_ = true;
    }
    buildPositions();
    onColourChanged();
  }
  if (texCoordsDirty_) {
    texCoordsDirty_ = false;
    buildTexCoords();
  }

  orvix::math::Matrix44f view;
  if (orvix::engine::PassCamera* camera = collector->getCamera())
    std::memcpy(view.data(), camera->getViewMatrix(), 16 * sizeof(float));
  orvix::math::Matrix44f world;
  float* m = world.data();
  turnToWidgetAngle(world, collector);
  const float scale = widget_->getScale();
  // Scales from 0.99 to 1.001 are treated as 1 and leave the matrix alone.
  if (scale > 1.001f || scale < 0.99f) {
    m[0] *= scale;
    m[5] *= scale;
  }
  // Elements 3 and 7 hold the x and y shift, so the widget's position moves the quads without
  // rebuilding their vertices.
  m[3] = placement_[0];
  m[7] = placement_[1];
  lastWorld_ = world;
  queuedView_ = view;
  queuedModel_ = world;
  // Both quads go to the same bucket with the same matrices, the orb first and then the surface.
  collector->addSkin2RenderDatas(device, kBucket, this, view, world, this, material_.get(), 0);
  collector->addSkin2RenderDatas(device, kBucket, &surface_, view, world, this,
                                 surfaceMaterial_.get(), 0);
}

void RegisterSoulOrbClass() {
  static bool registered = false;
  // The type has to be registered before it can be created by name; the flag lets every caller ask
  // without registering it twice.
  if (registered) return;
  registered = true;
  q5Kernel_RegisterObjectType(
      GUIVSoulOrb::kClassName, &orvix::engine::createEngineObject<GUIVSoulOrb>,
      &orvix::engine::destroyEngineObject<GUIVSoulOrb>,
      &orvix::engine::NodeContainerV::NodeContainerV_ScriptInterface::instance());
}

orvix::utils::AutoRef<GUIVSoulOrb> MakeSoulOrb() {
  RegisterSoulOrbClass();
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(GUIVSoulOrb::kClassName);
  // A failed creation, or an object of another class, gives an empty reference.
  return orvix::utils::AutoRef<GUIVSoulOrb>(dynamic_cast<GUIVSoulOrb*>(made.get()));
}

GUIVSoulOrb* SoulOrbKeeper::orb() {
  // Made on first request and then shared by later callers. While creation fails, each call tries
  // again.
  if (!orb_) orb_ = MakeSoulOrb();
  return orb_.get();
}

void SetSoulOrbKeeper(SoulOrbKeeper* keeper) { runKeeper() = keeper; }
// Null without a keeper, which callers have to expect.
GUIVSoulOrb* SoulOrbNode() { return runKeeper() != nullptr ? runKeeper()->orb() : nullptr; }

}  // namespace client::hud
