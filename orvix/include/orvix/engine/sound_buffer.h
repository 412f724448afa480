#pragma once
// The sound buffer resource ("sndBuffer"): a WAV file that the resource
// loader reads (on a loader thread when background loading is on) and whose
// device step turns it into a buffer of the audio device. The samples live
// only during that step; afterwards the sound is the device's buffer behind
// the id. Sound sources attach the id to their device source once the
// buffer is ready.
#include <cstdint>

#include "orvix/kernel/resource.h"
#include "orvix/kernel/weak_object_ref.h"

namespace orvix::engine {

class sndBuffer : public kernel::q5Resource {
 public:
  sndBuffer() = default;
  // Deletes the device buffer through the device that made it, while that
  // device lives; a device that has gone took its buffers with it.
  ~sndBuffer() override;

  // Only the device step calls the device.
  bool canLoadAsync() override { return true; }
  // Reads the source stream's bytes as a WAV file and creates the device
  // buffer on the device registered as "$AudioDevice". False without a
  // device or a source stream (no line), and with an Error line when the
  // reader fails or the device refuses the buffer (a file without samples
  // included). The source stream is closed in every case.
  bool loadToDevice() override;

  // The device buffer, -1 while there is none.
  int32_t getBufferId() const { return bufferId_; }
  // What the WAV reader gave: the sample format code (0 mono 8-bit, 1 mono
  // 16-bit, 2 stereo 8-bit, 3 stereo 16-bit), the sample bytes and rate.
  int32_t getFormat() const { return format_; }
  uint32_t getSize() const { return size_; }
  uint32_t getFrequency() const { return frequency_; }

 private:
  int32_t bufferId_ = -1;
  int32_t format_ = 0;
  uint32_t size_ = 0;
  uint32_t frequency_ = 0;
  // The device that made the buffer.
  kernel::WeakObjectRef device_;
};

}  // namespace orvix::engine
