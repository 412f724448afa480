// Sound sources: the device source made on first use, the buffer attached
// once it is on the device, the late start, and the forwarding setters.
#include "orvix/engine/audio/snd_source.h"

#include "orvix/basic/audio_device.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

using orvix::basic::IAudioDevice;
using orvix::math::Vector3f;

namespace {

// The manager's device; a manager that does not exist has none.
IAudioDevice* currentDevice() {
  audManager* manager = audManager::existing();
  return manager != nullptr ? manager->device() : nullptr;
}

// Without a manager the factor is 1.0, so a source's own gain passes through unscaled.
float masterVolume() {
  audManager* manager = audManager::existing();
  return manager != nullptr ? manager->getMasterVolume() : 1.0f;
}

// The member id is signed so that -1 can mean no source, while the device takes unsigned ids. Cast
// unchecked, -1 would become 4294967295, which is why validDevice() turns negative ids away first.
uint32_t deviceId(int32_t id) { return static_cast<uint32_t>(id); }

}  // namespace

// The device source goes before the buffer reference, because the device will not delete a buffer
// that a source still holds.
sndSource::~sndSource() {
  releaseDeviceSource();
  buffer_ = nullptr;
}

// The device refuses to delete a buffer that a source holds, and to change
// the buffer of a source that plays: a new buffer stops a playing source,
// and the one attached is kept until another takes its place or the device
// source goes.
bool sndSource::attach(IAudioDevice& device) {
  // Setting the same buffer again ends here, so it neither stops nor restarts a playing source.
  if (attached_ == buffer_) return true;
  if (attached_ && device.isSourcePlaying(deviceId(sourceId_))) device.stop(deviceId(sourceId_));
  if (!device.setSourceBuffer(deviceId(sourceId_), static_cast<uint32_t>(buffer_->getBufferId())))
    return false;
  // Recorded only after the device accepted the buffer: a refused one still differs from
  // attached_, and the former buffer stays referenced as long as the source holds it.
  attached_ = buffer_;
  return true;
}

// Returns the device only if it knows sourceId_. A positive answer is remembered in confirmedBy_,
// so isSource() is asked again only when the current device is a different one; a negative answer
// is not remembered.
IAudioDevice* sndSource::validDevice() {
  IAudioDevice* device = currentDevice();
  if (device == nullptr || sourceId_ < 0) return nullptr;
  if (device == confirmedBy_) return device;
  if (!device->isSource(deviceId(sourceId_))) return nullptr;
  confirmedBy_ = device;
  return device;
}

bool sndSource::makeDeviceSource() {
  IAudioDevice* device = currentDevice();
  if (device == nullptr) return false;
  if (validDevice() != nullptr) return true;
  // Reached on first use or when the current device does not know the old id. A new source holds
  // no buffer, so a leftover attached_ would make attach() report success without setting one.
  confirmedBy_ = nullptr;
  attached_ = nullptr;
  sourceId_ = device->createSource();
  return validDevice() != nullptr;
}

// A buffer that is still loading is accepted too, and refreshBuffer() attaches it later; only
// RES_STATE_NONE is refused at that point. The device source is made first, so a failure there
// leaves the earlier buffer_ in place.
bool sndSource::setBuffer(const orvix::utils::AutoRef<sndBuffer>& buffer) {
  IAudioDevice* device = currentDevice();
  if (!buffer || device == nullptr) return false;
  if (!makeDeviceSource()) return false;
  buffer_ = buffer;
  bufferReady_ = buffer_->checkLoaded();
  if (bufferReady_) {
    attach(*device);
    return true;
  }
  // An earlier buffer stays attached until this one is ready.
  return buffer_->getState() != orvix::kernel::RES_STATE_NONE;
}

// Completes a setBuffer() whose buffer was not loaded yet: once it is, it is attached and started
// here. bufferReady_ then stays true, so later calls return at the first line and do not start it
// again.
bool sndSource::refreshBuffer(IAudioDevice* device) {
  if (bufferReady_ || !buffer_) return bufferReady_;
  bufferReady_ = buffer_->checkLoaded();
  if (bufferReady_ && device != nullptr && attach(*device)) device->play(deviceId(sourceId_));
  return bufferReady_;
}

void sndSource::update(uint32_t, float) { update(currentDevice()); }

void sndSource::update(IAudioDevice* device) {
  if (device == nullptr) return;
  refreshBuffer(device);
}

// A buffer still loading counts as playing, so a caller that polls does not take the sound for
// finished before its late start. The poll itself can trigger that start, just as update() does.
bool sndSource::isPlaying() {
  if (!bufferReady_) {
    if (!buffer_) return false;
    if (!refreshBuffer(currentDevice())) {
      const uint32_t state = buffer_->getState();
      return state != orvix::kernel::RES_STATE_NONE && state != orvix::kernel::RES_STATE_FAILED;
    }
  }
  IAudioDevice* device = validDevice();
  return device != nullptr && device->isSourcePlaying(deviceId(sourceId_));
}

