/*
 * Moves simple meshes and models between memory, VFS files and stream buffers. Writing encodes the
 * whole record into a byte vector and hands it to the file in one call, so a text too long for its
 * length field leaves the file untouched. Loading reads the record into a temporary, and the
 * target takes that over only when the read succeeded; otherwise the source is put back and the
 * target keeps its contents. The last function registers the model classes with the engine.
 */
#include "orvix/engine/character/model/simple_model.h"

#include <cstring>
#include <memory>
#include <utility>

#include "byte_sources.h"
#include "model/model_codec.h"
#include "orvix/engine/character/model/core_drawable_keyframe.h"
#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {

namespace model_codec {

void LogDoesNotFit(const char* label, const char* what, size_t left) {
  kernel::LogError("[%s]: %s does not fit in the %zu bytes left; the file is refused.\r\n", label,
                   what, left);
}

void LogRefusedText(const char* label, const char* what) {
  kernel::LogError("[%s]: %s is longer than 65535 bytes; nothing is written.\r\n", label, what);
}

// writer.refused is both flag and log text: null means the encoding is whole. bytes is emptied
// before the test, so after a refusal the caller holds nothing rather than a stale or partial
// encoding.
bool TakeWritten(ModelWriter& writer, std::vector<uint8_t>& bytes, const char* label) {
  bytes.clear();
  if (writer.refused != nullptr) {
    LogRefusedText(label, writer.refused);
    return false;
  }
  bytes = std::move(writer.bytes);
  return true;
}

// No bytes count as success and the file is not called. A short write is a failure, but what the
// file already took is not undone here.
bool WriteAll(kernel::q5File* file, const std::vector<uint8_t>& bytes, const char* label) {
  if (bytes.empty()) return true;
  const uint32_t written = file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (written == bytes.size()) return true;
  kernel::LogError("[%s]: the file took %u of %zu bytes.\r\n", label, written, bytes.size());
  return false;
}

void WriteOptimisedHead(ModelWriter& writer, uint32_t version) {
  writer.raw(kOptimisedMagic, sizeof kOptimisedMagic);
  writer.value(version);
}

// Only looks at the bytes until the magic matches: on false neither the position nor *version has
// changed, so the caller can read the same bytes as another format. The size test comes first,
// since memcmp could otherwise read beyond the data.
bool TakeOptimisedHead(kernel::StreamBuffer* buffer, uint32_t* version) {
  const size_t left = buffer->dataSize() - buffer->position();
  if (left < kOptimisedHeadBytes ||
      std::memcmp(buffer->current(), kOptimisedMagic, sizeof kOptimisedMagic) != 0)
    return false;
  std::memcpy(version, buffer->current() + sizeof kOptimisedMagic, 4);
  buffer->seek(static_cast<int32_t>(buffer->position() + kOptimisedHeadBytes), 0);
  return true;
}

// A size of zero or less gives an empty vector without a read. Otherwise the vector is cut to the
// count Read returned, so a short read leaves no zero padding at the end.
std::vector<uint8_t> ReadWholeFile(kernel::q5File* file) {
  const int32_t size = file->GetSize();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  const uint32_t read =
      bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  bytes.resize(read);
  return bytes;
}

}  // namespace model_codec

namespace {

using model_codec::ModelReader;
using model_codec::SimpleModelParts;

constexpr const char* kMeshLoad = "SimpleMesh::load";
constexpr const char* kModelLoad = "SimpleModel::load";

// Runs one read over a source; a read that stops puts the source back and
// logs what did not fit.
template <class Source, class Read>
bool readWhole(Source source, const char* label, Read read) {
  ModelReader<Source> reader(source);
  if (read(reader)) return true;
  model_codec::LogDoesNotFit(label, reader.failure(), reader.leftAtFailure());
  source.rewind();
  return false;
}

template <class Source>
bool loadMesh(Source source, SimpleMesh& mesh) {
  // Filled instead of mesh, because a read can stop halfway; the caller's mesh is replaced in one
  // move at the end.
  SimpleMesh read;
  if (!readWhole(source, kMeshLoad, [&](auto& reader) { return reader.mesh(read); })) return false;
  mesh = std::move(read);
  return true;
}

template <class Source>
bool loadModel(Source source, SimpleModel& model) {
  SimpleModelParts parts;
  if (!readWhole(source, kModelLoad, [&](auto& reader) { return reader.simpleModel(parts); }))
    return false;
  model_codec::TakeParts(model, std::move(parts));
  return true;
}

bool refusedNull(const void* source, const char* label, const char* what) {
  if (source != nullptr) return false;
  kernel::LogError("[%s]: You must appoint a VFS file to %s.\r\n", label, what);
  return true;
}

}  // namespace

