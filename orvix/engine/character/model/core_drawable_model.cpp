/*
 * Turns the meshes of a SimpleModel into one RenderDatas per skin reference, then adds tangent
 * frames and ODE collision geometry to them on request. load() picks welded 16-bit indexed
 * sub-meshes for small models and plain triangle lists for large ones. Skins, render data and
 * collisions are parallel lists that share the skin reference's index, which is also the face
 * group it draws. Collision geometry is built from the positions in the render data, so
 * buildCollisionMeshes() belongs after load(), and clearBuilt() drops the collisions first.
 */
#include "orvix/engine/character/model/core_drawable_model.h"

#include <ode/ode.h>

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "model/model_codec.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {

struct CoreDrawableModel::Collision {
  std::vector<dTriIndex> indices;  // ODE reads them for the geometry's life
  dTriMeshDataID data = nullptr;
  dGeomID geom = nullptr;
  // The geometry refers to the mesh data, so it goes first. The index list is a member and
  // outlives this body, so ODE never holds a dangling pointer to it.
  ~Collision() {
    if (geom != nullptr) dGeomDestroy(geom);
    if (data != nullptr) dGeomTriMeshDataDestroy(data);
  }
};

namespace {

using math::Vector2f;
using math::Vector3f;

constexpr uint32_t kTexCoordStages[2] = {0, 1};

// The ten floats that make a welded vertex: position, normal and both
// texture coordinates. Two corners weld only when all ten compare equal.
struct VertexKey {
  float v[10];
  // Written as "not equal" so that a NaN never matches: a corner with a NaN gets a vertex of its
  // own each time.
  bool operator==(const VertexKey& other) const {
    for (int i = 0; i < 10; ++i)
      if (!(v[i] == other.v[i])) return false;
    return true;
  }
};

// Vertex numbers by key in an open-addressed table: a slot holds a
// vertex's number plus one, 0 when free. At least twice as many slots as
// vertices (at most the 65536 that 16-bit indices hold) keep the probes
// short and a free slot always there.
class WeldTable {
 public:
  // The slot count stays a power of two so that mask_ can stand in for a modulo. 300 corners need
  // at least 600 slots and get 1024; the cap of 65536 vertices gives 131072.
  explicit WeldTable(size_t corners) {
    const size_t most = corners < 0x10000 ? corners : 0x10000;
    size_t slots = 16;
    while (slots < 2 * most) slots *= 2;
    slots_.assign(slots, 0);
    mask_ = slots - 1;
  }

  // The number of the vertex with this key, the next number for a new one
  // (then added to vertices).
  uint16_t find(const VertexKey& key, std::vector<VertexKey>& vertices) {
    size_t slot = hash(key) & mask_;
    while (true) {
      const uint32_t held = slots_[slot];
      // Nothing is ever removed, so the first free slot proves that the key is not in the table.
      // The number is stored plus one: vertex 4 is held as 5.
      if (held == 0) {
        slots_[slot] = static_cast<uint32_t>(vertices.size()) + 1;
        vertices.push_back(key);
        return static_cast<uint16_t>(vertices.size() - 1);
      }
      if (vertices[held - 1] == key) return static_cast<uint16_t>(held - 1);
      slot = (slot + 1) & mask_;
    }
  }

 private:
  static size_t hash(const VertexKey& key) {
    // Independent products of each float's bits, so that they overlap; -0
    // and 0 compare equal, so they hash alike.
    static constexpr uint64_t kFactors[10] = {
        0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0xd6e8feb86659fd93ull,
        0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull, 0x94d049bb133111ebull, 0xbf58476d1ce4e5b9ull,
        0x2545f4914f6cdd1dull, 0x9fb21c651e98df25ull};
    uint64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
      const float f = key.v[i];
      const uint32_t bits = f == 0.0f ? 0u : std::bit_cast<uint32_t>(f);
      sum += (bits + 1) * kFactors[i];
    }
    // The mask keeps only the low bits, so the high bits are folded down before and after the last
    // product.
    sum ^= sum >> 31;
    sum *= 0xbf58476d1ce4e5b9ull;
    return static_cast<size_t>(sum ^ (sum >> 29));
  }

  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
};

// Which lists a mesh has, and whether a face's indices lie inside them.
struct MeshLists {
  explicit MeshLists(const SimpleMesh& mesh)
      : mesh(mesh),
        normals(!mesh.normals.empty()),
        tex1(!mesh.texCoords1.empty()),
        tex2(!mesh.texCoords2.empty()) {}