bool sndSource::play() {
  IAudioDevice* device = validDevice();
  if (device == nullptr || !bufferReady_) return false;
  // The gain is sent again on each play, which brings in a master volume or gain_ that changed
  // while no valid source existed.
  device->setSourceGain(deviceId(sourceId_), masterVolume() * gain_);
  return device->play(deviceId(sourceId_));
}

bool sndSource::stop() {
  IAudioDevice* device = validDevice();
  return device != nullptr && device->stop(deviceId(sourceId_));
}

// Succeeds even without a device, since gain_ keeps the value for later.
bool sndSource::setGain(float gain) {
  gain_ = gain;
  applyGain();
  return true;
}

// The device receives only the product: a master volume of 0.5 and a gain_ of 0.8 give 0.4. After
// a master volume change this has to run again.
void sndSource::applyGain() {
  if (IAudioDevice* device = validDevice())
    device->setSourceGain(deviceId(sourceId_), masterVolume() * gain_);
}

namespace {

// The call is skipped and false returned when there is no valid source. Unlike gain_, the
// forwarded values are not stored here, so the caller has to set them again.
template <class Call>
bool forward(IAudioDevice* device, int32_t sourceId, Call call) {
  return device != nullptr && call(*device, deviceId(sourceId));
}

}  // namespace

bool sndSource::setPosRelated(bool relative) {
  return forward(validDevice(), sourceId_, [&](IAudioDevice& d, uint32_t id) {
    return d.setSourcePosRelated(id, relative ? 1 : 0);
  });
}

bool sndSource::setPos(const Vector3f& position) {
  const float v[3] = {position.x, position.y, position.z};
  return forward(validDevice(), sourceId_,
                 [&](IAudioDevice& d, uint32_t id) { return d.setSourcePos(id, v); });
}

bool sndSource::setDir(const Vector3f& direction) {
  const float v[3] = {direction.x, direction.y, direction.z};
  return forward(validDevice(), sourceId_,
                 [&](IAudioDevice& d, uint32_t id) { return d.setSourceDir(id, v); });
}

bool sndSource::setSpeed(const Vector3f& velocity) {
  const float v[3] = {velocity.x, velocity.y, velocity.z};
  return forward(validDevice(), sourceId_,
                 [&](IAudioDevice& d, uint32_t id) { return d.setSourceSpeed(id, v); });
}

bool sndSource::setLoop(bool loop) {
  return forward(validDevice(), sourceId_,
                 [&](IAudioDevice& d, uint32_t id) { return d.setSourceLoop(id, loop ? 1 : 0); });
}

// The float setters: one device operation each.
#define ORVIX_SOURCE_FLOAT(setter, operation)                                             \
  bool sndSource::setter(float value) {                                                   \
    return forward(validDevice(), sourceId_,                                              \
                   [&](IAudioDevice& d, uint32_t id) { return d.operation(id, value); }); \
  }
ORVIX_SOURCE_FLOAT(setPitch, setSourcePitch)
ORVIX_SOURCE_FLOAT(setRolloffFactor, setSourceRolloffFactor)
ORVIX_SOURCE_FLOAT(setMinGain, setSourceMinGain)
ORVIX_SOURCE_FLOAT(setMaxGain, setSourceMaxGain)
ORVIX_SOURCE_FLOAT(setReferenceDistance, setSourceRefrenceDistance)
ORVIX_SOURCE_FLOAT(setMaxDistance, setSourceMaxDistance)
ORVIX_SOURCE_FLOAT(setConeInnerAngle, setSourceConeInnerAngle)
ORVIX_SOURCE_FLOAT(setConeOuterAngle, setSourceConeOuterAngle)
ORVIX_SOURCE_FLOAT(setConeOuterGain, setSourceConeOuterGain)
#undef ORVIX_SOURCE_FLOAT

void sndSource::releaseDeviceSource() {
  if (sourceId_ >= 0) {
    // Looked up by object name rather than through the manager, so the source can be deleted even
    // when the manager is already gone. isSource() keeps an id unknown to this device from being
    // deleted on it.
    const orvix::kernel::AutorefObject object = q5Kernel_FindObject("$AudioDevice");
    auto* device = dynamic_cast<IAudioDevice*>(object.get());
    if (device != nullptr && device->isSource(deviceId(sourceId_)))
      device->deleteSource(deviceId(sourceId_));
  }
  attached_ = nullptr;
  sourceId_ = -1;
  confirmedBy_ = nullptr;
}

}  // namespace orvix::engine
