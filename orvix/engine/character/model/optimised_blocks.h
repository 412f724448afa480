#pragma once
// The render-data block of the optimised model files: five presence bytes
// (positions, normals, first and second texture coordinates, indices),
// then each present list as a u32 count and its values (3 floats, 3
// floats, 2 floats, 2 floats, u16). The static model's file is a list of
// them; the old keyframe files keep one list of them per key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/model_codec.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector2f.h"

namespace orvix::engine::optimised_blocks {

using model_codec::ModelReader;

inline constexpr size_t kPresenceBytes = 5;

enum List { kPositions, kNormals, kTexCoords1, kTexCoords2, kIndices };

// One block's lists before they go into a render data.
struct Block {
  std::vector<math::Vector3f> positions;
  std::vector<math::Vector3f> normals;
  std::vector<math::Vector2f> texCoords[2];
  std::vector<uint16_t> indices;
  bool present[5] = {};
};

template <class Source, class T>
bool readList(ModelReader<Source>& reader, std::vector<T>& out, const char* what) {
  uint32_t size = 0;
  if (!reader.count(size, sizeof(T), what)) return false;
  out.resize(size);
  return reader.take(out.data(), size * sizeof(T), what);
}

template <class Source>
bool readBlock(ModelReader<Source>& reader, Block& block) {
  uint8_t present[kPresenceBytes];
  if (!reader.take(present, sizeof present, "a block's presence bytes")) return false;
  for (size_t i = 0; i < kPresenceBytes; ++i) block.present[i] = present[i] != 0;
  return (!block.present[kPositions] || readList(reader, block.positions, "the positions")) &&
         (!block.present[kNormals] || readList(reader, block.normals, "the normals")) &&
         (!block.present[kTexCoords1] ||
          readList(reader, block.texCoords[0], "the first texture coordinates")) &&
         (!block.present[kTexCoords2] ||
          readList(reader, block.texCoords[1], "the second texture coordinates")) &&
         (!block.present[kIndices] || readList(reader, block.indices, "the indices"));
}

// An index at or past the vertex count would be drawn from outside the
// lists: the block is refused.
inline bool indicesFit(const Block& block, size_t number, const char* label) {
  for (uint16_t index : block.indices) {
    if (index < block.positions.size()) continue;
    kernel::LogError("[%s]: block %zu has index %u of only %zu vertices; the file is refused.\r\n",
                     label, number, index, block.positions.size());
    return false;
  }
  return true;
}

inline std::unique_ptr<RenderDatas> renderDataOf(Block&& block, kernel::q5Object* owner) {
  auto data = std::make_unique<RenderDatas>();
  data->_pNode = owner;
  if (block.present[kPositions]) {
    data->_positions = std::move(block.positions);
    data->_positionDirty = true;
    data->_ready = false;
    data->_streamFlags =
        (data->_streamFlags | RenderDatas::kPositionFlag) & ~RenderDatas::kWeightedFlag;
    data->releaseBuffers();
  }
  if (block.present[kNormals]) {
    data->_normals = std::move(block.normals);
    data->_normalDirty = true;
    data->_streamFlags |= RenderDatas::kNormalFlag;
  }
  for (int stage = 0; stage < 2; ++stage) {
    if (!block.present[kTexCoords1 + stage]) continue;
    data->_texCoords2[stage] = std::move(block.texCoords[stage]);
    data->_texCoordDirty[stage] = true;
    data->_streamFlags |=
        RenderDatas::stageBits(stage, static_cast<uint32_t>(data->_texCoordSize[stage]));
  }
  if (block.present[kIndices]) {
    data->_indices = std::move(block.indices);
    data->_indexDirty = true;
    data->_indexed = true;
    data->_primitiveCount = static_cast<uint32_t>(data->_indices.size() / 3);
  } else {
    // A triangle list without indices draws every three positions.
    data->_primitiveCount = static_cast<uint32_t>(data->_positions.size() / 3);
  }
  return data;
}

// The head the optimised files share: the box as centre x, size x, centre
// y, size y, centre z, size z, then a u32 count and the skin references.
template <class Source>
bool readBoxAndSkinRefs(ModelReader<Source>& reader, float (&box)[6],
                        std::vector<MeshSkinRef>& refs) {
  uint32_t count = 0;
  if (!reader.take(box, sizeof box, "the box") ||
      !reader.count(count, model_codec::kSmallestSkinRef, "the skin references"))
    return false;
  refs.resize(count);
  for (MeshSkinRef& ref : refs)
    if (!reader.skinRef(ref)) return false;
  return true;
}

}  // namespace orvix::engine::optimised_blocks
