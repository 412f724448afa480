// Character batches: the streams of both paths. The vertex-program path
// packs the submeshes into bone patches and writes the skinned stream only
// when the submeshes or the level of detail changed; the processor path has
// the character library skin positions and normals every frame and turns
// them into the engine's axes, so that both paths draw the same.
#include <cmath>
#include <string>

#include "cal3d/coremesh.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/mesh.h"
#include "cal3d/model.h"
#include "cal3d/renderer.h"
#include "cal3d/submesh.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// The model's mesh whose core mesh is the referenced one, and its submesh.
CalSubmesh* resolve(CalModel* model, const SubmeshRef& ref) {
  if (model == nullptr || ref.coreMesh == nullptr) return nullptr;
  for (CalMesh* mesh : model->getVectorMesh()) {
    // Matches by core mesh and not by the stored mesh index, so a reference still resolves after
    // the model's mesh list has changed order. The first match wins.
    if (mesh == nullptr || mesh->getCoreMesh() != ref.coreMesh) continue;
    return mesh->getSubmesh(ref.submesh);
  }
  return nullptr;
}

// The model's index of the mesh that holds the core mesh, or -1.
int meshIndexOf(CalModel* model, const CalCoreMesh* coreMesh) {
  // Dereferences the model without a test; the caller gets here only after resolve has succeeded
  // with the same model.
  const std::vector<CalMesh*>& meshes = model->getVectorMesh();
  for (size_t m = 0; m < meshes.size(); ++m)
    if (meshes[m] != nullptr && meshes[m]->getCoreMesh() == coreMesh) return static_cast<int>(m);
  return -1;
}

// The library's (x, y, z) is the engine's (x, -z, y): engine (x, y, z) is
// library (x, z, -y).
Vector3f toEngineAxes(const Vector3f& v) { return Vector3f(v.x, v.z, -v.y); }

uint32_t texSetCount(CalCoreSubmesh* core) {
  return static_cast<uint32_t>(core->getVectorVectorTextureCoordinate().size());
}

}  // namespace

// Scratch data of one build, parallel to submeshes_ by index. A patch of -1 marks a submesh that
// is not drawn, because it did not resolve or uses too many bones.
struct CharRenderDatas::SubmeshRecord {
  int32_t patch = -1;
  int32_t indexCount = 0;
  int32_t vertexCount = 0;
  std::bitset<kPatchBoneIds> bones;
  CalSubmesh* submesh = nullptr;
};

// Trades the plain position stream for the weighted one. The vertex count carries over but not the
// contents, so the list is marked changed to have the streams filled again.
void CharRenderDatas::switchToSkinned() {
  if (skinned_) return;
  skinned_ = true;
  _streamFlags = (_streamFlags & ~kPositionFlag) | kWeightedFlag;
  _weightedVertices.resize(_positions.size());
  _positions.clear();
  _positionDirty = true;
  submeshListChanged_ = true;
}

void CharRenderDatas::switchToPlain() {
  if (!skinned_) return;
  skinned_ = false;
  _streamFlags = (_streamFlags & ~kWeightedFlag) | kPositionFlag;
  _positions.resize(_weightedVertices.size());
  _weightedVertices.clear();
  _positionDirty = true;
  submeshListChanged_ = true;
  // The processor path writes no tangents, so their stages are given up.
  dropTangentSets();
}

// Frees the tangent stage and the binormal stage after it and sets their size back to 2, the size
// of a texture set. A tangentStage_ of -1 means that there are none.
void CharRenderDatas::dropTangentSets() {
  if (tangentStage_ < 0) return;
  for (int stage : {tangentStage_, tangentStage_ + 1}) {
    _streamFlags &= ~stageMask(stage);
    _texCoords3[stage].clear();
    _texCoordSize[stage] = 2;
    _texCoordDirty[stage] = true;
  }
  tangentStage_ = -1;
}

