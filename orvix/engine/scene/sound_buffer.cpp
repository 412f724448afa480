// Sound buffers: a WAV file moved into a buffer of the audio device, and
// that buffer deleted again with the resource.
#include "orvix/engine/sound_buffer.h"

#include "orvix/basic/audio_device.h"
#include "orvix/basic/wav_reader.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

using orvix::basic::IAudioDevice;

namespace {

// Reads WAV samples from the source stream, hands them to the audio device and keeps the returned
// id with a weak reference to that device, which the destructor needs to delete the buffer. Every
// path through loadToDevice also calls the base loadToDevice, on failure too, once the stream is
// no longer needed.
constexpr const char* kAudioDeviceName = "$AudioDevice";

IAudioDevice* audioDevice(const kernel::AutorefObject& object) {
  return dynamic_cast<IAudioDevice*>(object.get());
}

}  // namespace

sndBuffer::~sndBuffer() {
  if (bufferId_ < 0) return;
  // The weak reference does not keep the device alive; if it is already gone, the cast yields null
  // and the deletion is skipped.
  const kernel::AutorefObject object = device_.lock();
  if (IAudioDevice* device = audioDevice(object))
    device->deleteBuffer(static_cast<uint32_t>(bufferId_));
}

bool sndBuffer::loadToDevice() {
  const kernel::AutorefObject object = q5Kernel_FindObject(kAudioDeviceName);
  IAudioDevice* device = audioDevice(object);
  kernel::FileStream* stream = getSourceStream();
  if (device == nullptr || stream == nullptr) {
    q5Resource::loadToDevice();
    return false;
  }
  uint8_t* samples = nullptr;
  if (!basic::LoadWAV(stream, &format_, &samples, &size_, &frequency_)) {
    kernel::LogError("[sndBuffer::ReadFromFile]: load audio file failed.\r\n");
    q5Resource::loadToDevice();
    return false;
  }
  const int32_t id = device->createBuffer(format_, samples, size_, frequency_);
  // Freed before the id is checked, so a failed createBuffer releases the samples too.
  basic::FreeWAVData(samples);
  q5Resource::loadToDevice();
  if (id < 0) {
    kernel::LogError("[sndBuffer::ReadFromFile]: IAudioDevice::createBuffer failed.\r\n");
    return false;
  }
  bufferId_ = id;
  device_ = kernel::WeakObjectRef(object);
  return true;
}

}  // namespace orvix::engine
