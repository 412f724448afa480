// The black-background effect node, its flag, and the effect classes'
// entries of the engine class table.
#include "orvix/engine/effects/black_background.h"

#include "orvix/engine/effects/ncluster.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/polygon_effect_classes.h"
#include "orvix/engine/effects/post_effect_classes.h"
#include "orvix/engine/engine_classes.h"

namespace orvix::engine {

namespace {

// Raised by a playing BlackBackGround node when it is collected, and held until
// lowerBlackBackground takes it down; several raises in between count as one.
bool g_blackBackground = false;

}  // namespace

void raiseBlackBackground() { g_blackBackground = true; }

bool isBlackBackgroundRaised() { return g_blackBackground; }

// Reads and clears in one call, so a raise is reported once: a second call with no new raise
// between returns false. isBlackBackgroundRaised looks without clearing.
bool lowerBlackBackground() {
  const bool raised = g_blackBackground;
  g_blackBackground = false;
  return raised;
}

void BlackBackGround::collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector*) {
  // The node queues no geometry here. It raises the flag again at each collection while playing,
  // so after it stops the next lowering is final.
  if (playState() == kPlaying) raiseBlackBackground();
}

BlackBackGround::BlackBackGround_ScriptInterface&
BlackBackGround::BlackBackGround_ScriptInterface::instance() {
  static BlackBackGround_ScriptInterface table;
  return table;
}

BlackBackGround::BlackBackGround_ScriptInterface::BlackBackGround_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {}

void registerEffectClasses() {
  setEngineClass<BlackBackGround>("BlackBackGround",
                                  &BlackBackGround::BlackBackGround_ScriptInterface::instance());
  registerClusterClass();
  registerParticleClasses();
  registerPolygonEffectClasses();
  registerPostEffectClasses();
}

}  // namespace orvix::engine
