// The class-table entries of the polygon, ground-polygon, speed-up and
// ribbon effects.
#include "orvix/engine/effects/polygon_effect_classes.h"
#include "orvix/engine/effects/ndynatape.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/effects/nspeedup.h"
#include "orvix/engine/effects/nunderpolygon.h"
#include "orvix/engine/engine_classes.h"

namespace orvix::engine {

// Enters the four effect classes in the engine's class table, each under its own name and with its
// own attribute table. Asking for the instances here also builds those tables if nothing has used
// them before, Nunderpolygon's together with that of Nsebase.
void registerPolygonEffectClasses() {
  setEngineClass<Npolygon>("Npolygon", &Npolygon::Npolygon_ScriptInterface::instance());
  setEngineClass<Nunderpolygon>("Nunderpolygon",
                                &Nunderpolygon::Nunderpolygon_ScriptInterface::instance());
  setEngineClass<NSpeedUp>("NSpeedUp", &NSpeedUp::NSpeedUp_ScriptInterface::instance());
  setEngineClass<Ndynatape>("Ndynatape", &Ndynatape::Ndynatape_ScriptInterface::instance());
}

}  // namespace orvix::engine
