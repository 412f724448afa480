#pragma once
// Simple and keyframe model files written field by field from their layout,
// apart from the engine's own writer, and the generated models the model
// tests, fuzz seeds and benchmarks share: an empty model, one-mesh models
// with and without normals and texture coordinates, grids of any number of
// faces, and a bar bending over frames.
//
//   model:  box centre and size (6 floats), u32 mesh count and the meshes,
//           u32 count of 4-float records, u32 count of skin references
//           (u16-length group name, u32 count of u16-length skin names)
//   mesh:   name, four vector lists (u32 count, 3 floats each), u32 face
//           count and the faces, u32 count of vector lists
//   face:   u16 group, then the 48-byte index block three times
//   text:   u16 length L, then (when L is not 0) L characters and a zero
//   keyframe model: the model, u32 frame count (each a u32 mesh count and
//           meshes), u32 action count (name, u16 start, u16 reserved, u16
//           frame count, u16 step, float rate)
//   optimised static model: "OPT_PGS", u32 version, box as centre x, size
//           x, centre y, size y, centre z, size z, u32 N and N skin
//           references, u32 M and M blocks (five presence bytes, then each
//           present list as a u32 count and 3, 3, 2, 2 floats or u16 each)
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvix::test::model_files {

using Vec3 = std::array<float, 3>;

struct FacePlan {
  uint16_t group = 0;
  std::array<uint32_t, 3> vertex{};
  std::array<uint32_t, 3> texCoord1{};
  std::array<uint32_t, 3> texCoord2{};
  std::array<uint32_t, 3> reserved{};
  // When not 0, the first two copies of the index block have every index
  // xor-ed with it (readers keep the third copy).
  uint32_t decoy = 0;
};

struct MeshPlan {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec3> texCoords1;
  std::vector<Vec3> texCoords2;
  std::vector<FacePlan> faces;
  std::vector<std::vector<Vec3>> vertexLists;
};

struct SkinRefPlan {
  std::string groupName;
  std::vector<std::string> skinNames;
};

struct ModelPlan {
  Vec3 boxCentre{};
  Vec3 boxSize{};
  std::vector<MeshPlan> meshes;
  std::vector<std::array<float, 4>> extraRecords;
  std::vector<SkinRefPlan> skinRefs;
};

struct ActionPlan {
  std::string name;
  uint16_t startFrame = 0;
  uint16_t reserved = 0;
  uint16_t frameCount = 0;
  uint16_t step = 1;
  float framesPerSecond = 30.0f;
};

struct KeyframePlan {
  ModelPlan model;
  std::vector<std::vector<MeshPlan>> frames;
  std::vector<ActionPlan> actions;  // written in this order
};

class Bytes {
 public:
  std::string out;

  template <class T>
  void put(T value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof value);
  }
  void u16(uint16_t value) { put(value); }
  void u32(uint32_t value) { put(value); }
  void f32(float value) { put(value); }
  void text(const std::string& text) {
    u16(static_cast<uint16_t>(text.size()));
    if (text.empty()) return;
    out += text;
    out.push_back('\0');
  }
  void vectors(const std::vector<Vec3>& list) {
    u32(static_cast<uint32_t>(list.size()));
    for (const Vec3& v : list)
      for (float f : v) f32(f);
  }
  void face(const FacePlan& face) {
    u16(face.group);
    for (int copy = 0; copy < 3; ++copy) {
      const uint32_t mask = copy < 2 ? face.decoy : 0;
      for (const auto* block : {&face.vertex, &face.texCoord1, &face.texCoord2, &face.reserved})
        for (uint32_t index : *block) u32(index ^ mask);
    }
  }
  void mesh(const MeshPlan& mesh) {
    text(mesh.name);
    vectors(mesh.positions);
    vectors(mesh.normals);
    vectors(mesh.texCoords1);
    vectors(mesh.texCoords2);
    u32(static_cast<uint32_t>(mesh.faces.size()));
    for (const FacePlan& f : mesh.faces) face(f);
    u32(static_cast<uint32_t>(mesh.vertexLists.size()));
    for (const auto& list : mesh.vertexLists) vectors(list);
  }
  void model(const ModelPlan& model) {
    for (float f : model.boxCentre) f32(f);
    for (float f : model.boxSize) f32(f);
    u32(static_cast<uint32_t>(model.meshes.size()));
    for (const MeshPlan& m : model.meshes) mesh(m);
    u32(static_cast<uint32_t>(model.extraRecords.size()));
    for (const auto& record : model.extraRecords)
      for (float f : record) f32(f);
    u32(static_cast<uint32_t>(model.skinRefs.size()));
    for (const SkinRefPlan& ref : model.skinRefs) {
      text(ref.groupName);
      u32(static_cast<uint32_t>(ref.skinNames.size()));
      for (const std::string& name : ref.skinNames) text(name);
    }
  }
};

