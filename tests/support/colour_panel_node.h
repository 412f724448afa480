#pragma once
// A scene node that stands a vertical panel of one vertex colour in the
// world, drawn with an unlit material in ordinary and reflection passes,
// and the class names the water scenes make by name ("ColourPanel",
// "Group", "Nwater"). The device is published before a panel is placed.
#include <memory>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/group.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/flat_objects.h"
#include "support/colour_quads.h"

namespace orvix::test {

class ColourPanelNode : public orvix::engine::Node {
 public:
  // The panel from (x0, y0) to (x1, y1) at depth z, of the ABGR colour.
  void place(float x0, float y0, float x1, float y1, float z, uint32_t abgr) {
    const orvix::math::Vector3f corners[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    quad_ = ColourQuad(corners, abgr);
    material_ = VertexColourSkin2(1, false);
    const float centre[3] = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z};
    const float half[3] = {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0.1f};
    for (int axis = 0; axis < 3; ++axis) {
      box().center[axis] = centre[axis];
      box().extent[axis] = half[axis];
    }
    setAttribReflection(1);
    setLoadedFlag(true);
  }
  bool updateBounds() override { return true; }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          orvix::engine::RenderCollector* collector) override {
    ++collected;
    collector->addSkin2RenderDatas(device, 1, quad_.get(), collector->_world,
                                   *collector->getTransform(), this, material_.get(), 1);
  }

  int collected = 0;

 private:
  std::unique_ptr<orvix::engine::RenderDatas> quad_;
  orvix::engine::Skin2::Ref material_;
};

// Registers the three classes once: the kernel destroys only what its
// factory made.
inline void registerWaterSceneClasses() {
  static const bool registered = [] {
    using orvix::engine::createEngineObject;
    using orvix::engine::destroyEngineObject;
    q5Kernel_RegisterObjectType("ColourPanel", &createEngineObject<ColourPanelNode>,
                                &destroyEngineObject<ColourPanelNode>,
                                &orvix::engine::Node::Node_ScriptInterface::instance());
    q5Kernel_RegisterObjectType("Group", &createEngineObject<orvix::engine::Group>,
                                &destroyEngineObject<orvix::engine::Group>,
                                &orvix::engine::Group::Group_ScriptInterface::instance());
    q5Kernel_RegisterObjectType("Nwater", &createEngineObject<orvix::engine::Nwater>,
                                &destroyEngineObject<orvix::engine::Nwater>,
                                &orvix::engine::Nwater::Nwater_ScriptInterface::instance());
    return true;
  }();
  (void)registered;
}

}  // namespace orvix::test
