#pragma once
// An audio device that keeps buffers and sources in memory and records
// every call. createBuffer answers the next id (or -1 when told to refuse,
// or for no data or an unknown format, as a real device does) and keeps a
// copy of the samples; every delete is recorded with its id. Sources get
// chosen ids; validity and the playing state are what the test sets or what
// play, pause and stop made of them. Every block of samples handed to
// createBuffer or updateBuffer is kept in order; each source keeps its queue
// of buffers, of which finishBuffers marks the oldest as played (a source
// whose whole queue has played stops, as a device's does). Each source setter keeps its last
// value per source (the device-side settings a recycled source carries).
// publish() registers the class and names a new device "$AudioDevice".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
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

  // What initialize answers, and the name it was given.
  bool initializeAnswer = true;
  std::string initializedWith;
  // The id the next source gets; set: createSource answers -1.
  int32_t nextSourceId = 100;
  bool refuseSources = false;
  // Set: queueSourceBuffers answers false.
  bool refuseQueue = false;
  // The valid sources, and those that play.
  std::set<uint32_t> sources;
  std::set<uint32_t> playing;
  // Every call after construction as "operation id args...", in order.
  std::vector<std::string> calls;
  // The last value of each source setter by source id and operation name
  // ("setSourceGain" -> "0.5").
  std::map<uint32_t, std::map<std::string, std::string>> settings;
  // Every block handed to createBuffer and updateBuffer, in order, and the
  // bytes of them all. Cleared: only the count is kept (no copy is made).
  bool keepBlocks = true;
  std::vector<std::vector<uint8_t>> handed;
  uint64_t handedBytes = 0;
  // Each source's queue (oldest first) and how many of its front have played.
  std::map<uint32_t, std::deque<uint32_t>> queues;
  std::map<uint32_t, int32_t> played;

  // Marks the next count queued buffers of the source as played.
  void finishBuffers(uint32_t id, int32_t count) {
    played[id] = std::min<int32_t>(played[id] + count, static_cast<int32_t>(queues[id].size()));
    if (played[id] == static_cast<int32_t>(queues[id].size())) playing.erase(id);
  }

  static orvix::utils::AutoRef<RecordingAudioDevice> publish(const char* name = "$AudioDevice") {
    registerClass();
    return orvix::utils::AutoRef<RecordingAudioDevice>(
        q5Kernel_CreateObject("RecordingAudioDevice", name));
  }
  // The class under its own name and as "AudioDevice_fake", the class the
  // audio manager makes for the driver "fake".
  static void registerClass() {
    for (const char* name : {"RecordingAudioDevice", "AudioDevice_fake"})
      q5Kernel_RegisterObjectType(name, &create, &destroy,
                                  &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  }

  // The calls of one operation, in order.
  std::vector<std::string> callsOf(const std::string& operation) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call.compare(0, operation.size() + 1, operation + " ") == 0 || call == operation)
        out.push_back(call);
    return out;
  }

  bool initialize(const char* deviceName) override {
    initializedWith = deviceName != nullptr ? deviceName : "(null)";
    record("initialize " + initializedWith);
    return initializeAnswer;
  }
  void shutdown() override { record("shutdown"); }
  bool setListenerPos(const float p[3]) override { return record("setListenerPos", p); }
  bool setListenerSpeed(const float v[3]) override { return record("setListenerSpeed", v); }
  bool setListenerOrientation(const float at[3], const float up[3]) override {
    record("setListenerOrientation " + vec(at) + " " + vec(up));
    return true;
  }
  bool setListenerGain(float gain) override {
    record("setListenerGain " + num(gain));
    return true;
  }
  bool isBuffer(uint32_t id) override { return id == 0 || buffers.count(id) != 0; }
  int32_t createBuffer(int32_t format, const void* data, uint32_t size,
                       uint32_t frequency) override {
    ++createCalls;
    if (refuse || data == nullptr || format < 0 || format > 3) return -1;
    Buffer& buffer = buffers[static_cast<uint32_t>(nextId)];
    buffer.format = format;
    buffer.frequency = frequency;
    handedBytes += size;
    if (keepBlocks) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      buffer.samples.assign(bytes, bytes + size);
      handed.push_back(buffer.samples);
    }
    return nextId++;
  }
  bool updateBuffer(uint32_t id, int32_t format, const void* data, uint32_t size,
                    uint32_t frequency) override {
    record("updateBuffer " + std::to_string(id) + " " + std::to_string(format) + " " +
           std::to_string(size) + " " + std::to_string(frequency));
    if (data == nullptr || format < 0 || format > 3) return false;
    handedBytes += size;
    if (!keepBlocks) return true;
    const auto* bytes = static_cast<const uint8_t*>(data);
    handed.emplace_back(bytes, bytes + size);
    auto known = buffers.find(id);
    if (known != buffers.end()) known->second.samples = handed.back();
    return true;
  }
  int32_t deleteBuffer(uint32_t bufferId) override {
    deletes.push_back(bufferId);
    buffers.erase(bufferId);
    return deleteAnswer;
  }
  bool isSource(uint32_t id) override { return sources.count(id) != 0; }
  int32_t createSource() override {
    if (refuseSources) {
      record("createSource -1");
      return -1;
    }
    const int32_t id = nextSourceId++;
    sources.insert(static_cast<uint32_t>(id));
    record("createSource " + std::to_string(id));
    return id;
  }
  int32_t deleteSource(uint32_t id) override {
    record("deleteSource " + std::to_string(id));
    sources.erase(id);
    playing.erase(id);
    settings.erase(id);
    queues.erase(id);
    played.erase(id);
    return 0;
  }
  bool setSourceBuffer(uint32_t id, uint32_t buffer) override {
    return setting(id, "setSourceBuffer", std::to_string(buffer));
  }
  bool setSourcePosRelated(uint32_t id, uint8_t on) override {
    return setting(id, "setSourcePosRelated", std::to_string(on));
  }
  bool setSourcePos(uint32_t id, const float p[3]) override {
    return setting(id, "setSourcePos", vec(p));
  }
  bool setSourceDir(uint32_t id, const float d[3]) override {
    return setting(id, "setSourceDir", vec(d));
  }
  bool setSourceSpeed(uint32_t id, const float v[3]) override {
    return setting(id, "setSourceSpeed", vec(v));
  }
  bool setSourcePitch(uint32_t id, float v) override {
    return setting(id, "setSourcePitch", num(v));
  }
  bool setSourceRolloffFactor(uint32_t id, float v) override {
    return setting(id, "setSourceRolloffFactor", num(v));
  }
  bool setSourceGain(uint32_t id, float v) override { return setting(id, "setSourceGain", num(v)); }
  bool setSourceMinGain(uint32_t id, float v) override {
    return setting(id, "setSourceMinGain", num(v));
  }
  bool setSourceMaxGain(uint32_t id, float v) override {
    return setting(id, "setSourceMaxGain", num(v));
  }
  bool setSourceLoop(uint32_t id, uint8_t on) override {
    return setting(id, "setSourceLoop", std::to_string(on));
  }
  bool setSourceRefrenceDistance(uint32_t id, float v) override {
    return setting(id, "setSourceRefrenceDistance", num(v));
  }
  bool setSourceMaxDistance(uint32_t id, float v) override {
    return setting(id, "setSourceMaxDistance", num(v));
  }
  bool setSourceConeInnerAngle(uint32_t id, float v) override {
    return setting(id, "setSourceConeInnerAngle", num(v));
  }
  bool setSourceConeOuterAngle(uint32_t id, float v) override {
    return setting(id, "setSourceConeOuterAngle", num(v));
  }
  bool setSourceConeOuterGain(uint32_t id, float v) override {
    return setting(id, "setSourceConeOuterGain", num(v));
  }
  bool isSourcePlaying(uint32_t id) override { return playing.count(id) != 0; }
  bool queueSourceBuffers(uint32_t id, uint32_t* ids, int32_t count) override {
    record("queueSourceBuffers " + std::to_string(id) + " " + std::to_string(count));
    if (refuseQueue || !isSource(id)) return false;
    for (int32_t i = 0; ids != nullptr && i < count; ++i) queues[id].push_back(ids[i]);
    return true;
  }
  bool unqueueSourceBuffers(uint32_t id, uint32_t* ids, int32_t count) override {
    record("unqueueSourceBuffers " + std::to_string(id) + " " + std::to_string(count));
    if (!isSource(id)) return false;
    for (int32_t i = 0; ids != nullptr && i < count && played[id] > 0; ++i) {
      ids[i] = queues[id].front();
      queues[id].pop_front();
      --played[id];
    }
    return true;
  }
  int32_t getSourceProcessedBufferCount(uint32_t id) override {
    auto known = played.find(id);
    return known != played.end() ? known->second : 0;
  }
  bool play(uint32_t id) override {
    record("play " + std::to_string(id));
    if (!isSource(id)) return false;
    playing.insert(id);
    return true;
  }
  bool pause(uint32_t id) override {
    record("pause " + std::to_string(id));
    playing.erase(id);
    return isSource(id);
  }
  bool stop(uint32_t id) override {
    record("stop " + std::to_string(id));
    playing.erase(id);
    return isSource(id);
  }

  static std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
  }
  static std::string vec(const float v[3]) { return num(v[0]) + "," + num(v[1]) + "," + num(v[2]); }

 private:
  void record(std::string call) { calls.push_back(std::move(call)); }
  bool record(const char* operation, const float v[3]) {
    record(std::string(operation) + " " + vec(v));
    return true;
  }
  bool setting(uint32_t id, const char* operation, const std::string& value) {
    record(std::string(operation) + " " + std::to_string(id) + " " + value);
    if (!isSource(id)) return false;
    settings[id][operation] = value;
    return true;
  }

  static orvix::kernel::q5Object* create() { return new RecordingAudioDevice; }
  static void destroy(orvix::kernel::q5Object* object) {
    delete dynamic_cast<RecordingAudioDevice*>(object);
  }
};

}  // namespace orvix::test