inline std::string MeshRecord(const MeshPlan& mesh) {
  Bytes bytes;
  bytes.mesh(mesh);
  return bytes.out;
}

inline std::string SimpleModelFile(const ModelPlan& model) {
  Bytes bytes;
  bytes.model(model);
  return bytes.out;
}

inline std::string KeyframeModelFile(const KeyframePlan& plan) {
  Bytes bytes;
  bytes.model(plan.model);
  bytes.u32(static_cast<uint32_t>(plan.frames.size()));
  for (const auto& frame : plan.frames) {
    bytes.u32(static_cast<uint32_t>(frame.size()));
    for (const MeshPlan& m : frame) bytes.mesh(m);
  }
  bytes.u32(static_cast<uint32_t>(plan.actions.size()));
  for (const ActionPlan& action : plan.actions) {
    bytes.text(action.name);
    bytes.u16(action.startFrame);
    bytes.u16(action.reserved);
    bytes.u16(action.frameCount);
    bytes.u16(action.step);
    bytes.f32(action.framesPerSecond);
  }
  return bytes.out;
}

// A square of side 1 in the x-y plane as two triangles, with or without
// normals and texture coordinates; group 0, one skin reference.
inline ModelPlan OneQuadModel(bool normals, bool texCoords) {
  MeshPlan mesh;
  mesh.name = "quad";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  if (normals) mesh.normals.assign(4, Vec3{0, 0, 1});
  if (texCoords) {
    mesh.texCoords1 = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.texCoords2 = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}};
  }
  FacePlan a;
  a.vertex = {0, 1, 2};
  FacePlan b;
  b.vertex = {0, 2, 3};
  if (texCoords) {
    a.texCoord1 = a.texCoord2 = a.vertex;
    b.texCoord1 = b.texCoord2 = b.vertex;
  }
  mesh.faces = {a, b};
  ModelPlan model;
  model.boxCentre = {0.5f, 0.5f, 0};
  model.boxSize = {1, 1, 0};
  model.meshes = {mesh};
  model.skinRefs = {{"quad", {"quad.skin"}}};
  return model;
}

// A grid of cells x rows squares (two faces each) on the x-y plane with its
// own corner per face, as an exporter writes it: faceCount / 2 squares, so
// every inner corner is written several times and welds to one vertex.
// Faces alternate between sub-meshes 0 and 1 when twoGroups is set.
inline MeshPlan GridMesh(uint32_t cells, uint32_t rows, bool twoGroups) {
  MeshPlan mesh;
  mesh.name = "grid";
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < cells; ++c) {
      const float x = static_cast<float>(c);
      const float y = static_cast<float>(r);
      const Vec3 corners[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
      for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        FacePlan face;
        face.group = twoGroups ? static_cast<uint16_t>(mesh.faces.size() % 2) : 0;
        for (int k = 0; k < 3; ++k) {
          const Vec3& p = corners[tri[k]];
          face.vertex[k] = face.texCoord1[k] = static_cast<uint32_t>(mesh.positions.size());
          mesh.positions.push_back(p);
          mesh.normals.push_back({0, 0, 1});
          mesh.texCoords1.push_back(
              {p[0] / static_cast<float>(cells), p[1] / static_cast<float>(rows), 0});
        }
        mesh.faces.push_back(face);
      }
    }
  }
  return mesh;
}

inline ModelPlan GridModel(uint32_t cells, uint32_t rows, bool twoGroups) {
  ModelPlan model;
  model.meshes = {GridMesh(cells, rows, twoGroups)};
  model.boxCentre = {static_cast<float>(cells) / 2, static_cast<float>(rows) / 2, 0};
  model.boxSize = {static_cast<float>(cells), static_cast<float>(rows), 0};
  model.skinRefs = {{"grid", {"a.skin"}}};
  if (twoGroups) model.skinRefs.push_back({"grid2", {"b.skin", "c.skin"}});
  return model;
}

