#pragma once
// A stand-in of the level configuration node for the effect tests: a group
// whose collect step is the level configuration's as far as the
// black-background flag goes (its children only while no playing black
// background was collected since its last collect; the flag lowered).
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/group.h"

namespace orvix::test {

class LevelConfigStandIn : public orvix::engine::Group {
 public:
  int collects = 0;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          orvix::engine::RenderCollector* collector) override {
    ++collects;
    if (!orvix::engine::lowerBlackBackground()) Group::collectRenderDatas(device, collector);
  }
};

}  // namespace orvix::test
