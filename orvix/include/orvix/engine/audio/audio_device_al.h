#pragma once
// The audio device over OpenAL ("AudioDevice_al"): every operation of
// IAudioDevice as one library call, source and buffer ids checked through
// the virtual isSource and isBuffer first. Buffers and sources are the
// library's own names; the device keeps only its device and context. The
// library serialises its calls; its error state is shared by every thread
// that calls the device (the main thread and the music thread).
#include <atomic>
#include <cstdint>

#include "orvix/basic/audio_device.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace orvix::engine {

class AudioDevice_al : public orvix::basic::IAudioDevice {
 public:
  AudioDevice_al() = default;
  // Closes the device like shutdown.
  ~AudioDevice_al() override;

  // Opens the device by name ("DirectSound3D", "DirectSound", "MMSYSTEM",
  // the empty and the null name: the library's default device) with an
  // Info line naming the device it opened, makes a context on it current
  // and selects the clamped inverse-distance model. False when the device
  // or the context could not be made; nothing is kept then. A device held
  // from an earlier call is closed first.
  bool initialize(const char* deviceName) override;
  // Makes no context current, destroys the context and closes the device.
  void shutdown() override;

  bool setListenerPos(const float position[3]) override;
  bool setListenerSpeed(const float velocity[3]) override;
  bool setListenerOrientation(const float at[3], const float up[3]) override;
  bool setListenerGain(float gain) override;

  bool isBuffer(uint32_t bufferId) override;
  int32_t createBuffer(int32_t format, const void* data, uint32_t size,
                       uint32_t frequency) override;
  bool updateBuffer(uint32_t bufferId, int32_t format, const void* data, uint32_t size,
                    uint32_t frequency) override;
  int32_t deleteBuffer(uint32_t bufferId) override;

  bool isSource(uint32_t sourceId) override;
  int32_t createSource() override;
  int32_t deleteSource(uint32_t sourceId) override;

  bool setSourceBuffer(uint32_t sourceId, uint32_t bufferId) override;
  bool setSourcePosRelated(uint32_t sourceId, uint8_t relative) override;
  bool setSourcePos(uint32_t sourceId, const float position[3]) override;
  bool setSourceDir(uint32_t sourceId, const float direction[3]) override;
  bool setSourceSpeed(uint32_t sourceId, const float velocity[3]) override;
  bool setSourcePitch(uint32_t sourceId, float pitch) override;
  bool setSourceRolloffFactor(uint32_t sourceId, float factor) override;
  bool setSourceGain(uint32_t sourceId, float gain) override;
  bool setSourceMinGain(uint32_t sourceId, float gain) override;
  bool setSourceMaxGain(uint32_t sourceId, float gain) override;
  bool setSourceLoop(uint32_t sourceId, uint8_t loop) override;
  bool setSourceRefrenceDistance(uint32_t sourceId, float distance) override;
  bool setSourceMaxDistance(uint32_t sourceId, float distance) override;
  bool setSourceConeInnerAngle(uint32_t sourceId, float degrees) override;
  bool setSourceConeOuterAngle(uint32_t sourceId, float degrees) override;
  bool setSourceConeOuterGain(uint32_t sourceId, float gain) override;

  bool isSourcePlaying(uint32_t sourceId) override;
  bool queueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) override;
  bool unqueueSourceBuffers(uint32_t sourceId, uint32_t* bufferIds, int32_t count) override;
  int32_t getSourceProcessedBufferCount(uint32_t sourceId) override;

  bool play(uint32_t sourceId) override;
  bool pause(uint32_t sourceId) override;
  bool stop(uint32_t sourceId) override;

  // The process-wide count of sources: one more for every source made, one
  // less for every deleteSource, whatever it deleted (so it can go below 0).
  static int32_t sourceCount() { return sourceCount_.load(std::memory_order_relaxed); }
  // The open device, null while there is none.
  ALCdevice_struct* deviceHandle() const { return device_; }

 protected:
  // Opens the output device of the mapped name (null: the default one) and
  // names the attribute list of its context (null: none). A test device
  // replaces it with a device that renders into memory.
  virtual ALCdevice_struct* openDevice(const char* name, const int** contextAttributes);

 private:
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  static std::atomic<int32_t> sourceCount_;
};

// Fills the engine class table's entries of the audio classes:
// "AudioDevice_al", "sndSource" and "Nsnd".
void registerAudioClasses();

}  // namespace orvix::engine