// A bar of `segments` squares along y, bent in the y-z plane: frame f bends
// it by angle(f) radians spread over its length. Every frame has the same
// faces; the positions and normals move.
inline MeshPlan BarFrame(uint32_t segments, float angle) {
  MeshPlan mesh;
  mesh.name = "bar";
  const float step = angle / static_cast<float>(segments);
  for (uint32_t i = 0; i <= segments; ++i) {
    const float a = step * static_cast<float>(i);
    // Points along an arc: each segment of length 1 turns by `step`.
    float py = 0;
    float pz = 0;
    for (uint32_t k = 0; k < i; ++k) {
      py += std::cos(step * static_cast<float>(k));
      pz += std::sin(step * static_cast<float>(k));
    }
    for (float x : {0.0f, 1.0f}) {
      mesh.positions.push_back({x, py, pz});
      mesh.normals.push_back({0, -std::sin(a), std::cos(a)});
      mesh.texCoords1.push_back({x, static_cast<float>(i) / static_cast<float>(segments), 0});
    }
  }
  for (uint32_t i = 0; i < segments; ++i) {
    const uint32_t b = 2 * i;
    FacePlan f1;
    f1.vertex = f1.texCoord1 = {b, b + 1, b + 3};
    FacePlan f2;
    f2.vertex = f2.texCoord1 = {b, b + 3, b + 2};
    mesh.faces.push_back(f1);
    mesh.faces.push_back(f2);
  }
  return mesh;
}

// A bending bar in `frameCount` frames (angle 0 up to maxAngle), with the
// actions named: "bend" all frames at step 1, "half" the second half at
// step 2, "still" the first frame alone.
inline KeyframePlan BendingBar(uint32_t segments, uint16_t frameCount, float maxAngle) {
  KeyframePlan plan;
  plan.model.meshes = {BarFrame(segments, 0)};
  plan.model.boxCentre = {0.5f, static_cast<float>(segments) / 2, 0};
  plan.model.boxSize = {1, static_cast<float>(segments), static_cast<float>(segments)};
  plan.model.skinRefs = {{"bar", {"bar.skin"}}};
  for (uint16_t f = 0; f < frameCount; ++f) {
    const float t = frameCount > 1 ? static_cast<float>(f) / static_cast<float>(frameCount - 1) : 0;
    plan.frames.push_back({BarFrame(segments, maxAngle * t)});
  }
  plan.actions = {{"bend", 0, 0, frameCount, 1, 30.0f},
                  {"half", static_cast<uint16_t>(frameCount / 2), 7,
                   static_cast<uint16_t>(frameCount - frameCount / 2), 2, 15.0f},
                  {"still", 0, 0, 1, 1, 10.0f}};
  return plan;
}

// One render data of the optimised static form; an absent list is
// written with the presence byte 0.
struct OptimisedBlockPlan {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::array<float, 2>> texCoords1;
  std::vector<std::array<float, 2>> texCoords2;
  std::vector<uint16_t> indices;
  bool present[5] = {true, false, false, false, false};
};

struct OptimisedStaticPlan {
  char version[4] = {1, 0, 0, 0};
  Vec3 boxCentre{};
  Vec3 boxSize{};
  std::vector<SkinRefPlan> skinRefs;
  std::vector<OptimisedBlockPlan> blocks;
};

inline std::string OptimisedStaticFile(const OptimisedStaticPlan& plan) {
  Bytes bytes;
  bytes.out = "OPT_PGS";
  bytes.out.append(plan.version, 4);
  for (int axis = 0; axis < 3; ++axis) {
    bytes.f32(plan.boxCentre[axis]);
    bytes.f32(plan.boxSize[axis]);
  }
  bytes.u32(static_cast<uint32_t>(plan.skinRefs.size()));
  for (const SkinRefPlan& ref : plan.skinRefs) {
    bytes.text(ref.groupName);
    bytes.u32(static_cast<uint32_t>(ref.skinNames.size()));
    for (const std::string& name : ref.skinNames) bytes.text(name);
  }
  bytes.u32(static_cast<uint32_t>(plan.blocks.size()));
  for (const OptimisedBlockPlan& block : plan.blocks) {
    for (bool present : block.present) bytes.out.push_back(present ? 1 : 0);
    if (block.present[0]) bytes.vectors(block.positions);
    if (block.present[1]) bytes.vectors(block.normals);
    for (const auto* list : {&block.texCoords1, &block.texCoords2}) {
      if (!block.present[list == &block.texCoords1 ? 2 : 3]) continue;
      bytes.u32(static_cast<uint32_t>(list->size()));
      for (const auto& uv : *list) {
        bytes.f32(uv[0]);
        bytes.f32(uv[1]);
      }
    }
    if (block.present[4]) {
      bytes.u32(static_cast<uint32_t>(block.indices.size()));
      for (uint16_t index : block.indices) bytes.u16(index);
    }
  }
  return bytes.out;
}

// The optimised keyframe form, version 1: per sub-mesh the shared lists
// once and, per action and key, the key time, positions and normals.
struct OptimisedKeyActionPlan {
  std::string name;
  uint32_t firstKey = 0;
  uint32_t keyCount = 0;
};

