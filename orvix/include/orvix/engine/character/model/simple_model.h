#pragma once
// The source form of a static model: meshes of plain vertex lists and
// indexed faces, grouped into sub-meshes across meshes by the faces' group,
// with one skin reference per sub-mesh. Little-endian, no padding, no magic:
//
//   model:  box centre (3 floats), box size (3 floats), u32 mesh count and
//           the meshes, u32 count of extra records (4 floats each), u32
//           count of skin references (group name, u32 count of skin names)
//   mesh:   name, positions, normals, first and second texture coordinates
//           (each a u32 count of 3 floats), u32 face count and the faces,
//           u32 count of vertex lists (each a u32 count of 3 floats)
//   face:   u16 group, then the same 48-byte block three times: three
//           vertex, three first and three second texture-coordinate and
//           three reserved indices, each u32 (a reader keeps the third)
//   string: u16 length L; when L is not 0, the L characters and a zero
//
// Readers check every count and length against the bytes left before they
// make anything from it: a record that does not fit is an Error line, false,
// the object as it was and the source back where the record began.
// "SimpleModel" is made by class name through the object factory.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/object.h"
#include "orvix/math/vector3f.h"

namespace orvix::kernel {
class q5File;
class StreamBuffer;
}  // namespace orvix::kernel

namespace orvix::engine {

struct MeshFace {
  uint16_t group = 0;       // the sub-mesh, and the index of its skin reference
  uint32_t vertex[3] = {};  // positions; the same index selects the normal
  uint32_t texCoord1[3] = {};
  uint32_t texCoord2[3] = {};
  uint32_t reserved[3] = {};  // carried, never used

  bool operator==(const MeshFace& other) const = default;
};

class SimpleMesh {
 public:
  SimpleMesh() = default;
  SimpleMesh(const SimpleMesh&) = default;
  SimpleMesh& operator=(const SimpleMesh&) = default;
  SimpleMesh(SimpleMesh&&) = default;
  SimpleMesh& operator=(SimpleMesh&&) = default;
  virtual ~SimpleMesh() = default;

  // Empties the name and every list.
  virtual void clear();
  // The mesh record; false (with an Error line) without a file, for a text
  // of more than 65535 bytes, and when the file takes fewer bytes.
  virtual bool write(kernel::q5File* file) const;
  // One mesh record at the read position, in place of this mesh.
  virtual bool load(kernel::StreamBuffer* buffer);
  virtual bool load(kernel::q5File* file);

  bool operator==(const SimpleMesh& other) const;

  std::string name;
  std::vector<math::Vector3f> positions;
  std::vector<math::Vector3f> normals;
  std::vector<math::Vector3f> texCoords1;  // x and y are u and v
  std::vector<math::Vector3f> texCoords2;
  std::vector<std::vector<math::Vector3f>> vertexLists;  // carried, never used
  std::vector<MeshFace> faces;
};

struct MeshSkinRef {
  std::string groupName;
  // Skin files, one per skin slot, relative to the model file's folder
  // unless they begin with "/".
  std::vector<std::string> skinNames;

  bool operator==(const MeshSkinRef& other) const = default;
};

using ModelExtraRecord = std::array<float, 4>;

class SimpleModel : public kernel::q5Object {
 public:
  // Reads the whole file into one buffer and runs the buffer load on it.
  virtual bool loadWhole(kernel::q5File* file);
  // Empties the meshes, the extra records and the skin references.
  virtual void clear();
  // The file form; false (with an Error line and nothing written) without a
  // file or for a text of more than 65535 bytes, and false when the file
  // takes fewer bytes than the form has.
  virtual bool write(kernel::q5File* file) const;
  // The file form at the read position, in place of this model's contents.
  virtual bool load(kernel::StreamBuffer* buffer);
  virtual bool load(kernel::q5File* file);

  math::Vector3f boxCentre;
  math::Vector3f boxSize;  // full extent along each axis
  std::vector<SimpleMesh> meshes;
  std::vector<ModelExtraRecord> extraRecords;  // carried, never used
  std::vector<MeshSkinRef> skinRefs;           // entry i: sub-mesh i
};

// The file form of a model as bytes, for tools that write model files: false
// (with an Error line, the bytes empty) when a text is longer than 65535
// bytes and so could not read back.
bool EncodeSimpleModel(const SimpleModel& model, std::vector<uint8_t>& bytes);

// Registers "SimpleModel", "KeyframeModel" and the model resources
// "CoreDrawable" and "CoreDrawableKeyframe" in the engine's class table.
void SetModelEngineClasses();

}  // namespace orvix::engine
