// The audio manager: the device made by driver name, the sources it made
// in creation order, the pool of parked ones, the master volume and the
// listener.
#include "orvix/engine/audio/aud_manager.h"

#include <string>

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::basic::IAudioDevice;

std::atomic<audManager*> audManager::instance_{nullptr};

audManager* audManager::instance() {
  audManager* manager = instance_.load(std::memory_order_acquire);
  if (manager != nullptr) return manager;
  auto* made = new audManager;
  if (instance_.compare_exchange_strong(manager, made, std::memory_order_acq_rel)) return made;
  delete made;
  return manager;
}

void audManager::destroyInstance() {
  audManager* manager = instance_.load(std::memory_order_acquire);
  if (manager == nullptr) return;
  // The sources go while the device lives (each deletes its device source
  // through "$AudioDevice"), then the device, then the manager.
  manager->idlePool_.clear();
  manager->sources_.clear();
  manager->device_ = nullptr;
  instance_.store(nullptr, std::memory_order_release);
  delete manager;
}

audManager::~audManager() = default;

bool audManager::initialize(const char* driver, const char* system) {
  if (driver == nullptr) {
    orvix::kernel::LogError("[audManager::initialize]: Invalid params.\r\n");
    return false;
  }
  const std::string className = std::string("AudioDevice_") + driver;
  bool existed = false;
  orvix::kernel::AutorefObject object =
      q5Kernel_CreateObject(className.c_str(), "$AudioDevice", &existed);
  // An object of another class that holds the name is no device of this
  // driver.
  if (existed && className != object->GetClassName()) object = nullptr;
  orvix::utils::AutoRef<IAudioDevice> made(object);
  if (!made || !made->initialize(system)) {
    orvix::kernel::LogError(
        "[audManager::initialize]: IAudioDevice initalize failed with driver:<%s> and "
        "system:<%s>.\r\n",
        driver, system != nullptr ? system : "");
    device_ = nullptr;
    for (const auto& source : sources_) source->confirmedBy_ = nullptr;
    return false;
  }
  device_ = made;
  // What an earlier device confirmed of the sources counts no more.
  for (const auto& source : sources_) {
    source->confirmedBy_ = nullptr;
    source->applyGain();
  }
  return true;
}

sndSource* audManager::acquireSource() {
  if (!idlePool_.empty()) {
    sndSource* source = idlePool_.back();
    idlePool_.pop_back();
    source->idle_ = false;
    return source;
  }
  if (!device_) return nullptr;
  orvix::utils::AutoRef<sndSource> made(q5Kernel_CreateObject("sndSource"));
  if (!made) return nullptr;
  // The device source comes at once, so that the first user's settings,
  // made before its setBuffer, reach it.
  made->makeDeviceSource();
  sources_.push_back(made);
  return made.get();
}

void audManager::update(uint32_t, float) {
  IAudioDevice* device = device_.get();
  if (device == nullptr) return;
  for (const auto& source : sources_) {
    source->update(device);
    // A source someone else still holds by a counted reference stays theirs.
    if (source->idle_ || source->getRefCount() > 1 || source->isPlaying()) continue;
    idlePool_.push_back(source.get());
    source->idle_ = true;
  }
}

void audManager::setMasterVolume(float volume) {
  if (volume == masterVolume_) return;
  masterVolume_ = volume;
  if (!device_) return;
  for (const auto& source : sources_) source->applyGain();
}

void audManager::setListenerPos(const orvix::math::Vector3f& position) {
  if (!device_) return;
  const float v[3] = {position.x, position.y, position.z};
  device_->setListenerPos(v);
}

void audManager::setListenerOrientation(const orvix::math::Vector3f& at,
                                        const orvix::math::Vector3f& up) {
  if (!device_) return;
  const float a[3] = {at.x, at.y, at.z};
  const float u[3] = {up.x, up.y, up.z};
  device_->setListenerOrientation(a, u);
}

}  // namespace orvix::engine