void CharRenderDatas::buildSkinnedGeometry(bool tangents, bool force) {
  // The test stands before the switch to skinned streams, so a plain batch gets past it only with
  // a changed list or force, which prepare sets for that case.
  if (!rebuildAll_ && !submeshListChanged_ && !force) return;
  switchToSkinned();
  CalModel* calModel = model();

  std::vector<SubmeshRecord> records(submeshes_.size());
  // At least one set. With a request of 0, one submesh with two or more sets raises this to 2 for
  // the whole batch.
  uint32_t sets = static_cast<uint32_t>(std::max(texCoordRequest_, 1));
  int32_t indexTotal = 0;
  int32_t vertexTotal = 0;
  for (size_t r = 0; r < submeshes_.size(); ++r) {
    CalSubmesh* submesh = resolve(calModel, submeshes_[r]);
    if (submesh == nullptr) continue;
    SubmeshRecord& record = records[r];
    record.submesh = submesh;
    CalCoreSubmesh* core = submesh->getCoreSubmesh();
    if (texCoordRequest_ == 0 && texSetCount(core) > 1) sets = 2;
    record.vertexCount = submesh->getVertexCount();
    record.indexCount = 3 * submesh->getFaceCount();
    // Collects the bones of every core vertex, even of those that the current level of detail
    // leaves out. Ids outside the range are skipped here and fall back to slot 0 when the vertices
    // are written.
    for (const CalCoreSubmesh::Vertex& vertex : core->getVectorVertex())
      for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence)
        if (influence.boneId >= 0 && influence.boneId < kPatchBoneIds)
          record.bones.set(static_cast<size_t>(influence.boneId));
    indexTotal += record.indexCount;
    vertexTotal += record.vertexCount;
  }
  if (sets >= 2) setTexSet1(true, static_cast<size_t>(vertexTotal));

  // The streams at their totals.
  const auto vertices = static_cast<size_t>(vertexTotal);
  // Starts as zeros, so faces that are left out further down remain degenerate triangles.
  _indices.assign(static_cast<size_t>(indexTotal), 0);
  _weightedVertices.resize(vertices);
  _normals.resize(vertices);
  _texCoords2[0].resize(vertices);
  if (sets >= 2) _texCoords2[1].resize(vertices);
  // Tangents follow directly after the texture sets: stages 1 and 2 with one set, 2 and 3 with
  // two.
  const int32_t tangentStage = static_cast<int32_t>(sets);
  if (tangents) {
    if (tangentStage_ != tangentStage) dropTangentSets();
    tangentStage_ = tangentStage;
    for (int stage : {tangentStage, tangentStage + 1}) {
      _texCoordSize[stage] = 3;
      _streamFlags = (_streamFlags & ~stageMask(stage)) | stageBits(stage, 3);
      _texCoords3[stage].resize(vertices);
    }
  } else {
    dropTangentSets();
  }

  // First-fit packing.
  patchCount_ = 0;
  // A submesh joins the first patch whose joint bone set stays within the limit; shared bones
  // count once. With a limit of 20 and separate sets of 12, 10 and 6 bones, the first opens patch
  // 0, the second would make 22 and opens patch 1, and the third fits patch 0 with 18.
  for (size_t r = 0; r < records.size(); ++r) {
    SubmeshRecord& record = records[r];
    if (record.submesh == nullptr) continue;
    // Cannot fit even a patch of its own. It keeps patch -1, although its counts are already in
    // the totals, so the end of the streams stays unused.
    if (record.bones.count() > static_cast<size_t>(kPatchBones)) {
      LogError("此蒙皮使用骨骼数量超出限制 %d (%s)\r\n", kPatchBones,
               submeshes_[r].coreMesh->getName().c_str());
      continue;
    }
    int32_t p = 0;
    for (; p < patchCount_; ++p) {
      BonePatch& patch = patches_[static_cast<size_t>(p)];
      if ((patch.bones | record.bones).count() > static_cast<size_t>(kPatchBones)) continue;
      patch.bones |= record.bones;
      patch.indexCount += record.indexCount;
      patch.vertexCount += record.vertexCount;
      break;
    }
    // p reaches patchCount_ only when no patch had room.
    if (p == patchCount_) {
      // Entries from earlier builds are reused, so the code here and the range step below must
      // overwrite all that a patch carries over.
      if (patches_.size() <= static_cast<size_t>(patchCount_)) patches_.emplace_back();
      BonePatch& patch = patches_[static_cast<size_t>(patchCount_)];
      patch.bones = record.bones;
      patch.indexCount = record.indexCount;
      patch.vertexCount = record.vertexCount;
      ++patchCount_;
    }
    record.patch = p;
  }

  // Ranges and slots.
  int32_t firstIndex = 0;
  int32_t firstVertex = 0;
  // Running sums place the patches end to end: with 300 and 150 indices they start at 0 and 300.
  // This needs the final counts, so it cannot be merged into the packing loop.
  for (int32_t p = 0; p < patchCount_; ++p) {
    BonePatch& patch = patches_[static_cast<size_t>(p)];
    patch.firstIndex = firstIndex;
    patch.firstVertex = firstVertex;
    firstIndex += patch.indexCount;
    firstVertex += patch.vertexCount;
    patch.indexFill = 0;
    patch.slotToBone.fill(-1);
    patch.boneToSlot.fill(-1);
    patch.boneCount = 0;
    // Slots go out in rising bone order: bones 3, 7 and 12 get slots 0, 1 and 2, and boneToSlot[7]
    // is 1.
    for (int32_t bone = 0; bone < kPatchBoneIds; ++bone) {
      if (!patch.bones.test(static_cast<size_t>(bone))) continue;
      patch.slotToBone[static_cast<size_t>(patch.boneCount)] = bone;
      patch.boneToSlot[static_cast<size_t>(bone)] = patch.boneCount;
      ++patch.boneCount;
    }
  }

  // The vertices and indices, patch by patch.
  int32_t cursor = 0;
  // Counts the indices really stored, which is less than indexTotal when a submesh is left out.
  int32_t written = 0;
  std::vector<CalIndex> faces;
  // Going by patch keeps its vertices and indices contiguous even if packing mixed the order: with
  // submeshes 0 and 2 in patch 0 and 1 in patch 1, they are written as 0, 2, 1.
  for (int32_t p = 0; p < patchCount_; ++p) {
    BonePatch& patch = patches_[static_cast<size_t>(p)];
    for (size_t r = 0; r < records.size(); ++r) {
      SubmeshRecord& record = records[r];
      if (record.patch != p) continue;
      CalSubmesh* submesh = record.submesh;
      CalCoreSubmesh* core = submesh->getCoreSubmesh();
      // Changes the core submesh itself, which other models may share, and must come before its
      // tangent spaces are read below.
      if (tangents && !core->isTangentsEnabled(0)) core->enableTangents(0, true);
      const std::vector<CalCoreSubmesh::Vertex>& coreVertices = core->getVectorVertex();
      const auto& coords = core->getVectorVectorTextureCoordinate();
      const auto& spaces = core->getVectorVectorTangentSpace();
      // Bounds the reads by the core vertices there are; cursor still moves by the full count, so
      // the ranges stay right.
      const int32_t count =
          std::min<int32_t>(record.vertexCount, static_cast<int32_t>(coreVertices.size()));
      for (int32_t v = 0; v < count; ++v) {
        const CalCoreSubmesh::Vertex& source = coreVertices[static_cast<size_t>(v)];
        const auto at = static_cast<size_t>(cursor + v);
        if (!coords.empty() && static_cast<size_t>(v) < coords[0].size())
          _texCoords2[0][at] = Vector2f(coords[0][v].u, coords[0][v].v);
        if (sets >= 2 && coords.size() > 1 && static_cast<size_t>(v) < coords[1].size())
          _texCoords2[1][at] = Vector2f(coords[1][v].u, coords[1][v].v);
        WeightedVertex& out = _weightedVertices[at];
        // Positions and normals stay in the library's axes here, because the palette rows do the
        // turn.
        out.position[0] = source.position.x;
        out.position[1] = source.position.y;
        out.position[2] = source.position.z;
        out.weights[0] = out.weights[1] = out.weights[2] = 0.0f;
        uint8_t slots[4] = {0, 0, 0, 0};
        const auto& influences = source.vectorInfluence;
        // Takes up to four influences. The fourth passes on its slot but not its weight, as three
        // weights are stored.
        for (size_t k = 0; k < influences.size() && k < 4; ++k) {
          const int bone = influences[k].boneId;
          const int32_t slot =
              bone >= 0 && bone < kPatchBoneIds ? patch.boneToSlot[static_cast<size_t>(bone)] : -1;
          slots[k] = static_cast<uint8_t>(slot < 0 ? 0 : slot);
          if (k < 3) out.weights[k] = influences[k].weight;
        }
        // Unused places repeat the first slot: two influences in slots 5 and 9 give 5, 9, 5, 5. A
        // vertex without influences keeps four zeros.
        for (size_t k = influences.size(); k < 4 && k > 0; ++k) slots[k] = slots[0];
        std::copy(slots, slots + 4, out.bones);
        _normals[at] = Vector3f(source.normal.x, source.normal.y, source.normal.z);
        if (tangents) {
          // Stands in when the submesh has no tangent for this vertex or its x is NaN.
          Vector3f tangent(1.0f, 0.0f, 0.0f);
          float crossFactor = 1.0f;
          if (!spaces.empty() && static_cast<size_t>(v) < spaces[0].size()) {
            const auto& space = spaces[0][static_cast<size_t>(v)];
            crossFactor = space.crossFactor;
            if (!std::isnan(space.tangent.x))
              tangent = Vector3f(space.tangent.x, space.tangent.y, space.tangent.z);
          }
          const Vector3f& n = _normals[at];
          // Normal cross tangent, with crossFactor giving the sign: normal (0, 0, 1) and tangent
          // (1, 0, 0) give (0, 1, 0), or (0, -1, 0) for a factor of -1.
          Vector3f binormal(n.y * tangent.z - n.z * tangent.y, n.z * tangent.x - n.x * tangent.z,
                            n.x * tangent.y - n.y * tangent.x);
          binormal = binormal * crossFactor;
          _texCoords3[tangentStage][at] = tangent;
          _texCoords3[tangentStage + 1][at] = binormal;
        }
      }
      const int32_t faceIndices = record.indexCount;
      const int32_t start = patch.firstIndex + patch.indexFill;
      // The faces must fit both the whole stream and the patch's own range, or they would
      // overwrite those of the next patch.
      if (start + faceIndices > indexTotal || patch.indexFill + faceIndices > patch.indexCount) {
        LogInfo("Index Error (%d+%d), all_index_count=%d patch index from %d to %d/%d\r\n", start,
                faceIndices, indexTotal, patch.firstIndex, patch.indexFill, patch.indexCount);
        for (size_t k = 0; k < records.size(); ++k)
          LogInfo("%d mesh patch_index = %d, index_count = %d\r\n", static_cast<int>(k),
                  records[k].patch, records[k].indexCount);
        for (int32_t q = 0; q < patchCount_; ++q) {
          const BonePatch& other = patches_[static_cast<size_t>(q)];
          LogInfo("%d bone patch bonecount=%d, index from %d to %d/%d\r\n", q, other.boneCount,
                  other.firstIndex, other.indexFill, other.indexCount);
        }
        // The faces are left out: nothing is written past the stream.
      } else {
        faces.assign(static_cast<size_t>(faceIndices), 0);
        if (faceIndices > 0) submesh->getFaces(faces.data());
        // The submesh numbers its vertices from 0. If the patch starts at vertex 500 and cursor is
        // 620, the offset is 120 and face index 3 becomes 123, counted from the patch's start.
        const auto offset = static_cast<uint16_t>(cursor - patch.firstVertex);
        for (int32_t i = 0; i < faceIndices; ++i)
          _indices[static_cast<size_t>(start + i)] =
              static_cast<uint16_t>(static_cast<uint16_t>(faces[static_cast<size_t>(i)]) + offset);
        patch.indexFill += faceIndices;
        written += faceIndices;
      }
      // Moves on even when the faces were left out, to keep in step with the patch ranges.
      cursor += record.vertexCount;
    }
  }

  _primitiveCount = static_cast<uint32_t>(written / 3);
  _positionDirty = _normalDirty = _indexDirty = true;
  for (int stage = 0; stage < kStages; ++stage) _texCoordDirty[stage] = true;
  rebuildAll_ = false;
  submeshListChanged_ = false;
}

