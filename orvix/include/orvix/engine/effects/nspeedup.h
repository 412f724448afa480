#pragma once
// The speed-up effect: draws nothing; while it plays and is collected it
// sets the process-wide time scale (the factor the view puts on the next
// frame's time step and then sets back to 1), and 1 when it is collected
// waiting or finished, and when it goes. Its children are never visited.
// Several in view leave the factor of the last one collected.
//
// Threads: the main thread (visibility pass, scripts).
#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class NSpeedUp : public Nsebase {
 public:
  class NSpeedUp_ScriptInterface;

  NSpeedUp() = default;
  // The next frame runs at normal speed.
  ~NSpeedUp() override;

  // The time scale: "Speedup" while playing, else 1.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;

  float getSpeedup() const { return speedup_; }
  // Only finite factors above 0: 0 would stop every clock for good and a
  // negative one run them backwards. Others keep the old factor, with an
  // Info line.
  void setSpeedup(const float& factor);

 private:
  float speedup_ = 1.0f;
};

// "Speedup", then Nsebase's.
class NSpeedUp::NSpeedUp_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static NSpeedUp_ScriptInterface& instance();

 private:
  NSpeedUp_ScriptInterface();
};

}  // namespace orvix::engine