  // Normals share the position index, while each texture coordinate list has indices of its own.
  // The builders index the lists unchecked, so a face must pass here first.
  bool fits(const MeshFace& face) const {
    for (int k = 0; k < 3; ++k) {
      if (face.vertex[k] >= mesh.positions.size()) return false;
      if (normals && face.vertex[k] >= mesh.normals.size()) return false;
      if (tex1 && face.texCoord1[k] >= mesh.texCoords1.size()) return false;
      if (tex2 && face.texCoord2[k] >= mesh.texCoords2.size()) return false;
    }
    return true;
  }

  const SimpleMesh& mesh;
  bool normals;
  bool tex1;
  bool tex2;
};

void logLeftOut(const char* label, const SimpleMesh& mesh, uint32_t count) {
  if (count == 0) return;
  kernel::LogError("[%s]: %u faces of mesh \"%s\" point outside its lists and are left out.\r\n",
                   label, count, mesh.name.c_str());
}

void resetForBuild(RenderDatas& out) {
  out.clearAll();
  out._streamFlags = 0;
  out._primitiveType = glrender::PRIMITIVE_TRIANGLES;
  out._primitiveCount = 0;
  out._indexed = false;
}

// Built vertices carry plain positions, so the weighted flag is dropped as the position flag is
// set. Buffers made for an earlier layout are released with it.
void setPositionFormat(RenderDatas& out) {
  out._streamFlags = (out._streamFlags | RenderDatas::kPositionFlag) & ~RenderDatas::kWeightedFlag;
  out.releaseBuffers();
}

// Adds flags only and relies on resetForBuild() having cleared them. The stage bits follow the
// component count that the RenderDatas holds for that stage.
void setListFormats(RenderDatas& out, bool normals, bool tex1, bool tex2) {
  if (normals) out._streamFlags |= RenderDatas::kNormalFlag;
  const bool texs[2] = {tex1, tex2};
  for (uint32_t stage : kTexCoordStages)
    if (texs[stage])
      out._streamFlags |= RenderDatas::stageBits(static_cast<int>(stage),
                                                 static_cast<uint32_t>(out._texCoordSize[stage]));
}

}  // namespace

// Collects the group's faces from all meshes into one vertex list, welding equal corners, and
// copies the keys into the separate output lists only at the end. Two triangles that share an edge
// with equal normals and texture coordinates give 4 vertices and 6 indices.
void BuildIndexedSubMesh(const std::vector<SimpleMesh>& meshes, uint16_t group, RenderDatas& out) {
  resetForBuild(out);
  size_t corners = 0;
  for (const SimpleMesh& mesh : meshes) corners += 3 * mesh.faces.size();
  // Corners of every group are counted, which is an upper bound for this one, so the table never
  // has to grow.
  WeldTable welded(corners);
  std::vector<VertexKey> vertices;
  std::vector<uint16_t> indices;
  uint32_t faces = 0;
  bool normals = false;
  bool tex1 = false;
  bool tex2 = false;
  for (const SimpleMesh& mesh : meshes) {
    const MeshLists lists(mesh);
    if (mesh.positions.empty()) continue;
    normals = lists.normals;
    tex1 = lists.tex1;
    tex2 = lists.tex2;
    indices.reserve(indices.size() + 3 * mesh.faces.size());
    uint32_t leftOut = 0;
    for (const MeshFace& face : mesh.faces) {
      if (face.group != group) continue;
      // All three corners may be new, so a face is taken only while three more numbers fit in 16
      // bits: with 65533 vertices it still goes in, with 65534 it does not.
      if (!lists.fits(face) || vertices.size() + 3 > 0x10000) {
        ++leftOut;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        // Zeroed, so that values of absent lists compare equal and do not keep corners apart.
        VertexKey key{};
        const Vector3f& p = mesh.positions[face.vertex[k]];
        key.v[0] = p.x;
        key.v[1] = p.y;
        key.v[2] = p.z;
        if (lists.normals) {
          const Vector3f& n = mesh.normals[face.vertex[k]];
          key.v[3] = n.x;
          key.v[4] = n.y;
          key.v[5] = n.z;
        }
        if (lists.tex1) {
          key.v[6] = mesh.texCoords1[face.texCoord1[k]].x;
          key.v[7] = mesh.texCoords1[face.texCoord1[k]].y;
        }
        if (lists.tex2) {
          key.v[8] = mesh.texCoords2[face.texCoord2[k]].x;
          key.v[9] = mesh.texCoords2[face.texCoord2[k]].y;
        }
        indices.push_back(welded.find(key, vertices));
      }
      ++faces;
    }
    logLeftOut("CoreDrawable::load", mesh, leftOut);
  }
  // With no faces for the group, the output stays as the reset left it: not indexed and with no
  // primitives.
  if (vertices.empty()) return;
  const size_t count = vertices.size();
  out._positions.resize(count);
  setPositionFormat(out);
  out._indexed = true;
  if (normals) out._normals.resize(count);
  if (tex1) out._texCoords2[0].resize(count);
  if (tex2) out._texCoords2[1].resize(count);
  setListFormats(out, normals, tex1, tex2);
  for (size_t i = 0; i < count; ++i) {
    const float* v = vertices[i].v;
    out._positions[i] = Vector3f(v[0], v[1], v[2]);
    if (normals) out._normals[i] = Vector3f(v[3], v[4], v[5]);
    if (tex1) out._texCoords2[0][i] = Vector2f(v[6], v[7]);
    if (tex2) out._texCoords2[1][i] = Vector2f(v[8], v[9]);
  }
  out._indices = std::move(indices);
  out._primitiveCount = faces;
}