struct OptimisedKeySubMeshPlan {
  std::vector<std::string> skinNames;
  uint32_t vertexCount = 0;
  std::vector<std::array<float, 2>> texCoords1;  // written when flagged
  std::vector<std::array<float, 2>> texCoords2;
  std::vector<uint16_t> indices;
  // Per key, in action order: V positions and V normals as flagged.
  std::vector<std::vector<Vec3>> positions;
  std::vector<std::vector<Vec3>> normals;
};

struct OptimisedKeyframePlan {
  Vec3 boxCentre{};
  Vec3 boxSize{};
  uint32_t keyCount = 0;
  uint32_t keyFlags = 3;
  uint32_t staticFlags = 2u << 30;
  std::vector<float> keyTimes;  // keyCount entries, also written per key
  std::vector<OptimisedKeyActionPlan> actions;
  std::vector<OptimisedKeySubMeshPlan> subMeshes;
};

inline std::string OptimisedKeyframeFile(const OptimisedKeyframePlan& plan) {
  Bytes bytes;
  bytes.out = "OPT_PGS";
  bytes.u32(1);
  for (float f : plan.boxCentre) bytes.f32(f);
  for (float f : plan.boxSize) bytes.f32(f);
  bytes.out.push_back(static_cast<char>(plan.subMeshes.size()));
  bytes.u32(plan.keyCount);
  bytes.u32(plan.keyFlags);
  bytes.u32(plan.staticFlags);
  bytes.u16(static_cast<uint16_t>(plan.actions.size()));
  for (float t : plan.keyTimes) bytes.f32(t);
  for (const auto& action : plan.actions) {
    bytes.out.push_back(static_cast<char>(action.name.size()));
    bytes.out += action.name;
    bytes.u32(action.firstKey);
    bytes.u32(action.keyCount);
  }
  for (const auto& sub : plan.subMeshes) {
    bytes.out.push_back(static_cast<char>(sub.skinNames.size()));
    for (const std::string& name : sub.skinNames) {
      bytes.out.push_back(static_cast<char>(name.size()));
      bytes.out += name;
    }
    bytes.u32(sub.vertexCount);
    bytes.u32(static_cast<uint32_t>(sub.indices.size()));
    if ((plan.staticFlags >> 30) != 0)
      for (const auto& uv : sub.texCoords1) {
        bytes.f32(uv[0]);
        bytes.f32(uv[1]);
      }
    if (((plan.staticFlags >> 28) & 3) != 0)
      for (const auto& uv : sub.texCoords2) {
        bytes.f32(uv[0]);
        bytes.f32(uv[1]);
      }
    for (uint16_t index : sub.indices) bytes.u16(index);
    size_t key = 0;
    for (const auto& action : plan.actions) {
      for (uint32_t j = 0; j < action.keyCount; ++j, ++key) {
        bytes.f32(action.firstKey + j < plan.keyTimes.size() ? plan.keyTimes[action.firstKey + j]
                                                             : 0.0f);
        if ((plan.keyFlags & 1) != 0)
          for (const Vec3& p : sub.positions.at(key))
            for (float f : p) bytes.f32(f);
        if ((plan.keyFlags & 2) != 0)
          for (const Vec3& n : sub.normals.at(key))
            for (float f : n) bytes.f32(f);
      }
    }
  }
  return bytes.out;
}

// The old optimised keyframe forms ("FILE" or "EXT0"): the box axis by
// axis, the skin references, the whole keyframe model, then per key its
// render-data blocks in the static optimised block form.
struct OldKeyframePlan {
  char version[4] = {'F', 'I', 'L', 'E'};
  Vec3 boxCentre{};
  Vec3 boxSize{};
  std::vector<SkinRefPlan> skinRefs;
  KeyframePlan model;
  std::vector<std::vector<OptimisedBlockPlan>> keys;
};

inline std::string OldKeyframeFile(const OldKeyframePlan& plan) {
  OptimisedStaticPlan head;
  std::memcpy(head.version, plan.version, 4);
  head.boxCentre = plan.boxCentre;
  head.boxSize = plan.boxSize;
  head.skinRefs = plan.skinRefs;
  std::string out = OptimisedStaticFile(head);
  out.resize(out.size() - 4);  // no block count after the references here
  out += KeyframeModelFile(plan.model);
  Bytes keys;
  keys.u32(static_cast<uint32_t>(plan.keys.size()));
  out += keys.out;
  for (const auto& key : plan.keys) {
    OptimisedStaticPlan blocks;
    blocks.blocks = key;
    const std::string file = OptimisedStaticFile(blocks);
    // Past "OPT_PGS", the version, the box and the empty reference count.
    out += file.substr(7 + 4 + 24 + 4);
  }
  return out;
}

}  // namespace orvix::test::model_files
