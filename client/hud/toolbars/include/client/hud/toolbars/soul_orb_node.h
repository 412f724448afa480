#pragma once
// GUIVSoulOrb: the node that draws the main tool bar's soul orb in place of
// a flat progress bar. Two screen-aligned quads, each a triangle strip of
// four vertices with its own material from the material scripts: the orb,
// filled from the bottom up to the bar's position over its maximum, and a
// surface band of 2 % of the widget's height riding just above the fill
// line. Nothing is rebuilt on a pass where the fill (in steps of at least
// 0.01), the size and the placement are unchanged. One orb exists for the
// whole run (made by the client's globals); the tool bar attaches it to its
// progress bar. Main thread only.
#include <cstdint>

#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/autoref.h"

namespace client::hud {

class GUIVSoulOrb : public orvix::engine::NodeContainerV {
 public:
  static constexpr const char* kClassName = "GUIVSoulOrb";
  static constexpr const char* kOrbScript = "createSkin2_SoulOrb()";
  static constexpr const char* kSurfaceScript = "createSkin2_SoulOrbSurface()";
  // The band above the fill line, as a fraction of the widget's height.
  static constexpr float kSurfaceBand = 0.02f;
  // Fill changes smaller than a hundredth leave the quads as they are. The
  // step is a hair below 0.01, so that 0.88 to 0.89 counts although the two
  // floats lie a little less than 0.01 apart.
  static constexpr float kFillStep = 0.01f - 1e-6f;
  // The bucket both quads are queued in.
  static constexpr int kBucket = 3;

  GUIVSoulOrb();
  ~GUIVSoulOrb() override;

  // Creates both materials the first time; later calls change nothing.
  void createSkin();

  // ---- the container's steps ----
  void loadImage(orvix::glrender::IRenderDevice* device) override;
  // The geometry is made by the collection when its refresh flag is set.
  void rebuild() override {}
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override;
  void onColourChanged() override;
  void collectSelf(orvix::glrender::IRenderDevice* device,
                   orvix::engine::RenderCollector* collector) override;

  // The fill the widget asks for: position / maximum of a progress bar
  // with a maximum other than 0, held to 0..1 so that the quads never
  // leave the widget; 1 for anything else.
  float targetFill() const;

  // ---- read-outs ----
  float fill() const { return fill_; }
  orvix::engine::RenderDatas& orbQuad() { return *this; }
  orvix::engine::RenderDatas& surfaceQuad() { return surface_; }
  orvix::engine::Skin2* orbMaterial() const { return material_.get(); }
  orvix::engine::Skin2* surfaceMaterial() const { return surfaceMaterial_.get(); }
  const orvix::math::Matrix44f& lastWorld() const { return lastWorld_; }

 private:
  orvix::engine::Skin2::Ref surfaceMaterial_;
  orvix::engine::RenderDatas surface_;
  float fill_ = 1.0f;
  orvix::math::Matrix44f lastWorld_;
};

// Registers the class with the object factory (once).
void RegisterSoulOrbClass();
// A new orb made by the object factory.
orvix::utils::AutoRef<GUIVSoulOrb> MakeSoulOrb();

// The run's one orb: made through the object factory on the first request
// (the kernel runs by then), kept until the keeper goes. Null while there
// is no factory.
class SoulOrbKeeper {
 public:
  GUIVSoulOrb* orb();

 private:
  orvix::utils::AutoRef<GUIVSoulOrb> orb_;
};

// The keeper the tool bar asks for the orb (null: no orb); the client's
// globals set theirs.
void SetSoulOrbKeeper(SoulOrbKeeper* keeper);
GUIVSoulOrb* SoulOrbNode();

}  // namespace client::hud
