#pragma once
// The field readers and writers that the model files share. The reader
// takes its bytes from a FileSource or a StreamSource (byte_sources.h) and
// checks every count against the bytes left, by the fewest bytes one
// element can take, before it sizes a list; the first field that does not
// fit stops the reading and is remembered for the caller's Error line. The
// writer builds the whole form in memory, so a refused text writes nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvix/engine/character/model/simple_model.h"

namespace orvix::kernel {
class StreamBuffer;
}

namespace orvix::engine::model_codec {

static_assert(sizeof(math::Vector3f) == 12 && std::is_trivially_copyable_v<math::Vector3f>,
              "vector lists are read and written as packed floats");

// The fewest bytes an element of each list takes.
inline constexpr size_t kSmallestText = 2;
inline constexpr size_t kVectorBytes = 12;
inline constexpr size_t kIndexBlockBytes = 48;
inline constexpr size_t kFaceBytes = 2 + 3 * kIndexBlockBytes;
inline constexpr size_t kSmallestVectorList = 4;
inline constexpr size_t kSmallestMesh = 2 + 4 * 4 + 4 + 4;
inline constexpr size_t kExtraRecordBytes = 16;
inline constexpr size_t kSmallestSkinRef = 2 + 4;
inline constexpr size_t kSmallestFrame = 4;
// An action: its name, then four u16 fields and a float (12 bytes).
inline constexpr size_t kSmallestAction = 2 + 12;
inline constexpr size_t kLongestText = 0xffff;

// The simple model's part of a model file, read apart from the model so
// that a file that does not fit leaves the model as it was.
struct SimpleModelParts {
  math::Vector3f boxCentre;
  math::Vector3f boxSize;
  std::vector<SimpleMesh> meshes;
  std::vector<ModelExtraRecord> extraRecords;
  std::vector<MeshSkinRef> skinRefs;
};

inline void TakeParts(SimpleModel& model, SimpleModelParts&& parts) {
  model.boxCentre = parts.boxCentre;
  model.boxSize = parts.boxSize;
  model.meshes = std::move(parts.meshes);
  model.extraRecords = std::move(parts.extraRecords);
  model.skinRefs = std::move(parts.skinRefs);
}

template <class Source>
class ModelReader {
 public:
  explicit ModelReader(Source& source) : source_(source) {}

  // The first field that did not fit, or null.
  const char* failure() const { return failure_; }
  // The bytes that were left when it did not fit.
  size_t leftAtFailure() const { return leftAtFailure_; }

  bool take(void* out, size_t count, const char* what) {
    if (failure_ != nullptr) return false;
    const size_t left = source_.left();
    if (source_.take(out, count)) return true;
    fail(what, left);
    return false;
  }
  template <class T>
  bool value(T& out, const char* what) {
    return take(&out, sizeof out, what);
  }
  // A count of elements that take at least `smallest` bytes each.
  bool count(uint32_t& out, size_t smallest, const char* what) {
    if (!value(out, what)) return false;
    if (out <= source_.left() / smallest) return true;
    fail(what, source_.left());
    return false;
  }

  bool text(std::string& out, const char* what) {
    uint16_t length = 0;
    if (!value(length, what)) return false;
    if (length == 0) {
      out.clear();
      return true;
    }
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    if (!take(bytes.data(), bytes.size(), what)) return false;
    out.assign(bytes.c_str(), strnlen(bytes.c_str(), length));
    return true;
  }

  bool vectors(std::vector<math::Vector3f>& out, const char* what) {
    uint32_t size = 0;
    if (!count(size, kVectorBytes, what)) return false;
    out.assign(size, math::Vector3f());
    return take(out.data(), size * kVectorBytes, what);
  }

  bool face(MeshFace& out) {
    uint8_t bytes[kFaceBytes];
    if (!take(bytes, sizeof bytes, "a face")) return false;
    std::memcpy(&out.group, bytes, 2);
    // The block is stored three times; the last copy is the one kept.
    const uint8_t* block = bytes + 2 + 2 * kIndexBlockBytes;
    std::memcpy(out.vertex, block, 12);
    std::memcpy(out.texCoord1, block + 12, 12);
    std::memcpy(out.texCoord2, block + 24, 12);
    std::memcpy(out.reserved, block + 36, 12);
    return true;
  }

  bool mesh(SimpleMesh& out) {
    uint32_t faceCount = 0;
    uint32_t listCount = 0;
    if (!text(out.name, "a mesh name") || !vectors(out.positions, "the positions") ||
        !vectors(out.normals, "the normals") ||
        !vectors(out.texCoords1, "the first texture coordinates") ||
        !vectors(out.texCoords2, "the second texture coordinates") ||
        !count(faceCount, kFaceBytes, "the faces"))
      return false;
    out.faces.assign(faceCount, MeshFace());
    for (MeshFace& face : out.faces)
      if (!this->face(face)) return false;
    if (!count(listCount, kSmallestVectorList, "the vertex lists")) return false;
    out.vertexLists.assign(listCount, {});
    for (auto& list : out.vertexLists)
      if (!vectors(list, "a vertex list")) return false;
    return true;
  }

  bool meshes(std::vector<SimpleMesh>& out, const char* what) {
    uint32_t size = 0;
    if (!count(size, kSmallestMesh, what)) return false;
    out.assign(size, SimpleMesh());
    for (SimpleMesh& one : out)
      if (!mesh(one)) return false;
    return true;
  }

