#pragma once
// The audio manager: the one owner of the audio device and of a recycled
// set of sound sources. It makes the device by driver name through the
// class factory under the kernel name "$AudioDevice", hands out sources,
// parks those that have finished so that they are handed out again (the
// most recently parked first), applies the master volume to every source
// and passes the listener on to the device. Main thread, except instance()
// and getDevice(), which the music thread also calls once initialize has
// run.
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "orvix/basic/audio_device.h"
#include "orvix/engine/audio/snd_source.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class audManager {
 public:
  // The one manager, made without a device on first use.
  static audManager* instance();
  // The manager when one exists, without making one.
  static audManager* existing() { return instance_.load(std::memory_order_acquire); }
  // Frees every source (deleting its device source and releasing its
  // buffer), the device and the manager; a later instance() makes a new one.
  static void destroyInstance();

  // Makes the device of class "AudioDevice_" + driver as "$AudioDevice" and
  // initialises it with the system name. On failure an Error line names
  // driver and system and the manager keeps no device.
  bool initialize(const char* driver, const char* system);
  orvix::utils::AutoRef<orvix::basic::IAudioDevice> getDevice() const { return device_; }
  orvix::basic::IAudioDevice* device() const { return device_.get(); }

  // A parked source (the last parked first, with its device source, buffer
  // and device settings), else a new one; null without a device and an
  // empty pool. The manager owns it; the pointer stays valid while the
  // manager lives.
  sndSource* acquireSource();
  // Updates every source in creation order, then parks each that does not
  // play and that no one but the manager holds a counted reference to.
  void update(uint32_t frameTick, float frameTime);

  // Every source's device gain follows the master volume.
  void setMasterVolume(float volume);
  float getMasterVolume() const { return masterVolume_; }

  void setListenerPos(const orvix::math::Vector3f& position);
  // Forward direction and up direction.
  void setListenerOrientation(const orvix::math::Vector3f& at, const orvix::math::Vector3f& up);

  const std::vector<orvix::utils::AutoRef<sndSource>>& sources() const { return sources_; }
  size_t parkedCount() const { return idlePool_.size(); }

 private:
  audManager() = default;
  ~audManager();

  static std::atomic<audManager*> instance_;

  orvix::utils::AutoRef<orvix::basic::IAudioDevice> device_;
  std::vector<orvix::utils::AutoRef<sndSource>> sources_;
  std::deque<sndSource*> idlePool_;
  float masterVolume_ = 1.0f;
};

// Joins the manager and the background music to the view: the music's
// frame-driven tick and the manager's update in every frame (with the
// frame's tick and interval), the music's shutdown as the teardown's music
// step and the manager's destruction as its audio step, after the music's.
void installAudioViewSteps();

}  // namespace orvix::engine
