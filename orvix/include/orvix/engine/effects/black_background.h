#pragma once
// The black-background effect: while one plays and is visited by the
// visibility pass, the level configuration leaves its children out, so only
// what lies outside the level is drawn before the cleared background. The
// link is one process-wide flag: every playing BlackBackGround collected
// raises it; the level configuration's collect step lowers it and collects
// its children only when it was down.
//
// Threads: the main thread (the visibility pass).
#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class BlackBackGround : public Nsebase {
 public:
  class BlackBackGround_ScriptInterface;

  BlackBackGround() = default;
  ~BlackBackGround() override = default;

  // While playing, raises the black-background flag. Queues nothing: no
  // render data of its own and none of its children.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
};

// No attributes of its own: Nsebase's table answers.
class BlackBackGround::BlackBackGround_ScriptInterface
    : public orvix::kernel::ScriptInterfaceTable {
 public:
  static BlackBackGround_ScriptInterface& instance();

 private:
  BlackBackGround_ScriptInterface();
};

// The black-background flag (down at start).
void raiseBlackBackground();
bool isBlackBackgroundRaised();
// The level configuration's collect step: true when the flag was raised
// (its children are left out this time); the flag is down afterwards.
bool lowerBlackBackground();

// Fills the effect classes' entries of the engine class table.
void registerEffectClasses();

}  // namespace orvix::engine
