// The world classes in the engine class table.
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/node_script.h"

namespace orvix::engine {

void registerWorldClasses() {
  setEngineClass<HeightField>("HeightField",
                              &orvix::basic::q5Image::q5Image_ScriptInterface::Instance());
  setEngineClass<Nlevelconfig>("Nlevelconfig",
                               &Nlevelconfig::Nlevelconfig_ScriptInterface::instance());
  static const bool scripts = [] {
    addNodeScriptRegistration(&registerLevelConfigScripts);
    return true;
  }();
  (void)scripts;
  registerSoupClasses();
  registerWaterClasses();
}

}  // namespace orvix::engine
