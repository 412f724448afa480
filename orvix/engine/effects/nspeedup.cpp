// The speed-up effect node and its attribute table.
#include "orvix/engine/effects/nspeedup.h"

#include <cmath>
#include <memory>

#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// The time scale is a global that outlives the node, so it is put back to normal speed here.
NSpeedUp::~NSpeedUp() { orvix::glrender::g_TimeScale = 1.0f; }

// Adds nothing to draw; being collected is what applies the factor. Outside its playing time the
// node writes 1. With several such nodes, the last one collected decides.
void NSpeedUp::collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector*) {
  orvix::glrender::g_TimeScale = playState() == kPlaying ? speedup_ : 1.0f;
}

void NSpeedUp::setSpeedup(const float& factor) {
  // The finite test is needed because not-a-number would pass the comparison with zero. A refused
  // factor leaves the old one in force.
  if (!std::isfinite(factor) || factor <= 0.0f) {
    orvix::kernel::LogInfo("[NSpeedUp::setSpeedup] factor %g of <%s> refused; %g kept.\r\n",
                           static_cast<double>(factor), GetObjectName(),
                           static_cast<double>(speedup_));
    return;
  }
  speedup_ = factor;
}

NSpeedUp::NSpeedUp_ScriptInterface& NSpeedUp::NSpeedUp_ScriptInterface::instance() {
  static NSpeedUp_ScriptInterface table;
  return table;
}

NSpeedUp::NSpeedUp_ScriptInterface::NSpeedUp_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  add(std::make_unique<orvix::kernel::PersistentAttribAccessor<NSpeedUp, float>>(
      "Speedup", nullptr, &NSpeedUp::setSpeedup, &NSpeedUp::getSpeedup, 1.0f));
}

}  // namespace orvix::engine