// Writes three vertices for each face without welding, so two triangles take 6 positions even when
// they share an edge. With no indices, the vertex count is not bound by 16 bits.
void BuildTriangleListSubMesh(const std::vector<SimpleMesh>& meshes, uint16_t group,
                              RenderDatas& out) {
  resetForBuild(out);
  uint32_t faces = 0;
  for (const SimpleMesh& mesh : meshes) {
    const MeshLists lists(mesh);
    if (mesh.positions.empty()) continue;
    uint32_t leftOut = 0;
    for (const MeshFace& face : mesh.faces) {
      if (face.group != group) continue;
      if (!lists.fits(face)) {
        ++leftOut;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        out._positions.push_back(mesh.positions[face.vertex[k]]);
        if (lists.normals) out._normals.push_back(mesh.normals[face.vertex[k]]);
        if (lists.tex1) {
          const Vector3f& t = mesh.texCoords1[face.texCoord1[k]];
          out._texCoords2[0].emplace_back(t.x, t.y);
        }
        if (lists.tex2) {
          const Vector3f& t = mesh.texCoords2[face.texCoord2[k]];
          out._texCoords2[1].emplace_back(t.x, t.y);
        }
      }
      ++faces;
    }
    logLeftOut("CoreDrawable::load", mesh, leftOut);
    setPositionFormat(out);
    setListFormats(out, lists.normals, lists.tex1, lists.tex2);
  }
  out._primitiveCount = faces;
}

CoreDrawableModel::CoreDrawableModel() = default;

CoreDrawableModel::~CoreDrawableModel() { clearBuilt(); }

// ODE reads the positions inside the render data, so the collisions must go before it.
void CoreDrawableModel::clearBuilt() {
  collisions_.clear();
  renderDatas_.clear();
  skinRefs_.clear();
  skins_.clear();
}

// Gives each skin reference one empty slot per skin name. getSkin() fills the slots later, when a
// device is at hand.
void CoreDrawableModel::sizeSkins() {
  skins_.assign(skinRefs_.size(), {});
  for (size_t i = 0; i < skinRefs_.size(); ++i) skins_[i].resize(skinRefs_[i].skinNames.size());
}

// Creates the skin on first use and keeps it in its slot. A slot that is still null is tried again
// on the next call.
Skin::Ref CoreDrawableModel::getSkin(glrender::IRenderDevice* device, size_t index, size_t slot) {
  if (index >= skinRefs_.size() || index >= skins_.size() || slot >= skins_[index].size())
    return nullptr;
  Skin::Ref& skin = skins_[index][slot];
  if (!skin)
    skin = Skin::createSkin(device, getPath(), skinRefs_[index].skinNames[slot].c_str(), 0, 0, 0);
  return skin;
}