void SimpleMesh::clear() { *this = SimpleMesh(); }

// The name counts too: two meshes of equal shape but different names differ. No tolerance is added
// to the members' own comparison.
bool SimpleMesh::operator==(const SimpleMesh& other) const {
  return name == other.name && positions == other.positions && normals == other.normals &&
         texCoords1 == other.texCoords1 && texCoords2 == other.texCoords2 &&
         vertexLists == other.vertexLists && faces == other.faces;
}

bool SimpleMesh::write(kernel::q5File* file) const {
  if (refusedNull(file, "SimpleMesh::write", "write")) return false;
  model_codec::ModelWriter writer;
  writer.mesh(*this);
  std::vector<uint8_t> bytes;
  return model_codec::TakeWritten(writer, bytes, "SimpleMesh::write") &&
         model_codec::WriteAll(file, bytes, "SimpleMesh::write");
}

bool SimpleMesh::load(kernel::StreamBuffer* buffer) {
  if (refusedNull(buffer, kMeshLoad, "load")) return false;
  return loadMesh(StreamSource(buffer), *this);
}

bool SimpleMesh::load(kernel::q5File* file) {
  if (refusedNull(file, kMeshLoad, "load")) return false;
  return loadMesh(FileSource(file), *this);
}

// Reads the file to memory and parses there. When the parse stops, it is the memory buffer that is
// put back, not the file, whose position stays where the read left it. bytes is declared before
// buffer and so outlives it.
bool SimpleModel::loadWhole(kernel::q5File* file) {
  if (refusedNull(file, kModelLoad, "load")) return false;
  const std::vector<uint8_t> bytes = model_codec::ReadWholeFile(file);
  kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return load(&buffer);
}

void SimpleModel::clear() {
  meshes.clear();
  extraRecords.clear();
  skinRefs.clear();
}

bool SimpleModel::write(kernel::q5File* file) const {
  if (refusedNull(file, "SimpleModel::write", "write")) return false;
  std::vector<uint8_t> bytes;
  return EncodeSimpleModel(*this, bytes) &&
         model_codec::WriteAll(file, bytes, "SimpleModel::write");
}

bool SimpleModel::load(kernel::StreamBuffer* buffer) {
  if (refusedNull(buffer, kModelLoad, "load")) return false;
  return loadModel(StreamSource(buffer), *this);
}

bool SimpleModel::load(kernel::q5File* file) {
  if (refusedNull(file, kModelLoad, "load")) return false;
  return loadModel(FileSource(file), *this);
}

// Replaces the contents of bytes rather than appending; they are empty after false.
bool EncodeSimpleModel(const SimpleModel& model, std::vector<uint8_t>& bytes) {
  model_codec::ModelWriter writer;
  writer.simpleModel(model);
  return model_codec::TakeWritten(writer, bytes, "SimpleModel::write");
}

void SetModelEngineClasses() {
  setEngineClass<SimpleModel>("SimpleModel",
                              &kernel::q5Object::q5Object_ScriptInterface::Instance());
  setEngineClass<CoreDrawableModel>("CoreDrawable",
                                    &kernel::q5Object::q5Object_ScriptInterface::Instance());
  setEngineClass<KeyframeModel>("KeyframeModel",
                                &kernel::q5Object::q5Object_ScriptInterface::Instance());
  setEngineClass<CoreDrawableKeyframe>("CoreDrawableKeyframe",
                                       &kernel::q5Object::q5Object_ScriptInterface::Instance());
}

}  // namespace orvix::engine
