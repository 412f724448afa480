#pragma once
// One positioned voice of the audio device ("sndSource", made through the
// class factory by the audio manager). It holds a sound buffer, makes its
// device source on first use, attaches the buffer once the buffer is on
// the device and starts by itself when the buffer arrives after play was
// asked. The 3D settings live only on the device source: a recycled source
// keeps its former user's until the new user sets them. Every operation
// reaches the device through the audio manager; the source counts as valid
// while a device exists and knows its device source. Main thread only.
#include <cstdint>

#include "orvix/engine/sound_buffer.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"
#include "orvix/math/vector3f.h"

namespace orvix::basic {
class IAudioDevice;
}

namespace orvix::engine {

class audManager;

class sndSource : public orvix::kernel::q5Object {
 public:
  sndSource() = default;
  // Deletes the device source, then releases the buffer.
  ~sndSource() override;

  // Keeps the buffer (making the device source when there is none) and
  // attaches it when it is on the device. False for no buffer, no device or
  // no device source, and while the buffer has not started loading (state
  // "none"); a buffer that failed gives true and the source stays silent.
  bool setBuffer(const orvix::utils::AutoRef<sndBuffer>& buffer);
  // Starts the device source at the gain times the master volume: false
  // without a device, a device source or an attached buffer.
  bool play();
  // The device's stop of the source; false when the source is not valid.
  bool stop();
  // True while the buffer still loads, otherwise while the device plays the
  // source. A buffer that has just arrived is attached and started first.
  bool isPlaying();
  // Attaches and starts a buffer that has arrived since setBuffer.
  void update(uint32_t frameTick, float frameTime);

  // Stores the gain and sets the device gain to gain x master volume when
  // the source is valid; always true.
  bool setGain(float gain);
  // Sets the device gain to gain x master volume when the source is valid.
  void applyGain();

  // The forwarding setters: false without a device or a valid source, else
  // the device operation's result.
  bool setPosRelated(bool relative);
  bool setPos(const orvix::math::Vector3f& position);
  bool setDir(const orvix::math::Vector3f& direction);
  bool setSpeed(const orvix::math::Vector3f& velocity);
  bool setPitch(float pitch);
  bool setRolloffFactor(float factor);
  bool setMinGain(float gain);
  bool setMaxGain(float gain);
  bool setLoop(bool loop);
  bool setReferenceDistance(float distance);
  bool setMaxDistance(float distance);
  bool setConeInnerAngle(float degrees);
  bool setConeOuterAngle(float degrees);
  bool setConeOuterGain(float gain);

  // Deletes the device source through the device named "$AudioDevice"
  // (not through the manager); the source has none afterwards.
  void releaseDeviceSource();
  // Makes the device source when there is none; false when the device
  // cannot (or there is no device).
  bool makeDeviceSource();

  int32_t getSourceId() const { return sourceId_; }
  float getGain() const { return gain_; }
  bool isBufferReady() const { return bufferReady_; }
  bool isIdle() const { return idle_; }
  const orvix::utils::AutoRef<sndBuffer>& getBuffer() const { return buffer_; }

 private:
  friend class audManager;

  // The device while it knows the device source, else null. The device's
  // answer is kept until the source's id changes or the manager opens a
  // device again: device sources go only through releaseDeviceSource or
  // with the device's closing.
  orvix::basic::IAudioDevice* validDevice();
  // Checks the buffer again; when it has just arrived, attaches and starts
  // it. The buffer's readiness afterwards.
  bool refreshBuffer(orvix::basic::IAudioDevice* device);
  // Puts the kept buffer on the device source unless it is there already;
  // false when the device refuses.
  bool attach(orvix::basic::IAudioDevice& device);
  void update(orvix::basic::IAudioDevice* device);

  orvix::utils::AutoRef<sndBuffer> buffer_;
  // The buffer on the device source, held while it is there.
  orvix::utils::AutoRef<sndBuffer> attached_;
  bool bufferReady_ = false;
  int32_t sourceId_ = -1;
  float gain_ = 1.0f;
  bool idle_ = false;
  // The device that last confirmed sourceId_, or null.
  orvix::basic::IAudioDevice* confirmedBy_ = nullptr;
};

}  // namespace orvix::engine