// Tangents and bitangents sit in stages 1 and 2, or in 2 and 3 when stage 1 holds a second set of
// two-component coordinates. Only the first of the two stages is tested, as buildTangents() sets
// both together.
bool CoreDrawableModel::hasTangentFrames(const RenderDatas& data) {
  auto threeComponents = [&](int stage) {
    return data._texCoordSize[stage] == 3 &&
           (data._streamFlags & RenderDatas::stageMask(stage)) == RenderDatas::stageBits(stage, 3);
  };
  return threeComponents(1) || (data._texCoordSize[1] == 2 && threeComponents(2));
}

// The request is remembered in any state, but only a model already on the device is sent through
// the loader again. The reprocess flag is set before the load is asked for, so that the load can
// see it.
void CoreDrawableModel::requestTangents() {
  if (!renderDatas_.empty() && hasTangentFrames(*renderDatas_[0])) return;
  tangentsRequested_ = true;
  if (getState() != kernel::RES_STATE_ON_DEVICE) return;
  reprocessOnly_ = true;
  setState(kernel::RES_STATE_OPENED);
  kernel::ResLoader::instance().load(this, false);
}

// Sums a unit tangent and bitangent per vertex over the triangles that use it, then normalises the
// sums. Returns true also when there is nothing to do, and a second run leaves finished frames
// alone.
bool CoreDrawableModel::buildTangents(RenderDatas& data, bool enabled) {
  if (!enabled || hasTangentFrames(data)) return true;
  const bool secondSetTaken =
      data._texCoordSize[1] == 2 &&
      (data._streamFlags & RenderDatas::stageMask(1)) == RenderDatas::stageBits(1, 2);
  // The tangents must not overwrite a second texture coordinate set, so they move up one stage
  // when it is there.
  const int first = secondSetTaken ? 2 : 1;
  const size_t count = data._positions.size();
  for (int stage : {first, first + 1}) {
    data._texCoordSize[stage] = 3;
    data._streamFlags =
        (data._streamFlags & ~RenderDatas::stageMask(stage)) | RenderDatas::stageBits(stage, 3);
    data._texCoordDirty[stage] = true;
    data._texCoords3[stage].assign(count, Vector3f());
  }
  data._positionDirty = data._normalDirty = data._indexDirty = true;
  data._texCoordDirty[0] = true;

  std::vector<Vector3f> tangents(count);
  std::vector<Vector3f> bitangents(count);
  std::vector<uint32_t> pairs(count, 0);
  const auto& uv = data._texCoords2[0];
  auto corner = [&](size_t n) -> size_t { return data._indexed ? data._indices[n] : n; };
  const size_t corners = data._indexed ? data._indices.size() : count;
  // The bound drops an incomplete last triangle: 7 corners give the triangles at 0 and 3, and none
  // at 6.
  for (size_t n = 0; n + 2 < corners; n += 3) {
    const size_t i[3] = {corner(n), corner(n + 1), corner(n + 2)};
    if (i[0] >= count || i[1] >= count || i[2] >= count) continue;
    const Vector3f& p0 = data._positions[i[0]];
    const Vector3f e1(data._positions[i[1]].x - p0.x, data._positions[i[1]].y - p0.y,
                      data._positions[i[1]].z - p0.z);
    const Vector3f e2(data._positions[i[2]].x - p0.x, data._positions[i[2]].y - p0.y,
                      data._positions[i[2]].z - p0.z);
    float v1 = 0;
    float v2 = 0;
    if (i[0] < uv.size() && i[1] < uv.size() && i[2] < uv.size()) {
      v1 = uv[i[1]].y - uv[i[0]].y;
      v2 = uv[i[2]].y - uv[i[0]].y;
    }
    // t = d2.v e1 - d1.v e2: the edges weighed by the v differences.
    Vector3f t(v2 * e1.x - v1 * e2.x, v2 * e1.y - v1 * e2.y, v2 * e1.z - v1 * e2.z);
    for (size_t c : i) {
      Vector3f b = t;
      b.Cross(c < data._normals.size() ? data._normals[c] : Vector3f());
      Vector3f tc = t;
      tc.Normalize();
      b.Normalize();
      if (pairs[c] == 0) {
        tangents[c] = tc;
        bitangents[c] = b;
      } else {
        tangents[c].Add(tc);
        bitangents[c].Add(b);
      }
      ++pairs[c];
    }
  }
  for (size_t v = 0; v < count; ++v) {
    // A vertex used once already holds unit vectors; only sums need normalising.
    if (pairs[v] > 1) {
      tangents[v].Normalize();
      bitangents[v].Normalize();
    }
    data._texCoords3[first][v] = tangents[v];
    data._texCoords3[first + 1][v] = bitangents[v];
  }
  return true;
}

