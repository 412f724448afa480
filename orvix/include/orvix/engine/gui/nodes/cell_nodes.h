#pragma once
// The nodes of the item cell grid: the cell backgrounds of a grid, the
// cool-down sweep over an item, and the ring of sparks of a skill used
// automatically. Main thread only.
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace orvix::engine {

// One background quad per visible cell of a GUI_cell, each with the
// style's first part ("bodysquar").
class GUIVNode_cell : public NodeContainerV {
 public:
  bool setWidget(Widget* widget) override;
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override;
};

// The dark fan over the part of the widget that the cool-down has not yet
// swept, clockwise from the top centre; nothing once above 0.999 of the
// total. Advances its GUI_cooldown with the frame time and rebuilds the
// fan of ten points every frame, drawn as its eight triangles, in the
// shared cool-down material.
class GUIVNode_cooldown : public NodeContainerV {
 public:
  static constexpr const char* kMaterialName = "$GUIVNode_cooldown_skin_name$";

  void loadImage(orvix::glrender::IRenderDevice* device) override;
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override {}
  void buildColours() override {}
  bool syncFromWidget() override;
  float fraction() const { return fraction_; }

 private:
  float fraction_ = 0.0f;
  uint32_t fill_ = 0;
};

// 64 sparks running around the widget's border, moved every 0.1 s, in the
// shared autocast material. Bound by whoever needs the effect.
class GUIVNode_autocast : public NodeContainerV {
 public:
  static constexpr const char* kMaterialName = "$GUIVNode_autocast_skin_name$";
  static constexpr uint32_t kSparks = 64;

  void loadImage(orvix::glrender::IRenderDevice* device) override;
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override {}
  bool syncFromWidget() override;
  int32_t phase() const { return phase_; }

 private:
  uint32_t fill_ = 0;
  float stepTime_ = 0.0f;
  int32_t phase_ = 0;
  bool indicesBuilt_ = false;
};

// The shared material of a name, found in the object registry or made once:
// kind type, technique "default", one flat blended pass of position and
// colour streams whose colour values are rgba. Null when no material could
// be made.
Skin2::Ref SharedFlatMaterial(const char* name, uint32_t type, const float rgba[4]);

}  // namespace orvix::engine
