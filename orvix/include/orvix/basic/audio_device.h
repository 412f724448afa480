#pragma once
// The audio device: the engine's one gateway to the audio library. The
// audio manager creates one by class name and registers it as the kernel
// object "$AudioDevice"; sound buffers, sources and the music player reach
// it through that name. Buffer and source ids are the library's 32-bit
// names; an operation that makes one answers it as a signed value, -1 for
// failure.
#include <cstdint>

#include "orvix/kernel/object.h"

namespace orvix::basic {

// Sample formats of device buffers, as the WAV reader gives them.
enum AudioSampleFormat : int32_t {
  AUDIO_MONO8 = 0,   // unsigned 8-bit samples
  AUDIO_MONO16 = 1,  // signed 16-bit samples
  AUDIO_STEREO8 = 2,
  AUDIO_STEREO16 = 3,
};

// The operations keep the device's fixed slot order after q5Object's; the
// listener, source and queue operations take their places around these.
class IAudioDevice : public orvix::kernel::q5Object {
 public:
  // A new buffer holding size bytes of samples in the format (0 to 3) at
  // frequency samples per second: its id (0 or more), or -1 when the device
  // cannot make or fill it (no data, another format code). The device copies
  // the samples; the caller keeps its block.
  virtual int32_t createBuffer(int32_t format, const void* data, uint32_t size,
                               uint32_t frequency) = 0;
  // Deletes the buffer: the library's error code, 0 on success.
  virtual int32_t deleteBuffer(uint32_t bufferId) = 0;
};

}  // namespace orvix::basic