// The model keeps ownership; the pointer is good until the next load() or the model's end.
RenderDatas* CoreDrawableModel::renderData(size_t index) {
  return index < renderDatas_.size() ? renderDatas_[index].get() : nullptr;
}

void* CoreDrawableModel::collisionGeometry(size_t index) {
  return index < collisions_.size() && collisions_[index] ? collisions_[index]->geom : nullptr;
}

void CoreDrawableModel::getBox(math::Vector3f& centre, math::Vector3f& size) {
  centre = boxCentre_;
  size = boxSize_;
}

// Added up in 64 bits and capped, so that a huge total cannot wrap to a small one and choose the
// indexed form.
uint32_t CoreDrawableModel::countFaces(const std::vector<SimpleMesh>& meshes) {
  uint64_t count = 0;
  for (const SimpleMesh& mesh : meshes) count += mesh.faces.size();
  return count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count);
}

// What was built before is dropped before the skin references are checked, so a false return
// leaves the model empty, with the new box.
bool CoreDrawableModel::load(const SimpleModel& model) {
  boxCentre_ = model.boxCentre;
  boxSize_ = model.boxSize;
  clearBuilt();
  skinRefs_ = model.skinRefs;
  sizeSkins();
  if (skinRefs_.empty()) return false;
  // The choice is made once, from the faces of all groups, so all sub-meshes of a model have the
  // same form.
  const bool triangleList = countFaces(model.meshes) >= kTriangleListFaces;
  // Group i is drawn with skin reference i. A group without faces still gets an entry, which keeps
  // the lists parallel.
  for (size_t i = 0; i < skinRefs_.size(); ++i) {
    auto data = std::make_unique<RenderDatas>();
    data->_pNode = this;
    if (triangleList)
      BuildTriangleListSubMesh(model.meshes, static_cast<uint16_t>(i), *data);
    else
      BuildIndexedSubMesh(model.meshes, static_cast<uint16_t>(i), *data);
    renderDatas_.push_back(std::move(data));
  }
  return true;
}

// Pushes one entry per render data, null where no geometry can be made, so that
// collisionGeometry() takes the same index as renderData().
void CoreDrawableModel::buildCollisionMeshes() {
  collisions_.clear();
  if (!startCollisionLibrary()) return;
  // Geometry made on a loader thread needs that thread's collision data.
  prepareCollisionThread();
  for (const auto& data : renderDatas_) {
    data->_positionDirty = true;
    const size_t count = data->_positions.size();
    if (count == 0 || (!data->_indexed && count % 3 != 0) ||
        (data->_indexed && data->_indices.size() % 3 != 0)) {
      collisions_.push_back(nullptr);
      continue;
    }
    auto collision = std::make_unique<Collision>();
    if (data->_indexed) {
      collision->indices.assign(data->_indices.begin(), data->_indices.end());
    } else {
      // A triangle list gets the plain indices 0, 1, 2 and so on: 6 positions make the triangles
      // 0-1-2 and 3-4-5.
      collision->indices.resize(count);
      for (size_t i = 0; i < count; ++i) collision->indices[i] = static_cast<dTriIndex>(i);
      // Drawn through the same list when 16-bit indices can hold it; a
      // longer triangle list stays unindexed.
      if (count <= 0x10000) {
        data->_indices.assign(collision->indices.begin(), collision->indices.end());
        data->_indexed = true;
        data->_indexDirty = true;
      }
    }
    collision->data = dGeomTriMeshDataCreate();
    if (collision->data == nullptr) {
      collisions_.push_back(nullptr);
      continue;
    }
    // ODE keeps pointers to both arrays and copies neither, so the positions must not be resized
    // or freed while the geometry lives.
    dGeomTriMeshDataBuildSingle(collision->data, data->_positions.data(), sizeof(Vector3f),
                                static_cast<int>(count), collision->indices.data(),
                                static_cast<int>(collision->indices.size()), 3 * sizeof(dTriIndex));
    // Made in no space; whoever takes the geometry places it.
    collision->geom = dCreateTriMesh(nullptr, collision->data, nullptr, nullptr, nullptr);
    collisions_.push_back(std::move(collision));
  }
}

}  // namespace orvix::engine
