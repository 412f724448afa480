#pragma once
// The recording device's arrays and occlusion queries: vertex and index
// arrays in CPU memory that keep their bytes and every update, and queries
// that answer from a script the test writes. Each is named by a letter and
// a serial ("v1", "i2", "q3") in the device's call log.
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::test {

using RecordCall = std::function<void(const std::string&)>;

// What both array kinds keep: the name, the byte count of every UpdateData
// in order, and the lost flag that the test sets to stand for a lost
// device.
class RecordedStore {
 public:
  RecordedStore(std::string name, RecordCall record)
      : name(std::move(name)), record_(std::move(record)) {}

  const std::string name;
  std::vector<uint32_t> updates;
  bool lost = false;

 protected:
  // Records the update and copies at most capacity bytes.
  void write(void* target, uint32_t capacity, const void* data, uint32_t size) {
    record_("UpdateData " + name + " " + std::to_string(size));
    updates.push_back(size);
    if (size > capacity) size = capacity;
    if (size != 0) std::memcpy(target, data, size);
  }
  void restore() {
    record_("Restore " + name);
    lost = false;
  }

 private:
  RecordCall record_;
};

class RecordedVertexArray : public orvix::glrender::IVertexArray, public RecordedStore {
 public:
  RecordedVertexArray(std::string name, uint32_t format, uint32_t count, RecordCall record)
      : IVertexArray(nullptr, format, 0, orvix::glrender::VertexSizeOf(format) * count),
        RecordedStore(std::move(name), std::move(record)),
        bytes(size_) {}

  void* GetDataPointer(uint32_t attribute) override {
    using namespace orvix::glrender;
    if (!IsSingleAttribute(attribute) || attribute == STREAM_BLENDED_POSITION ||
        (attribute & format_) == 0)
      return kNoCommonBit;
    return bytes.data() + AttributeOffset(format_, attribute);
  }
  void* GetDataOffset(uint32_t byteOffset) override { return bytes.data() + byteOffset; }
  void* Lock(orvix::glrender::LockMode, uint32_t, uint32_t) override { return bytes.data(); }
  void Unlock() override {}
  bool UpdateData(const void* data, uint32_t size) override {
    write(bytes.data(), size_, data, size);
    return true;
  }
  bool IsLost() override { return lost; }
  void ClearLost() override { restore(); }

  std::vector<uint8_t> bytes;
};

class RecordedIndexArray : public orvix::glrender::IIndexArray, public RecordedStore {
 public:
  RecordedIndexArray(std::string name, uint32_t count, RecordCall record)
      : IIndexArray(nullptr, 0, 2 * count),
        RecordedStore(std::move(name), std::move(record)),
        indices(count) {}

  uint16_t* Lock(orvix::glrender::LockMode, uint32_t, uint32_t) override { return indices.data(); }
  void Unlock() override {}
  bool UpdateData(const void* data, uint32_t bytes) override {
    write(indices.data(), size_, data, bytes);
    return true;
  }
  bool IsLost() override { return lost; }
  void ClearLost() override { restore(); }

  std::vector<uint16_t> indices;
};

// One answer of a query's script: still pending, or the pixels counted.
struct QueryAnswer {
  bool pending = false;
  uint32_t pixels = 0;
};

class RecordedOcclusionQuery : public orvix::glrender::IHardwareOccludeQuery {
 public:
  RecordedOcclusionQuery(orvix::glrender::IRenderDevice* device, std::string name,
                         std::deque<QueryAnswer> script, RecordCall record)
      : IHardwareOccludeQuery(device),
        name(std::move(name)),
        answers(std::move(script)),
        record_(std::move(record)) {}

  void Begin() override {
    IHardwareOccludeQuery::Begin();
    pixels_ = kUnknownPixels;
    record_("Begin " + name);
  }
  void End() override { record_("End " + name); }
  // Takes answers until one is not pending; an empty script answers the
  // unknown count.
  bool GetResult(uint32_t* pixelsOut) override {
    record_("GetResult " + name);
    QueryAnswer answer{false, kUnknownPixels};
    while (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
      if (!answer.pending) break;
    }
    pending_ = false;
    if (pixelsOut != nullptr) *pixelsOut = answer.pending ? kUnknownPixels : answer.pixels;
    return true;
  }
  // Takes the next answer; with none left the query stays pending.
  bool Poll(uint32_t* pixelsOut) override {
    record_("Poll " + name);
    if (answers.empty()) {
      if (pixelsOut != nullptr) *pixelsOut = kUnknownPixels;
      return true;
    }
    const QueryAnswer answer = answers.front();
    answers.pop_front();
    pending_ = answer.pending;
    if (pixelsOut != nullptr) *pixelsOut = answer.pending ? kUnknownPixels : answer.pixels;
    return answer.pending;
  }

  const std::string name;
  std::deque<QueryAnswer> answers;

 private:
  RecordCall record_;
};

}  // namespace orvix::test
