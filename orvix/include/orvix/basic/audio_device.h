#pragma once
// The audio device: the engine's one gateway to the audio library. The
// audio manager creates one by class name and registers it as the kernel
// object "$AudioDevice"; sound buffers, sources and the music player reach
// it through that name. Buffer and source ids are the library's 32-bit
// names; an operation that makes one answers it as a signed value, -1 for
// failure. The device keeps no table of its own: every source operation
// (and every operation over a list of buffers) asks the library whether the
// id is valid first and reports an invalid one in the log.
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

// The operations keep the device's fixed slot order after q5Object's.
// Vectors are three floats (x, y, z) in world units; gains, distances,
// pitch and angles (degrees) go to the library unchanged. "Clear" below:
// true when the library's error state is 0 after the call.
class IAudioDevice : public orvix::kernel::q5Object {
 public:
  // Opens the named output device and makes a context on it current; false
  // when either fails.
  virtual bool initialize(const char* deviceName) = 0;
  // Closes the device when one is open.
  virtual void shutdown() = 0;

  // The listener; each answers clear.
  virtual bool setListenerPos(const float position[3]) = 0;
  virtual bool setListenerSpeed(const float velocity[3]) = 0;
  virtual bool setListenerOrientation(const float at[3], const float up[3]) = 0;
  virtual bool setListenerGain(float gain) = 0;

  // Whether the id names a buffer; 0, the library's null buffer, does.
  virtual bool isBuffer(uint32_t bufferId) = 0;
  // A new buffer holding size bytes of samples in the format (0 to 3) at
  // frequency samples per second: its id (0 or more), or -1 when the device
  // cannot make or fill it (no data, another format code). The device copies
  // the samples; the caller keeps its block.
  virtual int32_t createBuffer(int32_t format, const void* data, uint32_t size,
                               uint32_t frequency) = 0;
  // Fills the buffer; false for no data or another format code (with its
  // line), else clear.
  virtual bool updateBuffer(uint32_t bufferId, int32_t format, const void* data, uint32_t size,
                            uint32_t frequency) = 0;
  // Deletes the buffer: the library's error code, 0 on success.
  virtual int32_t deleteBuffer(uint32_t bufferId) = 0;

  virtual bool isSource(uint32_t sourceId) = 0;
  // A new source's id, or -1.
  virtual int32_t createSource() = 0;
  // Deletes the source unchecked: the library's error code.
  virtual int32_t deleteSource(uint32_t sourceId) = 0;

  // The source setters: false with an Error line for an invalid source,
  // else clear (setSourcePos answers true without reading the error state).
  virtual bool setSourceBuffer(uint32_t sourceId, uint32_t bufferId) = 0;
  virtual bool setSourcePosRelated(uint32_t sourceId, uint8_t relative) = 0;
  virtual bool setSourcePos(uint32_t sourceId, const float position[3]) = 0;
  virtual bool setSourceDir(uint32_t sourceId, const float direction[3]) = 0;
  virtual bool setSourceSpeed(uint32_t sourceId, const float velocity[3]) = 0;
  virtual bool setSourcePitch(uint32_t sourceId, float pitch) = 0;
  virtual bool setSourceRolloffFactor(uint32_t sourceId, float factor) = 0;
  virtual bool setSourceGain(uint32_t sourceId, float gain) = 0;
  virtual bool setSourceMinGain(uint32_t sourceId, float gain) = 0;
  virtual bool setSourceMaxGain(uint32_t sourceId, float gain) = 0;
  virtual bool setSourceLoop(uint32_t sourceId, uint8_t loop) = 0;
  virtual bool setSourceRefrenceDistance(uint32_t sourceId, float distance) = 0;
  virtual bool setSourceMaxDistance(uint32_t sourceId, float distance) = 0;
  virtual bool setSourceConeInnerAngle(uint32_t sourceId, float degrees) = 0;
  virtual bool setSourceConeOuterAngle(uint32_t sourceId, float degrees) = 0;
  virtual bool setSourceConeOuterGain(uint32_t sourceId, float gain) = 0;

  // True only while the source plays (not when paused or stopped).
  virtual bool isSourcePlaying(uint32_t sourceId) = 0;
  // Queue and unqueue count buffers; unqueueing writes the ids it took
  // into the array.
  virtual bool queueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) = 0;
  virtual bool unqueueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) = 0;
  // Buffers of the source's queue that have played; 0 for an invalid source.
  virtual int32_t getSourceProcessedBufferCount(uint32_t sourceId) = 0;

  virtual bool play(uint32_t sourceId) = 0;
  virtual bool pause(uint32_t sourceId) = 0;
  virtual bool stop(uint32_t sourceId) = 0;
};

}  // namespace orvix::basic
