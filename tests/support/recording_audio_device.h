#pragma once
// An audio device that keeps buffers in memory: createBuffer answers the
// next id (or -1 when told to refuse, or for no data or an unknown format,
// as a real device does) and keeps a copy of the samples; every delete is
// recorded with its id. publish() registers the class and names a new
// device "$AudioDevice".
#include <cstdint>
#include <map>
#include <vector>

#include "orvix/basic/audio_device.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::test {

class RecordingAudioDevice : public orvix::basic::IAudioDevice {
 public:
  struct Buffer {
    int32_t format = 0;
    uint32_t frequency = 0;
    std::vector<uint8_t> samples;
  };

  // The id the next buffer gets.
  int32_t nextId = 1;
  // Set: every createBuffer answers -1.
  bool refuse = false;
  // What deleteBuffer answers.
  int32_t deleteAnswer = 0;
  // The live buffers by id, and every createBuffer and deleteBuffer call.
  std::map<uint32_t, Buffer> buffers;
  int createCalls = 0;
  std::vector<uint32_t> deletes;

  static orvix::utils::AutoRef<RecordingAudioDevice> publish(const char* name = "$AudioDevice") {
    q5Kernel_RegisterObjectType("RecordingAudioDevice", &create, &destroy,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    return orvix::utils::AutoRef<RecordingAudioDevice>(
        q5Kernel_CreateObject("RecordingAudioDevice", name));
  }

  int32_t createBuffer(int32_t format, const void* data, uint32_t size,
                       uint32_t frequency) override {
    ++createCalls;
    if (refuse || data == nullptr || format < 0 || format > 3) return -1;
    Buffer& buffer = buffers[static_cast<uint32_t>(nextId)];
    buffer.format = format;
    buffer.frequency = frequency;
    const auto* bytes = static_cast<const uint8_t*>(data);
    buffer.samples.assign(bytes, bytes + size);
    return nextId++;
  }
  int32_t deleteBuffer(uint32_t bufferId) override {
    deletes.push_back(bufferId);
    buffers.erase(bufferId);
    return deleteAnswer;
  }

 private:
  static orvix::kernel::q5Object* create() { return new RecordingAudioDevice; }
  static void destroy(orvix::kernel::q5Object* object) {
    delete dynamic_cast<RecordingAudioDevice*>(object);
  }
};

}  // namespace orvix::test
