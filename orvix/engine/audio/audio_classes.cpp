// The audio classes in the engine class table.
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/engine_classes.h"

namespace orvix::engine {

void registerAudioClasses() {
  setEngineClass<AudioDevice_al>("AudioDevice_al",
                                 &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

}  // namespace orvix::engine
