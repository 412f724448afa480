// The audio classes in the engine class table.
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/audio/nsnd.h"
#include "orvix/engine/audio/snd_source.h"
#include "orvix/engine/engine_classes.h"

namespace orvix::engine {

// Ties the three audio class names to their script tables: the device and the source share the
// general q5Object table, while Nsnd brings its own with its attributes.
void registerAudioClasses() {
  auto* objectTable = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
  setEngineClass<AudioDevice_al>("AudioDevice_al", objectTable);
  setEngineClass<sndSource>("sndSource", objectTable);
  setEngineClass<Nsnd>("Nsnd", &Nsnd::Nsnd_ScriptInterface::instance());
}

}  // namespace orvix::engine
