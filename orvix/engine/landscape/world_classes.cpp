// The world classes in the engine class table.
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/landscape/height_field.h"

namespace orvix::engine {

void registerWorldClasses() {
  setEngineClass<HeightField>("HeightField",
                              &orvix::basic::q5Image::q5Image_ScriptInterface::Instance());
  registerWaterClasses();
}

}  // namespace orvix::engine