  bool simpleModel(SimpleModelParts& out) {
    float box[6];
    uint32_t size = 0;
    if (!take(box, sizeof box, "the box") || !meshes(out.meshes, "the meshes")) return false;
    out.boxCentre = math::Vector3f(box[0], box[1], box[2]);
    out.boxSize = math::Vector3f(box[3], box[4], box[5]);
    if (!count(size, kExtraRecordBytes, "the extra records")) return false;
    out.extraRecords.assign(size, ModelExtraRecord{});
    if (!take(out.extraRecords.data(), size * kExtraRecordBytes, "the extra records")) return false;
    if (!count(size, kSmallestSkinRef, "the skin references")) return false;
    out.skinRefs.assign(size, MeshSkinRef());
    for (MeshSkinRef& ref : out.skinRefs)
      if (!skinRef(ref)) return false;
    return true;
  }

  bool skinRef(MeshSkinRef& out) {
    uint32_t size = 0;
    if (!text(out.groupName, "a skin group name") || !count(size, kSmallestText, "the skin names"))
      return false;
    out.skinNames.assign(size, std::string());
    for (std::string& name : out.skinNames)
      if (!text(name, "a skin name")) return false;
    return true;
  }

 private:
  void fail(const char* what, size_t left) {
    if (failure_ != nullptr) return;
    failure_ = what;
    leftAtFailure_ = left;
  }

  Source& source_;
  const char* failure_ = nullptr;
  size_t leftAtFailure_ = 0;
};

class ModelWriter {
 public:
  std::vector<uint8_t> bytes;
  // The first text too long for its length field, or null.
  const char* refused = nullptr;

  void raw(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + count);
  }
  template <class T>
  void value(T number) {
    raw(&number, sizeof number);
  }
  void count(size_t size) { value(static_cast<uint32_t>(size)); }

  void text(const std::string& text, const char* what) {
    if (text.size() > kLongestText) {
      if (refused == nullptr) refused = what;
      return;
    }
    value(static_cast<uint16_t>(text.size()));
    if (text.empty()) return;
    raw(text.data(), text.size());
    bytes.push_back(0);
  }

  void vectors(const std::vector<math::Vector3f>& list) {
    count(list.size());
    raw(list.data(), list.size() * kVectorBytes);
  }

  void face(const MeshFace& face) {
    value(face.group);
    for (int copy = 0; copy < 3; ++copy) {
      raw(face.vertex, 12);
      raw(face.texCoord1, 12);
      raw(face.texCoord2, 12);
      raw(face.reserved, 12);
    }
  }

  void mesh(const SimpleMesh& mesh) {
    text(mesh.name, "a mesh name");
    vectors(mesh.positions);
    vectors(mesh.normals);
    vectors(mesh.texCoords1);
    vectors(mesh.texCoords2);
    count(mesh.faces.size());
    for (const MeshFace& one : mesh.faces) face(one);
    count(mesh.vertexLists.size());
    for (const auto& list : mesh.vertexLists) vectors(list);
  }

  void meshes(const std::vector<SimpleMesh>& list) {
    count(list.size());
    for (const SimpleMesh& one : list) mesh(one);
  }

  void simpleModel(const SimpleModel& model) {
    const float box[6] = {model.boxCentre.x, model.boxCentre.y, model.boxCentre.z,
                          model.boxSize.x,   model.boxSize.y,   model.boxSize.z};
    raw(box, sizeof box);
    meshes(model.meshes);
    count(model.extraRecords.size());
    raw(model.extraRecords.data(), model.extraRecords.size() * kExtraRecordBytes);
    count(model.skinRefs.size());
    for (const MeshSkinRef& ref : model.skinRefs) skinRef(ref);
  }

  void skinRef(const MeshSkinRef& ref) {
    text(ref.groupName, "a skin group name");
    count(ref.skinNames.size());
    for (const std::string& name : ref.skinNames) text(name, "a skin name");
  }
};

// The optimised forms of the model files open with "OPT_PGS" and a u32
// version.
inline constexpr char kOptimisedMagic[7] = {'O', 'P', 'T', '_', 'P', 'G', 'S'};
inline constexpr size_t kOptimisedHeadBytes = sizeof kOptimisedMagic + 4;

// Writes the optimised form's head.
void WriteOptimisedHead(ModelWriter& writer, uint32_t version);
// When the buffer's next bytes are an optimised head, moves past it and
// gives its version; otherwise false, the buffer where it was.
bool TakeOptimisedHead(kernel::StreamBuffer* buffer, uint32_t* version);

// Logs why a reading stopped: "[label]: <what> does not fit in the <n>
// bytes left; the file is refused."
void LogDoesNotFit(const char* label, const char* what, size_t left);
// Logs a refused text: "[label]: <what> is longer than 65535 bytes; nothing
// is written."
void LogRefusedText(const char* label, const char* what);
// Hands over the writer's bytes; false (with an Error line, the bytes
// empty) when it refused a text.
bool TakeWritten(ModelWriter& writer, std::vector<uint8_t>& bytes, const char* label);
// Writes the bytes in one call; false (with an Error line) when the file
// takes fewer.
bool WriteAll(kernel::q5File* file, const std::vector<uint8_t>& bytes, const char* label);
// As many bytes as the file gives, up to its size, from its read
// position.
std::vector<uint8_t> ReadWholeFile(kernel::q5File* file);

}  // namespace orvix::engine::model_codec
