/*
 * Reads and writes keyframe models: a simple model, then its frames of meshes, then its named
 * actions. Loading fills a separate KeyframeParts and moves it into the model only once every
 * field has fitted. Writing encodes the whole form in memory before the file is touched.
 */
#include "orvix/engine/character/model/keyframe_model.h"

#include <utility>

#include "byte_sources.h"
#include "model/model_codec.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {
namespace {

using model_codec::ModelReader;
using model_codec::ModelWriter;

constexpr const char* kLoad = "KeyframeModel::load";

struct KeyframeParts {
  model_codec::SimpleModelParts model;
  std::vector<std::vector<SimpleMesh>> frames;
  std::vector<std::pair<std::string, KeyframeActionInfo>> actions;
};

// The fields must be read in the order EncodeKeyframeModel() writes them. Each count is checked
// against the bytes left before its list is sized, so a damaged count cannot ask for a huge
// allocation.
template <class Source>
bool readKeyframe(ModelReader<Source>& reader, KeyframeParts& out) {
  uint32_t count = 0;
  if (!reader.simpleModel(out.model) ||
      !reader.count(count, model_codec::kSmallestFrame, "the frames"))
    return false;
  out.frames.assign(count, {});
  for (auto& frame : out.frames)
    if (!reader.meshes(frame, "the meshes of a frame")) return false;
  if (!reader.count(count, model_codec::kSmallestAction, "the actions")) return false;
  out.actions.assign(count, {});
  for (auto& [name, info] : out.actions) {
    if (!reader.text(name, "an action name") || !reader.value(info.startFrame, "an action") ||
        !reader.value(info.reserved, "an action") || !reader.value(info.frameCount, "an action") ||
        !reader.value(info.step, "an action") || !reader.value(info.framesPerSecond, "an action"))
      return false;
  }
  return true;
}

template <class Source>
bool loadKeyframe(Source source, KeyframeModel& model) {
  KeyframeParts parts;
  ModelReader<Source> reader(source);
  // On failure the model has not been touched yet, and the source is rewound for the caller.
  if (!readKeyframe(reader, parts)) {
    model_codec::LogDoesNotFit(kLoad, reader.failure(), reader.leftAtFailure());
    source.rewind();
    return false;
  }
  model_codec::TakeParts(model, std::move(parts.model));
  model.frames = std::move(parts.frames);
  // Actions are keyed by name, so when a name occurs twice the later one in the file wins.
  for (auto& [name, info] : parts.actions) model.actions[name] = info;
  return true;
}

// Returns true, after logging, when the source is null; both load() forms stop on it before
// building a reader.
bool invalid(const void* source) {
  if (source != nullptr) return false;
  kernel::LogError("[KeyframeModel::load]: Invalid params.\r\n");
  return true;
}

}  // namespace

void KeyframeModel::clear() {
  frames.clear();
  SimpleModel::clear();
}

bool KeyframeModel::write(kernel::q5File* file) const {
  if (file == nullptr) {
    kernel::LogError("[KeyframeModel::write]: Invalid params.\r\n");
    return false;
  }
  std::vector<uint8_t> bytes;
  // The file is written only if encoding succeeds, so a text too long for its length field leaves
  // it unchanged.
  return EncodeKeyframeModel(*this, bytes) &&
         model_codec::WriteAll(file, bytes, "KeyframeModel::write");
}

bool KeyframeModel::load(kernel::StreamBuffer* buffer) {
  kernel::LogInfo("KeyframeModel::load\r\n");
  if (invalid(buffer)) return false;
  return loadKeyframe(StreamSource(buffer), *this);
}

bool KeyframeModel::load(kernel::q5File* file) {
  if (invalid(file)) return false;
  return loadKeyframe(FileSource(file), *this);
}

// A change to the order or width of a field here needs the same change in readKeyframe(), as the
// form carries no field tags.
bool EncodeKeyframeModel(const KeyframeModel& model, std::vector<uint8_t>& bytes) {
  ModelWriter writer;
  writer.simpleModel(model);
  writer.count(model.frames.size());
  for (const auto& frame : model.frames) writer.meshes(frame);
  writer.count(model.actions.size());
  for (const auto& [name, info] : model.actions) {
    writer.text(name, "an action name");
    writer.value(info.startFrame);
    writer.value(info.reserved);
    writer.value(info.frameCount);
    writer.value(info.step);
    writer.value(info.framesPerSecond);
  }
  return model_codec::TakeWritten(writer, bytes, "KeyframeModel::write");
}

}  // namespace orvix::engine