// Positions and normals are written on each call; texture coordinates and indices only on a
// rebuild, since skinning does not change them.
void CharRenderDatas::buildProcessorGeometry() {
  switchToPlain();
  CalModel* calModel = model();
  // Read after switchToPlain, which marks the list as changed when it switches, so the first plain
  // call rebuilds.
  const bool rebuild = rebuildAll_ || submeshListChanged_;
  const bool twoSets = (_streamFlags & stageMask(1)) == stageBits(1, 2);
  uint32_t vertex = 0;
  uint32_t index = 0;
  bool wroteIndices = false;
  std::vector<CalIndex> faces;
  if (calModel != nullptr) {
    CalRenderer* renderer = calModel->getRenderer();
    if (renderer->beginRendering()) {
      for (const SubmeshRef& ref : submeshes_) {
        CalSubmesh* submesh = resolve(calModel, ref);
        if (submesh == nullptr) continue;
        const int mesh = meshIndexOf(calModel, ref.coreMesh);
        if (mesh < 0 || !renderer->selectMeshSubmesh(mesh, ref.submesh)) continue;
        const auto count = static_cast<uint32_t>(renderer->getVertexCount());
        // The highest 16-bit index is 65535. With 60000 vertices placed, 6000 more are left out,
        // but vertex does not move, so a later submesh of 5000 still fits.
        if (vertex + count > 65536u) {
          // A 16-bit index stream cannot reach these vertices.
          LogError("[CharRenderDatas] A batch of more than 65536 vertices leaves out %s.\r\n",
                   ref.coreMesh->getName().c_str());
          continue;
        }
        if (_positions.size() < vertex + count) _positions.resize(vertex + count);
        if (_normals.size() < vertex + count) _normals.resize(vertex + count);
        // Positions and normals in one skinning pass, then into the
        // engine's axes, as the vertex programs' palettes turn them.
        skinnedBuffer_.resize(6u * count);
        // Six floats per vertex, the position and then the normal, which is why in advances by 6.
        renderer->getVerticesAndNormals(skinnedBuffer_.data());
        const float* in = skinnedBuffer_.data();
        for (uint32_t v = vertex; v < vertex + count; ++v, in += 6) {
          _positions[v] = toEngineAxes(Vector3f(in[0], in[1], in[2]));
          _normals[v] = toEngineAxes(Vector3f(in[3], in[4], in[5]));
        }
        if (rebuild) {
          if (_texCoords2[0].size() < vertex + count) _texCoords2[0].resize(vertex + count);
          renderer->getTextureCoordinates(0, &_texCoords2[0][vertex].x, sizeof(Vector2f));
          if (twoSets) {
            if (_texCoords2[1].size() < vertex + count) _texCoords2[1].resize(vertex + count);
            // The second set is read only if the submesh has one, though its entries exist either
            // way to match the vertex count.
            if (renderer->getMapCount() > 1)
              renderer->getTextureCoordinates(1, &_texCoords2[1][vertex].x, sizeof(Vector2f));
          }
          const auto faceCount = static_cast<uint32_t>(renderer->getFaceCount());
          faces.assign(3u * faceCount, 0);
          if (faceCount > 0) renderer->getFaces(faces.data());
          if (_indices.size() < index + 3u * faceCount) _indices.resize(index + 3u * faceCount);
          // Shifted by the vertices placed so far: with 400 before it, index 7 becomes 407. Unlike
          // the skinned path this counts from the start of the batch, as all of it is drawn at
          // once.
          for (uint32_t i = 0; i < 3u * faceCount; ++i)
            _indices[index + i] = static_cast<uint16_t>(static_cast<uint32_t>(faces[i]) + vertex);
          index += 3u * faceCount;
          wroteIndices = true;
        }
        vertex += count;
      }
      renderer->endRendering();
    }
  }
  // Without a rebuild the indices, coordinates and primitive count of the last one stay valid.
  if (wroteIndices || rebuild) {
    _primitiveCount = index / 3;
    _indices.resize(index);
    _indexDirty = true;
    for (int stage = 0; stage < 2; ++stage) _texCoordDirty[stage] = true;
  }
  // The loop above only grows the streams, so leftovers of a longer list are cut here. With no
  // model this empties them.
  if (rebuild) {
    _positions.resize(vertex);
    _normals.resize(vertex);
    _texCoords2[0].resize(vertex);
    if (twoSets) _texCoords2[1].resize(vertex);
  }
  // The pose may differ on each call, so these two streams are marked whether or not there was a
  // rebuild.
  _positionDirty = true;
  _normalDirty = true;
  rebuildAll_ = false;
  submeshListChanged_ = false;
}

}  // namespace orvix::engine
